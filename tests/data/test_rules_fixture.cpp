#include "test_rules_fixture.h"

#include "support/CompanyFixture.h"

#include <algorithm>
#include <set>

using namespace rr::data;

namespace rr::test {

namespace {

OpenCompany* company = nullptr;

// Reference tables a new company is given, which the rules only read.
const std::set<std::string> kKept = {"parametri", "alteconfigurari", "impozitar", "valori_legale",
                                     "coduri_indemnizatie", "causale", "transev", "log"};

} // namespace

std::vector<std::string> FakeForm::members() const
{
    std::vector<std::string> out;
    for (const auto& c : calls) out.push_back(c.member);
    return out;
}

int FakeForm::count(const std::string& member) const
{
    return int(std::count_if(calls.begin(), calls.end(), [&](const Call& c) { return c.member == member; }));
}

std::optional<std::string> FakeForm::text(const std::string& property) const
{
    auto it = properties.find(property);
    if (it == properties.end()) return std::nullopt;
    return it->second.toParamText().value_or("");
}

// The company is made once for the whole test program and dropped at its end.
class CompanyEnvironment : public ::testing::Environment {
public:
    void TearDown() override { RulesTestAccess::dropCompany(); }
};
[[maybe_unused]] static const auto* environment = ::testing::AddGlobalTestEnvironment(new CompanyEnvironment);

void RulesTest::SetUpTestSuite()
{
    if (company) return;
    company = new OpenCompany("rules", rr::test::kDefaultAppIni, RulesTestRole());
}

void RulesTest::TearDownTestSuite() {}

void RulesTestAccess::dropCompany()
{
    delete company;
    company = nullptr;
}

rr::test::UserKind& RulesTestRole()
{
    static rr::test::UserKind role = rr::test::UserKind::PersonnelClerk;
    return role;
}

Tdm& RulesTest::dm() { return company->dm(); }
rr::data::Connection& RulesTest::setup() { return company->setupDb(); }
Textra_dm& RulesTest::extra() { return company->modules().extra_dm(); }

void RulesTest::SetUp()
{
    ASSERT_NE(company, nullptr);
    activeForms().clear();
    guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
    Tdm& d = dm();
    ASSERT_EQ(d.db.transactionDepth(), 0) << "a transaction was left open";
    // Every company table that a test may write starts empty; the reference tables stay.
    auto tables = d.db.execParams("select table_name from information_schema.tables where table_schema = $1 and "
                                  "table_type = 'BASE TABLE' order by 1",
                                  {d.numeSchema});
    std::string list;
    for (int i = 0; i < tables.rows(); ++i)
        if (!kKept.count(tables.text(i, 0))) list += (list.empty() ? "" : ", ") + d.prefixSchema + tables.text(i, 0);
    company->setupDb().exec("truncate table " + list + " restart identity");
    // The tests build rows of earlier months: the company works from before them (as an
    // administrator moves its month back), so the closed-month guard lets them be written.
    company->setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2000 where id = $1", {d.idFirma});
    d.persoanaNoua = d.sectieNoua = d.ajutorNou = false;
    d.tCoasigurati.setFiltered(false);
    d.tBazeLaSporuri.setFiltered(false);
    for (DataModule* module : {static_cast<DataModule*>(&d), static_cast<DataModule*>(&extra())})
        for (Dataset* ds : module->datasets()) {
            if (!ds->active() || ds->kind() == DatasetKind::Memory || ds->name() == "tMonitor") continue;
            if (ds->isEditing()) ds->cancel();
            ds->refresh();
        }
}

void RulesTest::TearDown()
{
    activeForms().clear();
    guard_.reset();
}

FakeForm& RulesTest::form(const std::string& name)
{
    auto [it, added] = forms_.try_emplace(name);
    FakeForm* f = &it->second;
    if (added)
        activeForms().join(name, [f](const std::string& member, const std::vector<Value>& args) -> Value {
            f->calls.push_back({member, args});
            if (f->onCall) f->onCall(f->calls.back());
            if (args.size() == 1) {
                f->properties[member] = args[0];
                return Value();
            }
            auto p = f->properties.find(member);
            return p == f->properties.end() ? Value() : p->second;
        });
    return *f;
}

FakeForm& RulesTest::activate(const std::string& name)
{
    FakeForm& f = form(name);
    activeForms().setActive(name);
    return f;
}

std::string RulesTest::scalar(const std::string& sql, const std::vector<Value>& params)
{
    return dm().db.execParams(sql, params).scalar().value_or("");
}

long long RulesTest::count(const std::string& table, const std::string& where, const std::vector<Value>& params)
{
    return std::stoll(scalar("select count(*) from " + prefix() + table + " where " + where, params));
}

long long RulesTest::storeEmployee(const std::string& nume, const std::string& marca)
{
    return std::stoll(scalar("insert into " + prefix() + "personal (nume, marca) values ($1, $2) returning id",
                             {nume, marca.empty() ? Value() : Value(marca)}));
}

} // namespace rr::test
