#include "data/UsageLog.h"

#include "data/Tdm.h"
#include "ground/JsonText.h"

namespace rr::data {

namespace {
Tdm* current = nullptr;

void writeRow(Tdm& dm, const std::string& acces, const std::string& tip, const std::string& json)
{
    try {
        if (!dm.db.isOpen()) return;
        dm.clog.close();
        dm.clog.open();
        const bool hasLog = !dm.clog.isEmpty();
        dm.clog.close();
        if (!hasLog) return;
        dm.log.paramByName("acces") = acces;
        dm.log.paramByName("tip") = tip;
        dm.log.paramByName("myjson") = json;
        dm.log.execSql();
    } catch (...) {
        // The log never breaks the work it records.
        try {
            dm.clog.close();
        } catch (...) {
        }
    }
}
} // namespace

Tdm* currentDm() { return current; }
void setCurrentDm(Tdm* dm) { current = dm; }

std::string UsageName(const std::string& name)
{
    if (name.size() > 1 && name[0] == 'f' && name != "fofo") return name.substr(1);
    return name;
}

void LogUsage(Tdm& dm, const std::string& name, const std::string& event)
{
    writeRow(dm, UsageName(name), event, "{}");
}

void LogUsageValue(Tdm& dm, const std::string& name, const std::string& event, const std::string& key,
                   const std::string& value)
{
    writeRow(dm, name, event, rr::JsonAddPair("{}", key, value));
}

void LogUsage(const std::string& name, const std::string& event)
{
    if (current) LogUsage(*current, name, event);
}

void LogUsageValue(const std::string& name, const std::string& event, const std::string& key, const std::string& value)
{
    if (current) LogUsageValue(*current, name, event, key, value);
}

} // namespace rr::data
