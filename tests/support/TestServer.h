#pragma once
// The throwaway server that scripts/test.sh starts: its address comes from the environment
// (RIRADUR_TEST_PGHOST, RIRADUR_TEST_PGPORT, RIRADUR_TEST_PGUSER). Each test binary works in
// databases of its own, so ctest can run the binaries in parallel.

#include "data/Connection.h"

#include <string>

namespace rr::test {

// Parameters for a database of the test server; fails the test run with a clear message
// when the environment does not name a server.
rr::data::ConnectionParams serverParams(const std::string& database = "postgres");

// A fresh, empty database (UTF8) created on construction and dropped on destruction.
class TempDatabase {
public:
    explicit TempDatabase(const std::string& stem = "t");
    ~TempDatabase();
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;

    const std::string& name() const { return name_; }
    rr::data::ConnectionParams params() const { return serverParams(name_); }

private:
    std::string name_;
};

// The folder of the source tree and of the build tree, for files the tests read.
std::string sourceDir();
std::string binaryDir();

} // namespace rr::test
