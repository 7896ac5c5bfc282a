#pragma once
// The program's users as server roles. A user is a login role that is a member of the groups
// its rights give (administrare: varnelt and the four others; salarizare or personal: the four
// of reading and writing; guest, or no right: varneltvizualizare alone), with its row of
// `utilizatori` holding the same rights. The changes go through the server's functions of the
// users' administration (sql/public/utilizatori.sql, made by the set-up tool), which check
// that the connected user is a program administrator and change only login roles of the
// program's groups: no role the program makes holds the create-role attribute. Each operation
// is one statement: the role, its memberships, its `utilizatori` row and its names in the
// companies' `black_list` change together or not at all.
//
// Role names go to the server as bound values; passwords reach it only as SCRAM digests, so
// quotes, spaces, capitals and backslashes in either come through unchanged. `postgres`,
// `gestiune` and the connected role are never dropped or renamed here, and their attributes
// and memberships are left as they are; the connected role may change its own password.

#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::admin {

inline constexpr const char* kUsersNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
inline constexpr const char* kUsersEmptyName = "Introduceti un nume de utilizator!";
inline constexpr const char* kUsersEmptyPassword = "Introduceti o parola pentru utilizator!";
inline constexpr const char* kUsersExists = "Utilizator deja existent!";
inline constexpr const char* kUsersNoCurrentDelete = "Nu puteti sterge userul curent!";
inline constexpr const char* kUsersNoCurrentChange = "Nu puteti modifica userul curent!";
inline constexpr const char* kUsersProtected = "Utilizatorii postgres si gestiune nu pot fi stersi sau redenumiti!";
inline constexpr const char* kUsersNameTooLong = "Numele utilizatorului are cel mult 50 de caractere!";
inline constexpr const char* kUsersUnknown = "Utilizator inexistent!";

// A refusal of the users' administration, with the text to show.
class UserAdminError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct UserRights {
    bool administrare = false;
    bool salarizare = false;
    bool personal = false;
    bool guest = false;
    bool operator==(const UserRights&) const = default;
};

// The rights as stored: an administrator holds neither clerk right (the administrator box
// clears them).
UserRights normalizedRights(UserRights rights);

// The SCRAM digest of `password` for `role`, as the server stores it; throws DbError.
std::string scramPassword(rr::data::Connection& db, const std::string& role, const std::string& password);

class UserAdministration {
public:
    // `administrare`: the connected user's right; without it every change is refused.
    UserAdministration(rr::data::Connection& db, bool administrare);

    // The connected role (the server's session_user).
    std::string sessionUser() const;
    // postgres, gestiune, the connected role (also as its connection typed it).
    bool isProtected(const std::string& name) const;
    bool roleExists(const std::string& name) const;

    // A new login role with its password, its groups and its `utilizatori` row.
    void createUser(const std::string& name, const std::string& password, UserRights rights);
    // The `utilizatori` row and the groups made to match `rights`.
    void changeRights(const std::string& name, UserRights rights);
    // The role renamed, with its `utilizatori` row and its `black_list` entries.
    void renameUser(const std::string& oldName, const std::string& newName);
    void setPassword(const std::string& name, const std::string& password);
    // The role dropped, with its `utilizatori` row and its `black_list` entries.
    void dropUser(const std::string& name);
    // Whether `name` sees the company of `schema` in the company list (its `black_list`).
    void setCompanyAccess(const std::string& name, const std::string& schema, bool access);
    bool hasCompanyAccess(const std::string& name, const std::string& schema) const;

    // The rights row of `name`; false when it has none.
    bool readRights(const std::string& name, UserRights& rights) const;

private:
    void requireRights() const;
    void requireChangeable(const std::string& name, bool dropping) const;
    void checkNewName(const std::string& name) const;
    bool hasBlackList() const;

    rr::data::Connection& db_;
    bool administrare_;
};

} // namespace rr::admin
