// The run of the month's declaration on the real server, by a payroll clerk's workstation, with
// the redirected tax share's beneficiaries and the persons paid outside the payroll: the E4
// sections of both kinds with their amounts (the run total, the work point and the allocations'
// amounts, the same after a second run), the message of shares above 3.5 once per pay line,
// one set of E4 sections for two contracts; the day labourers and the beneficiaries of `dda`
// merged with the employee of the same code; three whole declarations compared byte for byte
// and checked by xmllint against the tests' schema.

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/RedirectedShare.h"

#include "D112Testing.h"

#include "data/Textra_dm.h"

#include <pugixml.hpp>

#include <array>
#include <algorithm>
#include <cstdlib>
#include <sstream>

using namespace rr::declarations::d112;
using namespace rr::test::d112;
using rr::test::OpenCompany;

namespace {

OpenCompany& owner()
{
    static OpenCompany company("d112benef");
    return company;
}

Workstation& clerk()
{
    static Workstation w(owner(), "salarizare");
    return w;
}

struct Host : RunHost {
    std::string folder;
    std::optional<int> choose(const std::vector<std::string>&) override { return 0; }
    std::optional<std::string> chooseFolder(const std::string&) override { return folder; }
};

std::string attr(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

class D112Beneficiaries : public ::testing::Test {
protected:
    void SetUp() override
    {
        clerk();
        guard_ = std::make_unique<rr::DialogServiceGuard>(&dialogs);
        owner().reset();
        out = clerk().folder() / "iesire";
        fs::remove_all(out);
        host.folder = out.string();
        owner().exec("update :schema.casesanatate set sediu = false;"
                     "delete from :schema.casesanatate where abreviere in ('CASMB', 'CASCJ');"
                     "insert into :schema.casesanatate (id, denumire, abreviere, sediu) values (901, 'CAS MUNICIPIUL BUCURESTI', "
                     "'CASMB', true), (902, 'CAS CLUJ', 'CASCJ', false);"
                     "insert into :schema.punctelucru (id, denumire, codfiscal) values (1, 'SEDIU', '123456');");
        owner().dm().db.execParams("update public.scheme_salarii set cui = '1234567', numefirma = 'ALFA SRL', registrucomertului = "
                                   "'J40/1/2010', localitate = 'BUCURESTI', strada = 'LUNGA', nr = '5', judet = 'ILFOV', "
                                   "prefix = 1, sufix = 1 where id = $1",
                                   {owner().dm().idFirma});
        dm().responsabilDeclaratie = "{}";
        // the company works in a month before those declared, so their rows may be written
        owner().dm().db.execParams("update public.scheme_salarii set luna = 1, anul = 2019 where id = $1", {owner().dm().idFirma});
    }
    void TearDown() override { guard_.reset(); }
    rr::data::Tdm& dm() { return clerk().dm(); }

    // The month, its rates, a section on work point 1 and employees paid 4000 a month.
    std::vector<long long> month(int m, int y, int employees)
    {
        setMonth(owner(), m, y, 21, "caen = '6201'");
        owner().exec("select :schema.parametri_implicite(" + std::to_string(m) + ", " + std::to_string(y) + ", '{}'::jsonb);");
        owner().dm().setWorkingMonth(m, y);
        dm().setWorkingMonth(m, y);
        const long long s = owner().addSection("SECTIA A");
        owner().exec("update :schema.sectii set id_punctlucru = 1 where id = " + std::to_string(s));
        const std::vector<long long> ids = owner().addEmployees(s, employees);
        owner().exec("update :schema.personal set dataangajarii = '2015-01-01', arefunctiedebaza = true, orepezi = 8, tip_asigurat = 1, "
                     "idcasaasigurari = 901;"
                     "update :schema.salarizare set tarifar = 4000, orelucrate = " + std::to_string(21 * 8) + ";");
        section = s;
        return ids;
    }
    std::string cnpOf(long long id) { return owner().scalar("select cnp from :schema.personal where id = " + std::to_string(id)); }
    long long beneficiary(const std::string& ident, bool contract, const std::string& share)
    {
        return std::stoll(owner().scalar(
            "insert into :schema.asigurat_e4 (identificator, este_ctr, cota, cnp_ctr, nr_ctr, data_ctr, den, cui) values ($1, $2, $3::numeric, "
            "$4, $5, $6::date, $7, $8) returning id",
            {ident, contract, share, contract ? rr::data::Value("1800101221144") : rr::data::Value(),
             contract ? rr::data::Value("BC-7") : rr::data::Value(), contract ? rr::data::Value("2020-05-04") : rr::data::Value(),
             contract ? rr::data::Value() : rr::data::Value("ASOCIATIA " + ident), contract ? rr::data::Value() : rr::data::Value("RO99")}));
    }
    void allocate(const std::string& cnp, long long beneficiary, int m, int y)
    {
        owner().dm().db.execParams("insert into " + owner().prefix() + "asigurat_e4_leg (cnppers, ide4, luna, anul, suma) values ($1, $2, $3, $4, 77)",
                                   {cnp, beneficiary, m, y});
    }
    // A person paid outside the payroll with the month's payment.
    long long outside(int kind, const std::string& cnp, const std::string& name, int m, int y, long long income, int days = 0,
                      int lunaVenit = 0, const std::string& extra = {})
    {
        const std::string id = owner().scalar(
            "insert into :schema.dda (tip, nume, prenume, cnp, idcasaasigurari, platestesomaj, platestepensie, platestesanatate, "
            "plafon_pensie, suma_plafon_pensie, deducere, procentimpozit, tip_plata, idsectie, dataangajarii) values ($1, $2, 'X', $3, 902, "
            "false, true, true, 0, 0, 0, 10, 1, 0, '2019-01-10') returning id",
            {kind, name, cnp});
        if (!extra.empty()) owner().exec("update :schema.dda set " + extra + " where id = " + id);
        owner().dm().db.execParams("insert into " + owner().prefix() +
                                       "sdda (idpers, luna, anul, zile, venit, suma_card, luna_venit) values ($1, $2, $3, $4, $5, 0, $6)",
                                   {std::stoll(id), m, y, days, income, lunaVenit});
        return std::stoll(id);
    }
    RunResult run()
    {
        Declaration112Run r(dm(), clerk().modules().extra_dm(), host);
        RunOptions o;
        o.outputFolder = out.string();
        last = r.run(o);
        totals = r.state().totals;
        counts = r.state().counts;
        if (last.outcome == RunResult::Outcome::Saved) {
            saved.load_file(last.file.c_str());
            EXPECT_EQ(xmllint(last.file, schemaFor(saved.document_element().attribute("xmlns").value(), clerk().folder())), "");
        }
        return last;
    }
    pugi::xml_node person(const std::string& cnp)
    {
        for (pugi::xml_node a : saved.document_element().children("asigurat"))
            if (cnp == a.attribute("cnpAsig").value()) return a;
        return {};
    }
    std::vector<pugi::xml_node> sectionsOf(const std::string& cnp, const char* name)
    {
        std::vector<pugi::xml_node> v;
        for (pugi::xml_node s : person(cnp).children(name)) v.push_back(s);
        return v;
    }
    void golden(const std::string& name)
    {
        const std::string path = std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/golden/" + name + ".xml";
        if (std::getenv("RIRADUR_WRITE_GOLDEN")) writeFile(path, readFile(last.file));
        EXPECT_EQ(readFile(last.file), readFile(path)) << name;
    }
    std::vector<std::string> told(const std::string& start) const
    {
        std::vector<std::string> v;
        for (const std::string& t : dialogs.texts())
            if (t.rfind(start, 0) == 0) v.push_back(t);
        return v;
    }

    rr::ScriptedDialogs dialogs;
    Host host;
    fs::path out;
    RunResult last;
    RunTotals totals;
    FinalCounts counts;
    pugi::xml_document saved;
    long long section = 0;

private:
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

TEST_F(D112Beneficiaries, TheE4SectionsCarryTheirAmountsInTheFileTheTotalsAndTheAllocations)
{
    const std::vector<long long> ids = month(6, 2020, 3);
    const std::string a = cnpOf(ids[0]), b = cnpOf(ids[1]), c = cnpOf(ids[2]);
    // b has a second contract in the section: two pay lines
    const std::string extra = owner().scalar(
        "insert into :schema.personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie, arefunctiedebaza, "
        "dataangajarii, orepezi, idcasaasigurari) values ('NUME2', 'PRENUME2', '99', " + std::to_string(section) + ", '" + b +
        "', -1, -1, false, '2019-05-05', 4, 901) returning id");
    owner().exec("insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate) values (" + extra + ", 6, 2020, 2000, 84);");
    const long long bursa = beneficiary("BURSA 1", true, "2"), asociatia = beneficiary("ASOC 1", false, "1.5"),
                    doi = beneficiary("ASOC 2", false, "2"), trei = beneficiary("ASOC 3", false, "2"),
                    mic = beneficiary("MIC", false, "0.01");
    allocate(a, bursa, 6, 2020);
    allocate(a, asociatia, 6, 2020);
    allocate(b, doi, 6, 2020);
    allocate(b, trei, 6, 2020);
    allocate(c, mic, 6, 2020);
    allocate(c, bursa, 5, 2020);   // another month: left as it is
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    // 2 % + 1.5 % raises nothing; 2 % + 2 % once for each of b's two pay lines
    const std::vector<std::string> shares = told("Pentru salariatul");
    ASSERT_EQ(shares.size(), 2u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(shares[0], "Pentru salariatul NUME2 PRENUME2 nu trebuie sa depaseasca cota de 3.5 pentru E4!");
    // a: a contract and an entity with their own attributes
    const std::int64_t taxA = std::stoll(attr(person(a), "Timp_E3"));
    ASSERT_GT(taxA, 0);
    const auto e4a = sectionsOf(a, "asiguratE4");
    ASSERT_EQ(e4a.size(), 2u);
    EXPECT_EQ(attr(e4a[0], "cnp_ctr"), "1800101221144");
    EXPECT_EQ(attr(e4a[0], "nr_ctr"), "BC-7");
    EXPECT_EQ(attr(e4a[0], "data_ctr"), "04.05.2020");
    EXPECT_EQ(attr(e4a[0], "cota_ctr"), "2");
    EXPECT_EQ(attr(e4a[0], "suma_ctr"), std::to_string(TaxShareAmount(taxA, *rr::Decimal::parse("2"))));
    EXPECT_EQ(attr(e4a[0], "den"), "");
    EXPECT_EQ(attr(e4a[1], "den"), "ASOCIATIA ASOC 1");
    EXPECT_EQ(attr(e4a[1], "cui"), "RO99");
    EXPECT_EQ(attr(e4a[1], "cota"), "1.5");
    EXPECT_EQ(attr(e4a[1], "suma"), std::to_string(TaxShareAmount(taxA, *rr::Decimal::parse("1.5"))));
    EXPECT_EQ(attr(person(a), "Tcota_E4"), "3.5");
    const std::int64_t sumA = TaxShareAmount(taxA, *rr::Decimal::parse("2")) + TaxShareAmount(taxA, *rr::Decimal::parse("1.5"));
    EXPECT_EQ(attr(person(a), "Tsuma_E4"), std::to_string(sumA));
    // b: one set of sections after two pay lines, from the tax of both
    const std::int64_t taxB = std::stoll(attr(person(b), "Timp_E3"));
    const auto e4b = sectionsOf(b, "asiguratE4");
    ASSERT_EQ(e4b.size(), 2u);
    const std::int64_t sumB = 2 * TaxShareAmount(taxB, *rr::Decimal::parse("2"));
    EXPECT_EQ(attr(person(b), "Tsuma_E4"), std::to_string(sumB));
    EXPECT_EQ(attr(person(b), "Tcota_E4"), "4");
    // c: 0.01 % gives 0 and updates no row
    EXPECT_EQ(attr(sectionsOf(c, "asiguratE4").at(0), "suma"), "0");
    // the run total, the work point and the allocations hold the amounts
    EXPECT_EQ(totals.redirectedShareTotal, sumA + sumB);
    auto check = [&] {
        EXPECT_EQ(owner().scalar("select deducere_impozit_e4 from :schema.punctelucru where id = 1"), std::to_string(sumA + sumB));
        EXPECT_EQ(owner().scalar("select string_agg(cnppers || ':' || ide4 || '=' || coalesce(suma::text, '-'), ',' order by id) from "
                                 ":schema.asigurat_e4_leg where luna = 6 and anul = 2020"),
                  a + ":" + std::to_string(bursa) + "=" + attr(e4a[0], "suma_ctr") + "," + a + ":" + std::to_string(asociatia) +
                      "=" + attr(e4a[1], "suma") + "," + b + ":" + std::to_string(doi) + "=" + std::to_string(sumB / 2) + "," +
                      b + ":" + std::to_string(trei) + "=" + std::to_string(sumB / 2) + "," + c + ":" + std::to_string(mic) + "=0");
        EXPECT_EQ(owner().scalar("select suma from :schema.asigurat_e4_leg where luna = 5"), "77");
    };
    check();
    golden("d112_e4_2020_06");
    // a second run: the same
    dialogs = rr::ScriptedDialogs();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved);
    EXPECT_EQ(totals.redirectedShareTotal, sumA + sumB);
    check();
    // the allocations of a person no longer allocated go back to 0 with the next run
    owner().exec("delete from :schema.asigurat_e4_leg where cnppers = '" + b + "'");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved);
    EXPECT_EQ(owner().scalar("select deducere_impozit_e4 from :schema.punctelucru where id = 1"), std::to_string(sumA));
    EXPECT_EQ(sectionsOf(b, "asiguratE4").size(), 0u);
}

TEST_F(D112Beneficiaries, DayLabourersAndBeneficiariesOfMay2019AreDeclaredOnceMergedWithTheEmployee)
{
    const std::vector<long long> ids = month(5, 2019, 2);
    const std::string employee = cnpOf(ids[0]);
    // the employee is a day labourer too; a sportsman with the ceiling of an explicit amount; an
    // author; a convention (kind 1: never from March 2018)
    outside(14, employee, "NUME1", 5, 2019, 600, 3);
    outside(15, "1750101000015", "SPORTIV", 5, 2019, 5000, 0, 0, "plafon_pensie = 3, suma_plafon_pensie = 3000");
    outside(2, "1750101000022", "AUTOR", 5, 2019, 2000);
    outside(1, "1750101000033", "CONVENTIE", 5, 2019, 2000);
    outside(14, "1750101000044", "ZILIER", 5, 2019, 400, 2);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(told("                           Atentie !").size(), 1u) << ::testing::PrintToString(dialogs.texts());
    std::vector<std::string> codes;
    for (pugi::xml_node a : saved.document_element().children("asigurat")) codes.push_back(a.attribute("cnpAsig").value());
    EXPECT_EQ(codes, (std::vector<std::string>{employee, cnpOf(ids[1]), "1750101000015", "1750101000044", "1750101000022"}))
        << "kind descending after the employees; each code once; no convention";
    // the employee: his A turned into two B1, B2 and B4; the labourer's E3 "B"
    EXPECT_EQ(sectionsOf(employee, "asiguratA").size(), 0u);
    EXPECT_EQ(sectionsOf(employee, "asiguratB1").size(), 2u);
    EXPECT_EQ(attr(sectionsOf(employee, "asiguratB1")[1], "B1_15"), "3");
    EXPECT_EQ(attr(sectionsOf(employee, "asiguratE3").back(), "E3_1"), "B");
    // the new labourer's fixed A, the sportsman's C with the ceiling
    EXPECT_EQ(attr(sectionsOf("1750101000044", "asiguratA").at(0), "A_8"), "2");
    EXPECT_EQ(attr(person("1750101000044"), "casaSn"), "CASCJ");
    const auto c = sectionsOf("1750101000015", "asiguratC");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(attr(c[0], "C_1"), "30");
    EXPECT_EQ(attr(c[0], "C_10"), "3000");
    EXPECT_EQ(attr(c[0], "C_19"), "3000");
    EXPECT_EQ(attr(sectionsOf("1750101000022", "asiguratC").at(0), "C_1"), "17");
    EXPECT_EQ(attr(person("1750101000022"), "idAsig"), "5");
    // the day labourers' tax against calcul_stat_dda
    EXPECT_EQ(std::to_string(totals.dayLabourerTaxTotal),
              owner().scalar("select coalesce(sum(round(impozit)), 0)::bigint from :schema.calcul_stat_dda(5, 2019) where tip = 14"));
    // the final counts: the two employees, the labourer turned employee counted from his B1
    EXPECT_EQ(counts.employeeCount, 2);
    golden("d112_outside_2019_05");
}

TEST_F(D112Beneficiaries, March2021DeclaresKind16WithItsWorkPointTax)
{
    const std::vector<long long> ids = month(3, 2021, 1);
    outside(16, "1750101000055", "OUG", 3, 2021, 3000, 0, 2);
    outside(16, "1750101000055", "OUG", 3, 2021, 1000, 0, 3);
    const std::string before = owner().scalar("select coalesce(sum(round(impozit)), 0)::bigint from :schema.calcul_stat(0, 3, 2021, 0, 0, 0)");
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    const auto c = sectionsOf("1750101000055", "asiguratC");
    ASSERT_EQ(c.size(), 1u);
    EXPECT_EQ(attr(c[0], "C_1"), "33");
    EXPECT_EQ(sectionsOf("1750101000055", "asiguratE3").size(), 2u);
    const std::string kindTax = owner().scalar("select coalesce(sum(round(impozit)), 0)::bigint from :schema.calcul_stat_dda(3, 2021) where tip = 16");
    ASSERT_NE(kindTax, "0");
    EXPECT_EQ(owner().scalar("select impozit from :schema.punctelucru where id = 1"), std::to_string(std::stoll(before) + std::stoll(kindTax)))
        << "the kind-16 tax at the work point of the open company's last pay line";
    EXPECT_EQ(totals.otherIncomeTax[16], std::stoll(kindTax));
    golden("d112_outside_2021_03");
}

TEST_F(D112Beneficiaries, TheKindsOf2018AndAMonthWithoutPayLines)
{
    struct Case {
        int m, y;
        std::vector<std::string> declared;   // the codes declared, kind descending
        // the persons told of, whose CAS and CASS the statement withholds and the file leaves out
        std::vector<std::string> told;
    };
    // Each person at 2000 with the CAS and CASS flags; a civil convention withholds none from
    // January 2018, so only kinds 2 and 8 of January and February 2018 are told of.
    const Case cases[] = {
        {12, 2017, {"1750101000008", "1750101000002", "1750101000001"}, {}},
        {1, 2018, {}, {"TIP2 X (tip 2)", "TIP8 X (tip 8)"}},
        {2, 2018, {}, {"TIP2 X (tip 2)", "TIP8 X (tip 8)"}},
        {3, 2018, {"1750101000008", "1750101000002"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y));
        owner().exec("delete from :schema.sdda; delete from :schema.dda;");
        month(c.m, c.y, 0);
        for (int kind : {1, 2, 8}) outside(kind, "175010100000" + std::to_string(kind), "TIP" + std::to_string(kind), c.m, c.y, 2000);
        dialogs.clear();
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
        std::vector<std::string> codes;
        for (pugi::xml_node a : saved.document_element().children("asigurat")) codes.push_back(a.attribute("cnpAsig").value());
        EXPECT_EQ(codes, c.declared);
        const std::vector<std::string> message = told("Atentie! Contributiile retinute");
        ASSERT_EQ(message.size(), c.told.empty() ? 0u : 1u) << ::testing::PrintToString(dialogs.texts());
        for (const std::string& name : c.told) EXPECT_NE(message[0].find(name), std::string::npos) << name << "\n" << message[0];
        if (!message.empty()) {
            EXPECT_EQ(message[0].find("TIP1"), std::string::npos) << message[0];
        }
    }
    // kind 16 in a month without pay lines: its tax to no work point
    owner().exec("delete from :schema.sdda; delete from :schema.dda;");
    month(3, 2021, 0);
    outside(16, "1750101000055", "OUG", 3, 2021, 3000, 0, 3);
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved);
    EXPECT_EQ(sectionsOf("1750101000055", "asiguratC").size(), 1u);
    EXPECT_EQ(owner().scalar("select impozit from :schema.punctelucru where id = 1"), "0");
}

// From 2018 the obligation rows carry the CAS, CASS and tax of only some kinds (authors' rights
// and sports contracts all three, associations with a legal person the CASS, rents of
// agricultural goods the CASS and tax, day labourers the tax and from May 2019 the CAS); what the
// statement withholds beyond that is told of, each person with the amounts left out, which are
// the statement's own. Each person at 2000 with the CAS and CASS flags, tax 10 %.
TEST_F(D112Beneficiaries, AmountsNoObligationRowCarriesAreToldOf)
{
    struct Case {
        int m, y;
        // kind -> the parts told of ("" none)
        std::vector<std::pair<int, std::string>> told;
    };
    const Case cases[] = {
        {12, 2017, {}},
        {3, 2018, {{3, "CAS CASS impozit"}, {4, "CAS CASS impozit"}, {5, "CAS impozit"}, {6, "CAS CASS impozit"},
                   {8, "CAS"}, {14, "CAS CASS"}}},
        {6, 2019, {{3, "CAS CASS impozit"}, {4, "CAS CASS impozit"}, {5, "CAS impozit"}, {6, "CAS CASS impozit"},
                   {8, "CAS"}, {14, "CASS"}}},
    };
    const int kinds[] = {2, 3, 4, 5, 6, 8, 14, 15};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "/" + std::to_string(c.y));
        owner().exec("delete from :schema.sdda; delete from :schema.dda;");
        month(c.m, c.y, 0);
        for (int kind : kinds)
            outside(kind, "17501010001" + std::to_string(10 + kind), "TIP" + std::to_string(kind), c.m, c.y, 2000);
        dialogs.clear();
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
        const std::vector<std::string> message = told("Atentie! Sumele retinute");
        ASSERT_EQ(message.size(), c.told.empty() ? 0u : 1u) << ::testing::PrintToString(dialogs.texts());
        if (c.told.empty()) continue;
        for (int kind : kinds) {
            const std::string head = "TIP" + std::to_string(kind) + " X (tip " + std::to_string(kind) + "): ";
            const auto it = std::find_if(c.told.begin(), c.told.end(), [&](const auto& t) { return t.first == kind; });
            const std::size_t at = message[0].find(head);
            if (it == c.told.end()) {
                EXPECT_EQ(at, std::string::npos) << kind << "\n" << message[0];
                continue;
            }
            ASSERT_NE(at, std::string::npos) << kind << "\n" << message[0];
            // the parts told, each with the statement's amount of the person
            const std::string line = message[0].substr(at + head.size(), message[0].find('\n', at) - at - head.size());
            const std::string amounts = owner().scalar(
                "select round(cas)::bigint || ' ' || round(cass)::bigint || ' ' || round(impozit)::bigint from "
                ":schema.calcul_stat_dda($1, $2) where tip = $3", {c.m, c.y, kind});
            std::istringstream in(amounts);
            std::string cas, cass, tax;
            in >> cas >> cass >> tax;
            std::string expected;
            for (const auto& [name, amount] : {std::pair<std::string, std::string>{"CAS", cas}, {"CASS", cass}, {"impozit", tax}}) {
                const std::string wanted = " " + it->second + " ";
                if (wanted.find(" " + name + " ") == std::string::npos) continue;
                ASSERT_NE(amount, "0") << kind << " " << name;
                expected += (expected.empty() ? "" : ", ") + name + " " + amount;
            }
            EXPECT_EQ(line, expected) << kind;
        }
    }
}

// The D112 of the persons of the conventions' table of the law of each year (test_conventions,
// TheLawOfEachYearTableOfCases: the same persons, months, rates and hand figures). Each year's
// eight: type 1 with the CAS and CASS flags and without, type 2 at 40 % (20 % in 2017) with and
// without, type 1 above five average wages, type 2 with the ceilings at the minimum wage and half
// of it, type 8 with CASS under twelve minimum wages, type 14 with CAS only. A civil convention
// is declared until 2017 (code 18); from 2018 it is income from other sources, on which nothing
// but the tax is withheld, and the D112 leaves it out (its tax goes to the D100, not here). Per
// person C_1, C_8/C_9 (health base and CASS), C_10/C_11 (the base the CAS was taken on and CAS)
// and E3_8/E3_9/E3_14/E3_15/E3_16 (gross, contributions, tax base, tax, net); per month the
// other-income obligations; and no contribution of the month's statement left out of the file.
TEST_F(D112Beneficiaries, TheConventionsTableOfEachYearIsDeclaredAsTheStatementWithholdsIt)
{
    struct Person {
        int kind, deducere;
        bool cas, cass;
        int plafonPensie, sumaPensie, plafonSanatate, sumaSanatate;
        long long venit;
        // declared; C_8, C_9, C_10, C_11 ("" where the flag is off); E3_8, E3_9, E3_14, E3_15, E3_16
        bool declared;
        const char *c8, *c9, *c10, *c11;
        std::array<long long, 5> e3;
    };
    struct Year {
        int m, y, salmediu, salminim;
        const char *somaj, *casRate, *cassRate;
        std::vector<Person> persons;
        // the obligations' rows: rand -> amount owed
        std::vector<std::pair<const char*, long long>> owed;
    };
    const Year years[] = {
        // 3/2017: average wage 3131 (five: 15655), minimum wage 1450, CAS 10.5 %, CASS 5.5 %.
        {3, 2017, 3131, 1450, "0.5", "10.5", "5.5",
         {
             // G 5000, B 5000; CAS 525, CASS 275; T = G - K = 4200, tax 420, net 3780
             {1, 0, true, true, 0, 0, 0, 0, 5000, true, "5000", "275", "5000", "525", {5000, 800, 4200, 420, 3780}},
             // nothing withheld: T 5000, tax 500, net 4500
             {1, 0, false, false, 0, 0, 0, 0, 5000, true, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             // G 10000, D 20 % 2000, B 8000; CAS 840, CASS 440; T = G - D - K = 6720, tax 672, net 8048
             {2, 20, true, true, 0, 0, 0, 0, 10000, true, "8000", "440", "8000", "840", {10000, 1280, 6720, 672, 8048}},
             // T = G - D = 8000, tax 800, net 9200
             {2, 20, false, false, 0, 0, 0, 0, 10000, true, "", "", "", "", {10000, 0, 8000, 800, 9200}},
             // G 60000, B 15655; CAS 1644, CASS 861; T = 57495, tax 5750, net 51745
             {1, 0, true, true, 0, 0, 0, 0, 60000, true, "15655", "861", "15655", "1644", {60000, 2505, 57495, 5750, 51745}},
             // G 20000, D 4000, B 16000; CAS 10.5 % x 1450 = 152, CASS 5.5 % x 725 = 40; T = 15808, tax 1581, net 18227
             {2, 20, true, true, 3, 1450, 4, 725, 20000, true, "725", "40", "1450", "152", {20000, 192, 15808, 1581, 18227}},
             // G 50000, D 40 % 20000, B 15655 (under twelve minimum wages, 17400); CASS 861; T = G - K = 49139, tax 4914
             {8, 40, false, true, 0, 0, 3, 0, 50000, true, "15655", "861", "", "", {50000, 861, 49139, 4914, 44225}},
             // G 300; CAS 32; T 268, tax 27, net 241 (a day labourer: section A, no C)
             {14, 0, true, false, 0, 0, 0, 0, 300, true, "", "", "", "", {300, 32, 268, 27, 241}},
         },
         // tax of kind 2: 672 + 800 + 1581; kind 1: 420 + 500 + 5750; CAS of kind 2: 840 + 152; CASS of kind 2:
         // 440 + 40; CASS of kind 1: 275 + 861; CAS of kind 1: 525 + 1644; kind 8: CASS 861, tax 4914; the
         // day labourer's tax 27 in row 01
         {{"01", 27}, {"28", 3053}, {"29", 6670}, {"30", 992}, {"31", 480}, {"32", 1136}, {"33", 2169}, {"42", 861}, {"43", 4914}}},
        // 6/2019: average wage 5163 (five: 25815), minimum wage 2080, CAS 25 %, CASS 10 %.
        {6, 2019, 5163, 2080, "0", "25", "10",
         {
             // type 1 from 2018: nothing withheld (flags or not), tax 500: not in the D112
             {1, 0, true, true, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             {1, 0, false, false, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             // G 10000, D 40 % 4000, B 6000; CAS 1500, CASS 600; T = G - D = 6000, tax 600, net 7300
             {2, 40, true, true, 0, 0, 0, 0, 10000, true, "6000", "600", "6000", "1500", {10000, 2100, 6000, 600, 7300}},
             {2, 40, false, false, 0, 0, 0, 0, 10000, true, "", "", "", "", {10000, 0, 6000, 600, 9400}},
             {1, 0, true, true, 0, 0, 0, 0, 60000, false, "", "", "", "", {60000, 0, 60000, 6000, 54000}},
             // G 20000, D 8000, B 12000; CAS 25 % x 2080 = 520, CASS 10 % x 1040 = 104; T 12000, tax 1200, net 18176
             {2, 40, true, true, 3, 2080, 4, 1040, 20000, true, "1040", "104", "2080", "520", {20000, 624, 12000, 1200, 18176}},
             // G 50000, D 20000, B 25815 under twelve minimum wages 24960; CASS 2496; T 30000, tax 3000, net 44504
             {8, 40, false, true, 0, 0, 3, 0, 50000, true, "24960", "2496", "", "", {50000, 2496, 30000, 3000, 44504}},
             // G 300; CAS 75; T 300, tax 30, net 195
             {14, 0, true, false, 0, 0, 0, 0, 300, true, "", "", "", "", {300, 75, 300, 30, 195}},
         },
         // tax of kind 2: 600 + 600 + 1200; CAS: 1500 + 520; CASS: 600 + 104; kind 8: 2496 and 3000; the day
         // labourer's tax 30 (row 01) and CAS 75 (row 02, from May 2019)
         {{"01", 30}, {"02", 75}, {"28", 2400}, {"30", 2020}, {"31", 704}, {"42", 2496}, {"43", 3000}}},
        // 3/2023: average wage 6789 (five: 33945), minimum wage 3000.
        {3, 2023, 6789, 3000, "0", "25", "10",
         {
             {1, 0, true, true, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             {1, 0, false, false, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             {2, 40, true, true, 0, 0, 0, 0, 10000, true, "6000", "600", "6000", "1500", {10000, 2100, 6000, 600, 7300}},
             {2, 40, false, false, 0, 0, 0, 0, 10000, true, "", "", "", "", {10000, 0, 6000, 600, 9400}},
             {1, 0, true, true, 0, 0, 0, 0, 60000, false, "", "", "", "", {60000, 0, 60000, 6000, 54000}},
             // CAS 25 % x 3000 = 750, CASS 10 % x 1500 = 150; net 20000 - 900 - 1200 = 17900
             {2, 40, true, true, 3, 3000, 4, 1500, 20000, true, "1500", "150", "3000", "750", {20000, 900, 12000, 1200, 17900}},
             // B 30000 under twelve minimum wages 36000; CASS 3000; net 50000 - 3000 - 3000 = 44000
             {8, 40, false, true, 0, 0, 3, 0, 50000, true, "30000", "3000", "", "", {50000, 3000, 30000, 3000, 44000}},
             {14, 0, true, false, 0, 0, 0, 0, 300, true, "", "", "", "", {300, 75, 300, 30, 195}},
         },
         {{"01", 30}, {"02", 75}, {"28", 2400}, {"30", 2250}, {"31", 750}, {"42", 3000}, {"43", 3000}}},
        // 3/2025: average wage 8620 (five: 43100), minimum wage 4050.
        {3, 2025, 8620, 4050, "0", "25", "10",
         {
             {1, 0, true, true, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             {1, 0, false, false, 0, 0, 0, 0, 5000, false, "", "", "", "", {5000, 0, 5000, 500, 4500}},
             {2, 40, true, true, 0, 0, 0, 0, 10000, true, "6000", "600", "6000", "1500", {10000, 2100, 6000, 600, 7300}},
             {2, 40, false, false, 0, 0, 0, 0, 10000, true, "", "", "", "", {10000, 0, 6000, 600, 9400}},
             {1, 0, true, true, 0, 0, 0, 0, 60000, false, "", "", "", "", {60000, 0, 60000, 6000, 54000}},
             // CAS 25 % x 4050 = 1012.5: 1013, CASS 10 % x 2025 = 202.5: 203; net 20000 - 1216 - 1200 = 17584
             {2, 40, true, true, 3, 4050, 4, 2025, 20000, true, "2025", "203", "4050", "1013", {20000, 1216, 12000, 1200, 17584}},
             {8, 40, false, true, 0, 0, 3, 0, 50000, true, "30000", "3000", "", "", {50000, 3000, 30000, 3000, 44000}},
             {14, 0, true, false, 0, 0, 0, 0, 300, true, "", "", "", "", {300, 75, 300, 30, 195}},
         },
         {{"01", 30}, {"02", 75}, {"28", 2400}, {"30", 2513}, {"31", 803}, {"42", 3000}, {"43", 3000}}},
    };
    for (const Year& year : years) {
        SCOPED_TRACE(std::to_string(year.m) + "/" + std::to_string(year.y));
        owner().exec("delete from :schema.sdda; delete from :schema.dda;");
        month(year.m, year.y, 0);
        owner().dm().db.execParams("update " + owner().prefix() +
                                       "parametri set salmediu = $3, salminim = $4, procentsomajangajat = $5::numeric, "
                                       "procentcasangajat = $6::numeric, procentcassangajat = $7::numeric where luna = $1 and anul = $2",
                                   {year.m, year.y, year.salmediu, year.salminim, year.somaj, year.casRate, year.cassRate});
        std::vector<std::string> codes;
        for (std::size_t i = 0; i < year.persons.size(); ++i) {
            const Person& p = year.persons[i];
            codes.push_back("17501010002" + std::to_string(10 + i));
            outside(p.kind, codes.back(), "TABEL" + std::to_string(i), year.m, year.y, p.venit, 1, 0,
                    "platestepensie = " + std::string(p.cas ? "true" : "false") + ", platestesanatate = " +
                        (p.cass ? "true" : "false") + ", deducere = " + std::to_string(p.deducere) +
                        ", plafon_pensie = " + std::to_string(p.plafonPensie) + ", suma_plafon_pensie = " +
                        std::to_string(p.sumaPensie) + ", plafon_sanatate = " + std::to_string(p.plafonSanatate) +
                        ", suma_plafon_sanatate = " + std::to_string(p.sumaSanatate));
        }
        ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
        long long declaredContributions = 0;
        for (std::size_t i = 0; i < year.persons.size(); ++i) {
            const Person& p = year.persons[i];
            SCOPED_TRACE("person " + std::to_string(i) + ", kind " + std::to_string(p.kind));
            ASSERT_EQ(bool(person(codes[i])), p.declared);
            if (!p.declared) continue;
            const auto e3 = sectionsOf(codes[i], "asiguratE3");
            ASSERT_EQ(e3.size(), 1u);
            const char* const e3Names[] = {"E3_8", "E3_9", "E3_14", "E3_15", "E3_16"};
            for (std::size_t k = 0; k < 5; ++k) EXPECT_EQ(attr(e3[0], e3Names[k]), std::to_string(p.e3[k])) << e3Names[k];
            if (p.kind == 14) {
                EXPECT_EQ(attr(e3[0], "E3_1"), "A");
                const auto a = sectionsOf(codes[i], "asiguratA");
                ASSERT_EQ(a.size(), 1u);
                // from May 2019 the day labourer's base and CAS; before, zeros
                const bool from2019 = year.y >= 2019;
                EXPECT_EQ(attr(a[0], "A_13"), from2019 ? "300" : "0");
                EXPECT_EQ(attr(a[0], "A_14"), from2019 ? std::to_string(p.e3[1]) : "0");
                if (from2019) declaredContributions += p.e3[1];
                continue;
            }
            const auto c = sectionsOf(codes[i], "asiguratC");
            ASSERT_EQ(c.size(), 1u);
            EXPECT_EQ(attr(c[0], "C_1"), p.kind == 1 ? "18" : p.kind == 2 ? "17" : "26");
            EXPECT_EQ(attr(c[0], "C_8"), p.c8);
            EXPECT_EQ(attr(c[0], "C_9"), p.c9);
            EXPECT_EQ(attr(c[0], "C_10"), p.c10);
            EXPECT_EQ(attr(c[0], "C_11"), p.c11);
            EXPECT_EQ(attr(c[0], "C_19"), p.cas ? std::string(p.c10) : std::string("0"));
            for (const char* n : {"C_9", "C_11"})
                if (!attr(c[0], n).empty()) declaredContributions += std::stoll(attr(c[0], n));
        }
        // the obligations' rows of the file, by the period's code of each row
        const std::vector<ObligationRow> list = ObligationList(Period{year.m, year.y});
        for (const auto& [rand, amount] : year.owed) {
            SCOPED_TRACE(std::string("row ") + rand);
            std::string code;
            for (const ObligationRow& r : list)   // the obligation's code: the row's code after the budget's
                if (r.rand == rand && r.cod.size() >= 14) code = r.cod.substr(11, 3);
            ASSERT_FALSE(code.empty());
            std::string owed;
            for (pugi::xml_node a : saved.document_element().child("angajator").children("angajatorA"))
                if (code == a.attribute("A_codOblig").value()) owed = a.attribute("A_datorat").value();
            EXPECT_EQ(owed, std::to_string(amount));
        }
        // every contribution the month's statement withholds is in the file: the statement's sum
        // of CAS and CASS (another output of the same month) against the C and A sections'
        const std::string withheld = owner().scalar("select coalesce(sum(cas + cass), 0)::bigint from :schema.calcul_stat_dda($1, $2)",
                                                    {year.m, year.y});
        // (the day labourer's CAS of 2017 is in no section: A_14 from May 2019)
        const long long unsectioned = year.y >= 2019 ? 0 : year.persons.back().e3[1];
        EXPECT_EQ(std::to_string(declaredContributions + unsectioned), withheld);
        // the civil conventions' tax from 2018 is not the D112's
        if (year.y >= 2018) {
            EXPECT_EQ(totals.otherIncomeTax[1], 0);
        }
    }
}

TEST_F(D112Beneficiaries, AListedCompanysAllocationsTakeTheirAmountsButItsWorkPointsNothing)
{
    static std::unique_ptr<OpenCompany> listed = owner().addSecondCompany("d112benef2");
    listed->reset();
    listed->exec("drop trigger if exists rrt_fault on :schema.asigurat_e4_leg; drop function if exists :schema.rrt_fault();");
    const std::vector<long long> ids = month(6, 2020, 1);
    setMonth(*listed, 6, 2020, 21, "caen = '6201'");
    listed->exec("select :schema.parametri_implicite(6, 2020, '{}'::jsonb);");
    listed->dm().setWorkingMonth(6, 2020);
    listed->dm().db.execParams("update public.scheme_salarii set luna = 1, anul = 2019 where id = $1", {listed->dm().idFirma});
    const long long t = listed->addSection("SECTIA X");
    listed->exec("insert into :schema.punctelucru (id, denumire, codfiscal, deducere_impozit_e4) values (1, 'SEDIU 2', '111', 5);"
                 "update :schema.sectii set id_punctlucru = 1;");
    const long long other = listed->addEmployees(t, 1).front();
    listed->exec("delete from :schema.casesanatate where id = 903;"
                 "insert into :schema.casesanatate (id, denumire, abreviere) values (903, 'CAS SALAJ', 'CASSJ');"
                 "update :schema.personal set cnp = '1800101000301', orepezi = 8, dataangajarii = '2018-02-01', tip_asigurat = 1, "
                 "idcasaasigurari = 903, "
                 "arefunctiedebaza = true where id = " + std::to_string(other) + ";"
                 "update :schema.salarizare set tarifar = 3000, orelucrate = 168;");
    const std::string e4 = listed->scalar("insert into :schema.asigurat_e4 (identificator, este_ctr, cota, den, cui) values "
                                          "('ALT', false, 3.5, 'ASOCIATIA ALT', 'RO7') returning id");
    listed->exec("insert into :schema.asigurat_e4_leg (cnppers, ide4, luna, anul, suma) values ('1800101000301', " + e4 +
                 ", 6, 2020, 99);");
    std::string schema = listed->prefix();
    schema.pop_back();
    owner().dm().db.execParams("insert into " + owner().prefix() + "directoare (denumire1, denumire) values ($1, 'C:\\dec')", {schema});
    struct Folders {
        ~Folders() { owner().exec("delete from :schema.directoare;"); }
    } folders;
    // a fault in the listed company's write: the save writes nothing anywhere
    owner().exec("update :schema.punctelucru set impozit = 11, deducere_impozit_e4 = 9 where id = 1;");
    listed->exec("create function :schema.rrt_fault() returns trigger language plpgsql as $$ begin "
                 "raise exception 'fault injected'; end $$; create trigger rrt_fault before update on :schema.asigurat_e4_leg "
                 "for each row execute function :schema.rrt_fault();");
    EXPECT_EQ(run().outcome, RunResult::Outcome::Failed);
    EXPECT_NE(last.message.find("fault injected"), std::string::npos) << last.message;
    EXPECT_EQ(owner().scalar("select impozit || ',' || deducere_impozit_e4 from :schema.punctelucru where id = 1"), "11,9");
    EXPECT_EQ(listed->scalar("select suma from :schema.asigurat_e4_leg"), "99");
    EXPECT_FALSE(fs::exists(out / "d112_1234567_2020_06.xml"));
    listed->exec("drop trigger rrt_fault on :schema.asigurat_e4_leg; drop function :schema.rrt_fault();");
    dialogs.clear();
    ASSERT_EQ(run().outcome, RunResult::Outcome::Saved) << ::testing::PrintToString(dialogs.texts());
    const std::int64_t tax = std::stoll(attr(person("1800101000301"), "Timp_E3"));
    const std::int64_t amount = TaxShareAmount(tax, *rr::Decimal::parse("3.5"));
    ASSERT_GT(amount, 0);
    EXPECT_EQ(attr(sectionsOf("1800101000301", "asiguratE4").at(0), "suma"), std::to_string(amount));
    EXPECT_EQ(totals.redirectedShareTotal, amount);
    EXPECT_EQ(listed->scalar("select suma from :schema.asigurat_e4_leg"), std::to_string(amount));
    EXPECT_EQ(listed->scalar("select deducere_impozit_e4 from :schema.punctelucru where id = 1"), "5") << "its own table";
    EXPECT_EQ(owner().scalar("select deducere_impozit_e4 from :schema.punctelucru where id = 1"), "0");
    (void)ids;
}

} // namespace
