#pragma once
// A company schema made the way the program makes one, from the installation files the build
// writes into dist/: the public script of update.xml, the new-company script of salarii.xml
// (sql/scheme), then the versioned entries of update.xml in document order, each stamped into
// the company's row of public.scheme_salarii in the same text, then the parameter script.
// ":schema" in every script becomes the company's schema name.

#include "data/Connection.h"

#include <string>
#include <vector>

namespace rr::test {

struct SchemaEntry {
    int major = 0;
    int minor = 0;
    std::string label;
    std::string sql;
};

class ShippedSchema {
public:
    // Reads dist/update.xml and dist/salarii.xml of the build tree (or of distDir).
    explicit ShippedSchema(const std::string& distDir = {});

    const std::string& principal() const { return principal_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& params() const { return params_; }
    const std::vector<SchemaEntry>& entries() const { return entries_; }

    // The shared tables a fresh database lacks (company list, working days), then the public
    // script of update.xml.
    void preparePublic(rr::data::Connection& db) const;
    // A new company: its row in public.scheme_salarii (version 0.0) and the new-company script.
    // Returns the row's id.
    int createCompany(rr::data::Connection& db, const std::string& schema) const;
    // Applies every entry newer than the company's stamped version, each with its stamp, as
    // one text; returns how many ran. Throws DbError when an entry fails.
    int upgrade(rr::data::Connection& db, const std::string& schema) const;
    void runParams(rr::data::Connection& db, const std::string& schema) const;
    // All of the above for a new company.
    void install(rr::data::Connection& db, const std::string& schema) const;

private:
    std::string principal_, scheme_, params_;
    std::vector<SchemaEntry> entries_;
};

// Every ":schema" of a script replaced by the schema name.
std::string withSchema(std::string sql, const std::string& schema);

} // namespace rr::test
