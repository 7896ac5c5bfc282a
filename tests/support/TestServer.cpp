#include "support/TestServer.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

namespace rr::test {

namespace {
std::string env(const char* name, const char* fallback = nullptr)
{
    const char* v = std::getenv(name);
    if (v && *v) return v;
    if (fallback) return fallback;
    std::cerr << "The tests need a PostgreSQL server: " << name
              << " is not set. Run scripts/test.sh, which starts one.\n";
    std::exit(2);
}
} // namespace

rr::data::ConnectionParams serverParams(const std::string& database)
{
    rr::data::ConnectionParams p;
    p.host = env("RIRADUR_TEST_PGHOST", "127.0.0.1");
    p.port = std::stoi(env("RIRADUR_TEST_PGPORT"));
    p.user = env("RIRADUR_TEST_PGUSER", "postgres");
    p.database = database;
    p.applicationName = "riradur-tests";
    return p;
}

TempDatabase::TempDatabase(const std::string& stem)
{
    static std::atomic<int> counter{0};
    name_ = "rrt_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    rr::data::Connection admin;
    admin.open(serverParams("postgres"));
    admin.exec("DROP DATABASE IF EXISTS " + admin.quoteIdentifier(name_));
    admin.exec("CREATE DATABASE " + admin.quoteIdentifier(name_) +
               " ENCODING 'UTF8' TEMPLATE template0 LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'");
}

TempDatabase::~TempDatabase()
{
    try {
        rr::data::Connection admin;
        admin.open(serverParams("postgres"));
        admin.exec("DROP DATABASE IF EXISTS " + admin.quoteIdentifier(name_) + " WITH (FORCE)");
    } catch (const std::exception& e) {
        std::cerr << "could not drop " << name_ << ": " << e.what() << '\n';
    }
}

std::string sourceDir() { return RIRADUR_SOURCE_DIR_STR; }
std::string binaryDir() { return RIRADUR_BINARY_DIR_STR; }

} // namespace rr::test
