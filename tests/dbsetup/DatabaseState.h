#pragma once
// Helpers of the set-up tests: a database the tool itself creates (dropped at the end), and
// a fingerprint of everything the tool makes, to show that a second run changes nothing.

#include "dbsetup/Setup.h"
#include "dbsetup/SharedTables.h"
#include "support/TestServer.h"

#include <atomic>
#include <string>
#include <unistd.h>

namespace rr::test {

// A fresh name for a database that the test lets the tool create; dropped on destruction.
class DatabaseToCreate {
public:
    explicit DatabaseToCreate(const std::string& stem)
    {
        static std::atomic<int> counter{0};
        name_ = "rrt_" + stem + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        drop();
    }
    ~DatabaseToCreate() { drop(); }
    DatabaseToCreate(const DatabaseToCreate&) = delete;
    DatabaseToCreate& operator=(const DatabaseToCreate&) = delete;
    const std::string& name() const { return name_; }

private:
    void drop()
    {
        rr::data::Connection admin;
        admin.open(serverParams("postgres"));
        admin.exec("DROP DATABASE IF EXISTS " + admin.quoteIdentifier(name_) + " WITH (FORCE)");
    }
    std::string name_;
};

// Rows (with their row versions), owners, object ids, sequences and languages of the
// shared tables of `database`; withRoles adds the role groups and `gestiune` of the server
// (cluster-wide: only for the test that runs the default mode).
inline std::string databaseFingerprint(const std::string& database, bool withRoles)
{
    rr::data::Connection db;
    db.open(serverParams(database));
    std::string out;
    for (const auto& t : rr::dbsetup::sharedTables()) {
        const std::string q = "public." + t.name;
        auto r = db.exec("SELECT c.oid, pg_catalog.pg_get_userbyid(c.relowner), "
                         "(SELECT count(*) || ' ' || coalesce(md5(string_agg(x::text, '|' ORDER BY x.id)), '') || ' ' ||"
                         "        coalesce(max(x.xmin::text::bigint), 0) FROM " + q + " x), "
                         "s.last_value || ' ' || s.is_called "
                         "FROM pg_catalog.pg_class c, " + q + "_id_seq s WHERE c.oid = '" + q + "'::regclass");
        out += t.name + ": " + r.text(0, 0) + " " + r.text(0, 1) + " " + r.text(0, 2) + " seq " + r.text(0, 3) + "\n";
    }
    out += "languages: " + db.exec("SELECT string_agg(lanname || ':' || oid, ',' ORDER BY lanname) FROM pg_language")
                               .text(0, 0) + "\n";
    if (!withRoles) return out;
    out += "roles: " + db.exec("SELECT string_agg(rolname || ':' || oid, ',' ORDER BY rolname) FROM pg_roles "
                               "WHERE rolname IN ('varnelt', 'varneltvizualizare', 'varneltinserare', "
                               "'varneltmodificare', 'varneltstergere', 'gestiune')")
                           .text(0, 0) + "\n";
    return out;
}

} // namespace rr::test
