#include "dbsetup/Tdm.h"

#include <libpq-fe.h>

#include <vector>

namespace rr::dbsetup {

void Tdm::connect(const std::string& database)
{
    db.close();
    rr::data::ConnectionParams p = login;
    p.database = database;
    db.open(p);
    db.setClientEncoding("UTF8");
}

bool Tdm::serverWantsPassword(const std::string& database) const
{
    const std::string port = std::to_string(login.port);
    const std::string timeout = std::to_string(login.connectTimeoutSeconds);
    std::vector<const char*> keys{"host", "port", "user", "dbname", "connect_timeout"};
    std::vector<const char*> values{login.host.c_str(), port.c_str(), login.user.c_str(), database.c_str(),
                                    timeout.c_str()};
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectdbParams(keys.data(), values.data(), 0);
    if (!c) return false;
    const bool wants = PQstatus(c) != CONNECTION_OK && PQconnectionNeedsPassword(c);
    PQfinish(c);
    return wants;
}

std::string Tdm::encryptPassword(const std::string& password, const std::string& role)
{
    char* hashed = PQencryptPasswordConn(db.raw(), password.c_str(), role.c_str(), nullptr);
    if (!hashed) {
        std::string msg = db.raw() ? PQerrorMessage(db.raw()) : "no connection";
        while (!msg.empty() && msg.back() == '\n') msg.pop_back();
        throw rr::data::DbError(msg);
    }
    std::string out(hashed);
    PQfreemem(hashed);
    return out;
}

} // namespace rr::dbsetup
