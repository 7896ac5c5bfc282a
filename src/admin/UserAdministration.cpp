#include "admin/UserAdministration.h"

#include "data/Connection.h"

#include <libpq-fe.h>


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

void UserAdministration::createUser(const std::string& name, const std::string& password, UserRights rights)
{
    requireRights();
    checkNewName(name);
    if (password.empty()) throw UserAdminError(kUsersEmptyPassword);
    rights = normalizedRights(rights);
    db_.execParams("select public.utilizator_creeaza($1, $2, $3, $4, $5, $6)",
                   {Value(name), Value(scramPassword(db_, name, password)), Value(rights.administrare),
                    Value(rights.salarizare), Value(rights.personal), Value(rights.guest)});
}

void UserAdministration::changeRights(const std::string& name, UserRights rights)
{
    requireRights();
    requireChangeable(name, false);
    rights = normalizedRights(rights);
    db_.execParams("select public.utilizator_drepturi($1, $2, $3, $4, $5)",
                   {Value(name), Value(rights.administrare), Value(rights.salarizare), Value(rights.personal),
                    Value(rights.guest)});
}

void UserAdministration::renameUser(const std::string& oldName, const std::string& newName)
{
    requireRights();
    requireChangeable(oldName, false);
    if (newName == oldName) return;
    checkNewName(newName);
    if (newName == "postgres" || newName == "gestiune") throw UserAdminError(kUsersExists);
    db_.execParams("select public.utilizator_redenumeste($1, $2)", {Value(oldName), Value(newName)});
}

void UserAdministration::setPassword(const std::string& name, const std::string& password)
{
    requireRights();
    if (password.empty()) throw UserAdminError(kUsersEmptyPassword);
    if (!roleExists(name)) throw UserAdminError(kUsersUnknown);
    const std::string digest = scramPassword(db_, name, password);
    // Every role may change its own password; the others' go through the server's function.
    if (name == sessionUser())
        db_.exec("ALTER ROLE " + db_.quoteIdentifier(name) + " PASSWORD " + db_.quoteLiteral(digest));
    else
        db_.execParams("select public.utilizator_parola($1, $2)", {Value(name), Value(digest)});
}

void UserAdministration::dropUser(const std::string& name)
{
    requireRights();
    requireChangeable(name, true);
    db_.execParams("select public.utilizator_sterge($1)", {Value(name)});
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
