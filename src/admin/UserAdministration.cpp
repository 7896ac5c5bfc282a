#include "admin/UserAdministration.h"

#include "data/Connection.h"
#include "dbsetup/Setup.h"

#include <libpq-fe.h>

#include <algorithm>

namespace rr::admin {

namespace {

using rr::data::Value;

bool isTrue(const std::optional<std::string>& v) { return v && rr::data::isBooleanTrueText(*v); }

// The longest name `utilizatori` holds (and within the server's limit of 63 bytes).
constexpr std::size_t kMaxName = 50;

} // namespace

UserRights normalizedRights(UserRights rights)
{
    if (rights.administrare) rights.salarizare = rights.personal = false;
    return rights;
}

std::string scramPassword(rr::data::Connection& db, const std::string& role, const std::string& password)
{
    if (!db.raw()) throw rr::data::DbError("not connected to the database server", "08003");
    char* digest = PQencryptPasswordConn(db.raw(), password.c_str(), role.c_str(), "scram-sha-256");
    if (!digest) {
        std::string msg = PQerrorMessage(db.raw());
        while (!msg.empty() && msg.back() == '\n') msg.pop_back();
        throw rr::data::DbError(msg);
    }
    std::string out(digest);
    PQfreemem(digest);
    return out;
}

UserAdministration::UserAdministration(rr::data::Connection& db, bool administrare)
    : db_(db), administrare_(administrare)
{
}

std::string UserAdministration::sessionUser() const
{
    return db_.exec("select session_user::text").scalar().value_or("");
}

bool UserAdministration::isProtected(const std::string& name) const
{
    return name == "postgres" || name == "gestiune" || name == sessionUser() || name == db_.params.user;
}

bool UserAdministration::roleExists(const std::string& name) const
{
    return !db_.execParams("select 1 from pg_catalog.pg_roles where rolname = $1", {Value(name)}).empty();
}

bool UserAdministration::hasBlackList() const
{
    return !db_.exec("select 1 from information_schema.columns where table_schema = 'public' and "
                     "table_name = 'scheme_salarii' and column_name = 'black_list'")
                .empty();
}

bool UserAdministration::readRights(const std::string& name, UserRights& rights) const
{
    auto r = db_.execParams("select administrare, salarizare, personal, guest from public.utilizatori "
                            "where nume = $1 order by id limit 1",
                            {Value(name)});
    if (r.empty()) return false;
    rights = {isTrue(r.value(0, 0)), isTrue(r.value(0, 1)), isTrue(r.value(0, 2)), isTrue(r.value(0, 3))};
    return true;
}

void UserAdministration::requireRights() const
{
    if (!administrare_) throw UserAdminError(kUsersNoRights);
}

void UserAdministration::requireChangeable(const std::string& name, bool dropping) const
{
    if (name == "postgres" || name == "gestiune") throw UserAdminError(kUsersProtected);
    if (name == sessionUser() || name == db_.params.user)
        throw UserAdminError(dropping ? kUsersNoCurrentDelete : kUsersNoCurrentChange);
    if (!roleExists(name)) throw UserAdminError(kUsersUnknown);
}

void UserAdministration::checkNewName(const std::string& name) const
{
    if (name.empty()) throw UserAdminError(kUsersEmptyName);
    if (name.size() > kMaxName) throw UserAdminError(kUsersNameTooLong);
    if (roleExists(name)) throw UserAdminError(kUsersExists);
}

// The memberships of the program's groups made to be those of `rights`, and the create-role
// attribute with them. On PostgreSQL 16 and later a role may hand out memberships of a group
// only with the ADMIN OPTION on it, so an administrator gets its groups with that option.
void UserAdministration::setGroups(const std::string& name, const UserRights& rights)
{
    const auto wanted = rr::dbsetup::groupsOfRights(rights.administrare, rights.salarizare, rights.personal, rights.guest);
    const bool adminOption = rights.administrare && db_.serverVersionNumber() >= 160000;
    const std::string role = db_.quoteIdentifier(name);
    for (const auto& group : rr::dbsetup::roleGroups()) {
        if (!roleExists(group)) continue;
        const bool member = !db_.execParams("select 1 from pg_catalog.pg_auth_members m "
                                            "join pg_catalog.pg_roles g on g.oid = m.roleid "
                                            "join pg_catalog.pg_roles u on u.oid = m.member "
                                            "where g.rolname = $1 and u.rolname = $2",
                                            {Value(group), Value(name)})
                                  .empty();
        const bool want = std::find(wanted.begin(), wanted.end(), group) != wanted.end();
        const std::string g = db_.quoteIdentifier(group);
        if (want) {
            db_.exec("GRANT " + g + " TO " + role + (adminOption ? " WITH ADMIN OPTION" : ""));
            if (member && !adminOption && db_.serverVersionNumber() >= 160000)
                db_.exec("REVOKE ADMIN OPTION FOR " + g + " FROM " + role);
        } else if (member)
            db_.exec("REVOKE " + g + " FROM " + role);
    }
    db_.exec("ALTER ROLE " + role + (rights.administrare ? " CREATEROLE" : " NOCREATEROLE"));
}

void UserAdministration::createUser(const std::string& name, const std::string& password, UserRights rights)
{
    requireRights();
    checkNewName(name);
    if (password.empty()) throw UserAdminError(kUsersEmptyPassword);
    rights = normalizedRights(rights);
    const std::string digest = scramPassword(db_, name, password);
    rr::data::Transaction tx(db_);
    db_.exec("CREATE ROLE " + db_.quoteIdentifier(name) + " LOGIN NOSUPERUSER NOCREATEDB INHERIT PASSWORD " +
             db_.quoteLiteral(digest));
    setGroups(name, rights);
    db_.execParams("insert into public.utilizatori (nume, administrare, salarizare, personal, guest) "
                   "values ($1, $2, $3, $4, $5)",
                   {Value(name), Value(rights.administrare), Value(rights.salarizare), Value(rights.personal),
                    Value(rights.guest)});
    tx.commit();
}

void UserAdministration::changeRights(const std::string& name, UserRights rights)
{
    requireRights();
    requireChangeable(name, false);
    rights = normalizedRights(rights);
    rr::data::Transaction tx(db_);
    const std::vector<Value> row{Value(name), Value(rights.administrare), Value(rights.salarizare),
                                 Value(rights.personal), Value(rights.guest)};
    auto updated = db_.execParams("update public.utilizatori set administrare = $2, salarizare = $3, "
                                  "personal = $4, guest = $5 where nume = $1",
                                  row);
    if (updated.affectedRows() == 0)
        db_.execParams("insert into public.utilizatori (nume, administrare, salarizare, personal, guest) "
                       "values ($1, $2, $3, $4, $5)",
                       row);
    setGroups(name, rights);
    tx.commit();
}

void UserAdministration::renameUser(const std::string& oldName, const std::string& newName)
{
    requireRights();
    requireChangeable(oldName, false);
    if (newName == oldName) return;
    checkNewName(newName);
    if (newName == "postgres" || newName == "gestiune") throw UserAdminError(kUsersExists);
    rr::data::Transaction tx(db_);
    db_.exec("ALTER ROLE " + db_.quoteIdentifier(oldName) + " RENAME TO " + db_.quoteIdentifier(newName));
    db_.execParams("update public.utilizatori set nume = $2 where nume = $1", {Value(oldName), Value(newName)});
    if (hasBlackList())
        db_.execParams("update public.scheme_salarii set black_list = "
                       "array_append(array_remove(array_remove(black_list, $1::name), $2::name), $2::name) "
                       "where $1::name = any (black_list)",
                       {Value(oldName), Value(newName)});
    tx.commit();
}

void UserAdministration::setPassword(const std::string& name, const std::string& password)
{
    requireRights();
    if (password.empty()) throw UserAdminError(kUsersEmptyPassword);
    if (!roleExists(name)) throw UserAdminError(kUsersUnknown);
    db_.exec("ALTER ROLE " + db_.quoteIdentifier(name) + " PASSWORD " +
             db_.quoteLiteral(scramPassword(db_, name, password)));
}

void UserAdministration::dropUser(const std::string& name)
{
    requireRights();
    requireChangeable(name, true);
    rr::data::Transaction tx(db_);
    db_.exec("DROP ROLE " + db_.quoteIdentifier(name));
    db_.execParams("delete from public.utilizatori where nume = $1", {Value(name)});
    if (hasBlackList())
        db_.execParams("update public.scheme_salarii set black_list = array_remove(black_list, $1::name) "
                       "where $1::name = any (black_list)",
                       {Value(name)});
    tx.commit();
}

void UserAdministration::setCompanyAccess(const std::string& name, const std::string& schema, bool access)
{
    requireRights();
    if (name == sessionUser() || name == db_.params.user) throw UserAdminError(kUsersNoCurrentChange);
    if (!roleExists(name)) throw UserAdminError(kUsersUnknown);
    if (!hasBlackList()) return;
    // The name stands in the list at most once.
    db_.execParams(access ? "update public.scheme_salarii set black_list = array_remove(black_list, $1::name) "
                            "where nume = $2"
                          : "update public.scheme_salarii set black_list = "
                            "array_append(array_remove(coalesce(black_list, '{}'::name[]), $1::name), $1::name) "
                            "where nume = $2",
                   {Value(name), Value(schema)});
}

bool UserAdministration::hasCompanyAccess(const std::string& name, const std::string& schema) const
{
    if (!hasBlackList()) return true;
    auto r = db_.execParams("select not coalesce($1::name = any (black_list), false) from public.scheme_salarii "
                            "where nume = $2",
                            {Value(name), Value(schema)});
    return r.empty() || isTrue(r.value(0, 0));
}

} // namespace rr::admin
