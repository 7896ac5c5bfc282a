#pragma once
// The tool's data module: its one connection `db`, first to the database "postgres" for the
// login and the creation of the database, then to the database being prepared. Every
// statement of the tool goes through it.

#include "data/Connection.h"

#include <string>

namespace rr::dbsetup {

class Tdm {
public:
    rr::data::Connection db;
    // Host, port, user and password of the login; the database is set by connect().
    rr::data::ConnectionParams login;

    // Closes the connection and opens `database` with the login; the client encoding is UTF8.
    // Throws DbError with the client library's or the server's text.
    void connect(const std::string& database);

    // Whether the server refused `database` because it asked for a password and none was
    // available (no -P, no PGPASSWORD, nothing in the password file).
    bool serverWantsPassword(const std::string& database) const;

    // The password as the server stores it (SCRAM or MD5 hash, as the server's
    // password_encryption says), so the clear text never travels in a statement.
    std::string encryptPassword(const std::string& password, const std::string& role);
};

} // namespace rr::dbsetup
