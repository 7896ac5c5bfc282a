#include "admin/BulkSupport.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"

namespace rr::admin {

std::string BulkResult::report(const std::string& what) const
{
    std::string text = what;
    for (const std::string& n : notes) text += "\n" + n;
    if (!skipped.empty()) {
        text += "\nAu ramas neschimbati (" + std::to_string(skipped.size()) + "):";
        for (const std::string& s : skipped) text += "\n" + s;
    }
    return text;
}

namespace bulk {

using rr::data::Null;
using rr::data::Tdm;
using rr::data::Value;

std::string PersonNameSql(const std::string& a)
{
    return "(coalesce(" + a + ".nume, '') || ' ' || coalesce(" + a + ".prenume, '') || ' (marca ' || coalesce(" + a +
           ".marca::text, '') || ')')";
}

std::string ServerText(const std::exception& e)
{
    std::string t = e.what();
    for (const char* lead : {"ERROR:  ", "FATAL:  "})
        if (t.rfind(lead, 0) == 0) t = t.substr(std::string(lead).size());
    while (!t.empty() && (t.back() == '\n' || t.back() == ' ')) t.pop_back();
    return t;
}

bool RefuseVisitor(const Tdm& dm, BulkResult& r)
{
    if (!rr::data::IsVisitor(dm)) return false;
    r.refusal = rr::data::kNoRightsMessage;
    return true;
}

void RunWhole(Tdm& dm, const std::vector<Step>& steps, const People& people, BulkResult& r,
              const std::function<void()>& before)
{
    const int depth = dm.db.transactionDepth();
    const BulkResult start = r;
    std::string failedStep, serverText;
    try {
        rr::data::Transaction tx(dm.db);
        if (before) before();
        for (const Step& s : steps) {
            failedStep = s.name;
            s.run(Value(Null{}), r);
        }
        failedStep.clear();
        tx.commit();
        r.done = true;
        return;
    } catch (const std::exception& e) {
        serverText = ServerText(e);
    }
    r = start;
    r.done = false;
    r.refusal = std::string(kCancelledText) + "\nPasul: " + (failedStep.empty() ? "salvare" : failedStep) + "\n" + serverText;
    if (dm.db.transactionDepth() != depth || failedStep.empty() || !people) return;
    // Person by person, to name whom the step fails for; rolled back whatever happens.
    try {
        const std::vector<Person> everybody = people();
        rr::data::Transaction probe(dm.db);
        if (before) before();
        for (const Step& s : steps) {
            for (const Person& who : everybody) {
                dm.db.begin();
                try {
                    BulkResult scratch;
                    s.run(Value(who.id), scratch);
                    dm.db.commit();
                } catch (const std::exception& e) {
                    dm.db.rollback();
                    r.refusal = std::string(kCancelledText) + "\nPasul: " + s.name + "\nPersoana: " + who.name + "\n" +
                                ServerText(e);
                    return;
                }
            }
        }
    } catch (const std::exception&) {
        // The first message stands.
    }
}

} // namespace bulk
} // namespace rr::admin
