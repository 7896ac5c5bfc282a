// The card amounts of the month over the shared pay company: the fill from the pay statement
// into each person's first account, the cancel of chosen sections, the transfer query of each
// bank and the bank borderou read back from PDF.

#include "bank/BankTransfer.h"
#include "bank/CardFill.h"
#include "bank/TqrTransferLaBanca.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "support/PdfReadBack.h"
#include "support/WindowTesting.h"

#include <filesystem>
#include <map>
#include <unistd.h>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

using namespace rr::bank;
using rr::Decimal;
using rr::test::CompanyWindowTest;

namespace {

class BankCards : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
        L = std::to_string(dm().lunaCurenta);
        A = std::to_string(dm().anulCurent);
    }
    std::string month() const { return " and luna = " + L + " and anul = " + A; }
    Decimal dec(const std::string& sql) { return Decimal::parse(co().scalar(sql)).value_or(Decimal()); }
    std::string id(long long v) const { return std::to_string(v); }
    // The column of every account row, by row id.
    std::map<long long, std::string> accounts(const std::string& column)
    {
        std::map<long long, std::string> out;
        auto r = dm().db.execParams("select id, coalesce(" + column + "::text, '') from " + co().prefix() +
                                        "conturilabanci order by id", {});
        for (int i = 0; i < r.rows(); ++i) out[std::stoll(r.text(i, 0))] = r.text(i, 1);
        return out;
    }
    std::string snapshot()
    {
        return co().scalar("select string_agg(x::text, '|' order by x::text) from (select c.* from :schema.conturilabanci c "
                           "union all select null, s.idpers, s.luna, s.anul, null, null, null, s.cardlichidare, s.cardavans, "
                           "s.cardprime, null, s.cardsalariul13, null, s.cardavansco, null, null, null, null, null, null, null "
                           "from :schema.salarizare s) as x");
    }
    // The person's account row at a bank added by hand: its id.
    long long addAccount(long long person, long long bank, const std::string& simbol, int sumalichidare = 0)
    {
        return std::stoll(co().scalar("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, simbol, "
                                      "sumalichidare) values (" + id(person) + ", " + L + ", " + A + ", " + id(bank) +
                                      ", '" + simbol + "', " + std::to_string(sumalichidare) + ") returning id"));
    }
    long long firstAccountOf(long long person)
    {
        return std::stoll(co().scalar("select c.id from :schema.conturilabanci c join :schema.banci b on b.id = c.idbanca "
                                      "where c.idpers = " + id(person) + " and c.luna = " + L + " and c.anul = " + A +
                                      " order by b.ordine, c.id limit 1"));
    }
    CardSums all()
    {
        CardSums s;
        s.lichidare = s.avans = s.prima = s.prima_neimpozabila = s.stimulente = s.avansco = true;
        return s;
    }
    rr::test::PayCompany pay;
    std::string L, A;
};

// The fill puts each kind of calcul_stat's card part on the first account, whole lei with halves
// up; the advance less what is taken from it, never below 0; other accounts keep their amounts.
TEST_F(BankCards, FillWritesTheFirstAccountOfEachPerson)
{
    const long long unu = pay.banks[0];
    // people[0] (place 1) has an account at BANCA DOI (ordine 2): a newer one at BANCA UNU
    // (ordine 1) comes first. people[1] (place 2) has one at BANCA UNU: a newer one at the same
    // bank comes second and keeps its hand-entered 77.
    const long long p0unu = addAccount(pay.people[0], unu, "RO01UNU");
    const long long p1second = addAccount(pay.people[1], unu, "RO02UNU", 77);
    const long long orphan = addAccount(pay.people[2], 999999, "RO03NIMENI");
    co().exec("update :schema.conturilabanci set sumaavans = 5, avansco = 6 where idpers = " + id(pay.people[4]));
    // A thirteenth salary already on the cards by its own fill stays there.
    co().exec("update :schema.conturilabanci set sumasal13 = 585 where idpers = " + id(pay.people[4]));
    // Halves of the pay line's bonuses, a holiday-pay advance in parts, deductions from the advance.
    co().exec("update :schema.salarizare set primaneta = 100.5, primaneimpozabila = 99.5, stimulente_nete = 10.49, "
              "avansco = 200.5, avansco1 = 10, avansco2 = 0.5, avansco3 = 0 where idpers = " + id(pay.people[1]));
    co().exec("insert into :schema.retineri (denumire, dinavans) values ('POPRIRE', true)");
    co().exec("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma) select p, r.id, " + L + ", " +
              A + ", v from :schema.retineri r, (values (" + id(pay.people[2]) + ", 1200), (" + id(pay.people[5]) +
              ", 250)) as x(p, v) where r.denumire = 'POPRIRE'");

    std::vector<std::pair<int, int>> steps;
    FillCardAmounts(dm(), all(), pay.sections, [&](int done, int total) { steps.emplace_back(done, total); });
    EXPECT_EQ(steps, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(co().count("conturilabanci", "id = " + id(orphan)), 0) << "the row of no bank is removed";

    EXPECT_EQ(firstAccountOf(pay.people[0]), p0unu);
    // Every person's first account against the statement's rest to pay; the statement's card
    // part is then what the person's accounts hold.
    auto st = dm().db.execParams("select idpers, " + co().prefix() + "rotunjire_lei(restplata)::text, avans, "
                                     "restplata_cu_card, (select sum(sumalichidare) from " + co().prefix() +
                                     "conturilabanci b where b.idpers = c.idpers and b.luna = $1 and b.anul = $2) from " +
                                     co().prefix() + "calcul_stat(0, $1, $2, 0, 0, 1) c", {dm().lunaCurenta, dm().anulCurent});
    int checked = 0;
    for (int i = 0; i < st.rows(); ++i) {
        const std::string person = st.text(i, 0);
        if (co().count("conturilabanci", "idpers = " + person) == 0) continue;
        const long long first = firstAccountOf(std::stoll(person));
        EXPECT_EQ(co().scalar("select sumalichidare::text from :schema.conturilabanci where id = " + id(first)),
                  st.text(i, 1)) << "person " << person;
        EXPECT_EQ(co().scalar("select coalesce(sumasal13, 0)::text from :schema.conturilabanci where id = " + id(first)),
                  person == id(pay.people[4]) ? "585" : "0")
            << "the pay's fill leaves the thirteenth salary's card amount as it was";
        EXPECT_EQ(Decimal::parse(st.text(i, 3)), Decimal::parse(st.text(i, 4))) << "person " << person;
        ++checked;
    }
    EXPECT_EQ(checked, 9);
    EXPECT_EQ(co().scalar("select sumalichidare::text from :schema.conturilabanci where id = " + id(p1second)), "77");

    struct Case {
        long long person;
        const char* column;
        const char* expected;
    };
    const Case cases[] = {
        {pay.people[1], "sumaprima", "101"},               // 100.5 up, not to even
        {pay.people[1], "sumaprima_neimpozabila", "100"},  // 99.5 up
        {pay.people[1], "sumastimulent", "10"},
        {pay.people[1], "avansco", "212"},                 // 201 + 10 + 1 + 0
        {pay.people[2], "sumaavans", "0"},                 // 1000 less 1200, never negative
        {pay.people[5], "sumaavans", "750"},               // 1000 less 250
        {pay.people[4], "sumaavans", "0"},                 // no advance
    };
    for (const Case& c : cases)
        EXPECT_EQ(co().scalar(std::string("select ") + c.column + "::text from :schema.conturilabanci where id = " +
                              id(firstAccountOf(c.person))), c.expected) << c.column << " of " << c.person;
    EXPECT_EQ(co().scalar("select cardavans::text || '/' || cardavansco::text from :schema.salarizare where idpers = " +
                          id(pay.people[5]) + month()), "1000/0");
    EXPECT_EQ(co().scalar("select cardavansco::text from :schema.salarizare where idpers = " + id(pay.people[1]) + month()),
              "200.5");

    // "suma avans" alone: the five regular columns of the first accounts go to 0, the advances stay.
    CardSums avans;
    avans.avans = true;
    FillCardAmounts(dm(), avans, pay.sections);
    EXPECT_EQ(co().scalar("select sum(coalesce(sumalichidare,0) + coalesce(sumaprima,0) + coalesce(sumaprima_neimpozabila,0) "
                          "+ coalesce(sumastimulent,0))::text from :schema.conturilabanci where id in (select distinct on "
                          "(c.idpers) c.id from :schema.conturilabanci c join :schema.banci b on b.id = c.idbanca order by "
                          "c.idpers, b.ordine, c.id)"), "0");
    EXPECT_EQ(co().scalar("select avansco::text from :schema.conturilabanci where id = " + id(firstAccountOf(pay.people[1]))),
              "212");
    EXPECT_EQ(co().scalar("select sumaavans::text from :schema.conturilabanci where id = " + id(firstAccountOf(pay.people[5]))),
              "750");
}

// Only the chosen sections are filled; a section of kind 0 never is.
TEST_F(BankCards, FillOnlyTheChosenSections)
{
    co().exec("update :schema.conturilabanci set sumalichidare = 55");
    co().exec("update :schema.sectii set tip = 0 where id = " + id(pay.sections[2]));
    CardSums s;
    s.lichidare = true;
    FillCardAmounts(dm(), s, {pay.sections[0], pay.sections[2]});
    auto kept = [&](long long section) {
        return co().count("conturilabanci", "sumalichidare = 55 and idpers in (select id from :schema.personal where "
                                            "idsectie = " + id(section) + ")");
    };
    EXPECT_EQ(kept(pay.sections[0]), 0);
    EXPECT_EQ(kept(pay.sections[1]), 3);
    EXPECT_EQ(kept(pay.sections[2]), 3);
}

// A failure in the middle of the fill (here in the progress after the second section) leaves
// every account row and pay line as it was, the row of a deleted bank included.
TEST_F(BankCards, FailureMidFillLeavesEverything)
{
    addAccount(pay.people[0], 999999, "RO03NIMENI");
    co().exec("update :schema.conturilabanci set sumalichidare = 1, sumaavans = 2, avansco = 3");
    const std::string before = snapshot();
    EXPECT_THROW(FillCardAmounts(dm(), all(), pay.sections,
                                 [](int done, int) {
                                     if (done == 2) throw std::runtime_error("injected");
                                 }),
                 std::runtime_error);
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(dm().db.transactionDepth(), 0);
}

// The cancel clears the ticked kinds of the chosen sections only, with the card columns of the
// same persons' pay lines; the visitor is refused every write.
TEST_F(BankCards, CancelClearsOnlyTheChosenSections)
{
    co().exec("update :schema.conturilabanci set sumalichidare = 10, sumaavans = 10, sumaprima = 10, "
              "sumaprima_neimpozabila = 10, sumasal13 = 10, sumastimulent = 10, avansco = 10");
    co().exec("update :schema.salarizare set cardlichidare = 10, cardavans = 10, cardprime = 10, cardsalariul13 = 10, "
              "cardavansco = 10");
    EXPECT_FALSE(CancelCardAmounts(dm(), CardSums{}, {pay.sections[1]}));
    EXPECT_EQ(co().count("conturilabanci", "sumalichidare = 10"), 9);

    CardSums s;
    s.lichidare = s.avans = s.stimulente = true;
    ASSERT_TRUE(CancelCardAmounts(dm(), s, {pay.sections[1]}));
    const std::string inSection = " and idpers in (select id from :schema.personal where idsectie = " + id(pay.sections[1]) + ")";
    const std::string elsewhere = " and idpers not in (select id from :schema.personal where idsectie = " + id(pay.sections[1]) + ")";
    struct Case {
        const char* table;
        const char* where;
        std::string scope;
        long long rows;
    };
    const Case cases[] = {
        {"conturilabanci", "sumalichidare = 0 and sumaavans = 0 and sumastimulent = 0", inSection, 3},
        {"conturilabanci", "sumaprima = 10 and sumaprima_neimpozabila = 10 and sumasal13 = 10 and avansco = 10", inSection, 3},
        {"conturilabanci", "sumalichidare = 10 and sumaavans = 10 and sumastimulent = 10", elsewhere, 6},
        {"salarizare", "cardlichidare = 0 and cardavans = 0 and cardprime = 10 and cardavansco = 10", inSection, 4},
        {"salarizare", "cardlichidare = 10 and cardavans = 10", elsewhere, 8},
    };
    for (const Case& c : cases) EXPECT_EQ(co().count(c.table, c.where + c.scope), c.rows) << c.where << c.scope;

    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    const std::string before = snapshot();
    try {
        CancelCardAmounts(dm(), s, pay.sections);
        ADD_FAILURE() << "a visitor cancelled";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    }
    EXPECT_THROW(FillCardAmounts(dm(), all(), pay.sections), std::runtime_error);
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(snapshot(), before);
}

// Per bank, the transfer rows and their total, the borderou's sums and the pay statement's card
// column agree; the commission per row and in the total; a person of a deleted section listed
// and counted; the other sums paid once, on the first account.
TEST_F(BankCards, TransferRowsBorderouAndStatementAgree)
{
    FillCardAmounts(dm(), all(), pay.sections);
    co().exec("update :schema.banci set cont_banca = 'RO11COLECTOR', comision = 0.3 where id = " + id(pay.banks[0]));
    auto& extra = co().modules().extra_dm();
    auto& rows = extra.qTransferaLaBanca;
    Decimal allBanks;
    for (long long bank : pay.banks) {
        SCOPED_TRACE(bank);
        EXPECT_EQ(BuildBankTransferQuery(dm(), extra, 0, bank, false), "Plata lichidare");
        rows.open();
        const auto list = ReadTransferRows(rows);
        Decimal sum;
        for (const auto& r : list) sum += r.suma;
        EXPECT_EQ(ReadTransferTotal(dm()), sum);
        EXPECT_EQ(sum, dec("select sum(sumalichidare) from :schema.conturilabanci where idbanca = " + id(bank)));
        TqrTransferLaBanca borderou(dm(), &rows);
        borderou.Prepare(0, 1, false, "B", "C");
        borderou.prepare();
        EXPECT_EQ(borderou.findAggregate("sumaTotal")->total, sum);
        rows.close();
        allBanks += sum;
    }
    // Every person with an account has the statement's card part paid to one of the two banks.
    EXPECT_EQ(allBanks, dec("select sum(" + co().prefix() + "rotunjire_lei(restplata_cu_card)) from " + co().prefix() +
                            "calcul_stat(0, " + L + ", " + A + ", 0, 0, 1) where idpers in (select idpers from "
                            ":schema.conturilabanci)"));
    // A person moved to a section that no longer exists (place 10, at BANCA UNU) is listed and counted.
    co().exec("update :schema.personal set idsectie = 999999 where id = " + id(pay.people[9]));
    BuildBankTransferQuery(dm(), extra, 0, pay.banks[0], true);
    rows.open();
    const auto withCommission = ReadTransferRows(rows);
    bool listed = false;
    Decimal expectedTotal;
    for (rows.first(); !rows.eof(); rows.next()) {
        const Decimal suma = rows.field("suma").asDecimal();
        EXPECT_EQ(rows.field("comision").asDecimal(), (suma * Decimal::parse("0.003").value()).round(2));
        expectedTotal += (suma + suma * Decimal::parse("0.003").value()).round(0);
        listed = listed || rows.field("idsectie").asLargeInt() == 999999;
    }
    EXPECT_TRUE(listed);
    EXPECT_EQ(ReadTransferTotal(dm()), expectedTotal);
    rows.close();

    // Other sums (kind 6): people[0] has accounts at both banks (BANCA UNU first once added),
    // people[1] two at BANCA UNU: each is paid once, net of contributions and tax.
    addAccount(pay.people[0], pay.banks[0], "RO01UNU");
    addAccount(pay.people[1], pay.banks[0], "RO02UNU");
    co().exec("delete from :schema.alte_sume");   // only the sums below
    co().exec("insert into :schema.alte_sume (idpers, luna, anul, tip, suma, somaj, pensie, sanatate, impozit) values (" +
              id(pay.people[0]) + ", " + L + ", " + A + ", 10, 1000, 0, 250, 100, 65), (" + id(pay.people[1]) + ", " + L +
              ", " + A + ", 10, 500, 0, 0, 0, 0), (" + id(pay.people[2]) + ", " + L + ", " + A + ", 20, 300, 0, 0, 0, 0)");
    struct Case {
        int kind;
        long long bank;
        std::vector<std::string> cnps;   // the persons' place in the fixture ("NUME<i>")
        Decimal total;
    };
    const Case cases[] = {
        {6, pay.banks[0], {"NUME1 PRENUME1", "NUME2 PRENUME2"}, Decimal::fromInt(585 + 500)},
        {6, pay.banks[1], {}, {}},
        {7, pay.banks[1], {"NUME3 PRENUME3"}, Decimal::fromInt(300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BuildBankTransferQuery(dm(), extra, c.kind, c.bank, true);
        rows.open();
        EXPECT_EQ(rows.hasField("comision"), c.kind != 6);
        std::vector<std::string> names;
        Decimal sum;
        for (const auto& r : ReadTransferRows(rows)) {
            names.push_back(r.nume);
            sum += r.suma;
            EXPECT_FALSE(r.hasNumePrenume);
        }
        rows.close();
        EXPECT_EQ(names, c.cnps);
        EXPECT_EQ(sum, c.total);
        EXPECT_EQ(ReadTransferTotal(dm()).value_or(Decimal()), c.total);
    }
}

// The borderou of BANCA UNU with the commission, read back from PDF.
TEST_F(BankCards, BorderouReadBack)
{
    co().exec("update :schema.conturilabanci set sumalichidare = 0");   // only the amounts below
    co().exec("update :schema.conturilabanci set sumalichidare = 1000 where idpers = " + id(pay.people[1]));
    co().exec("update :schema.conturilabanci set sumalichidare = 1250 where idpers = " + id(pay.people[5]));
    co().exec("update :schema.personal set idsectie = 999999 where id = " + id(pay.people[9]));
    co().exec("update :schema.conturilabanci set sumalichidare = 40 where idpers = " + id(pay.people[9]));
    co().exec("update :schema.banci set cont_banca = 'RO11COLECTOR', comision = 0.2, tip_raportare = 6 where id = " +
              id(pay.banks[0]));
    auto& extra = co().modules().extra_dm();
    BuildBankTransferQuery(dm(), extra, 0, pay.banks[0], true);
    extra.qTransferaLaBanca.open();
    TqrTransferLaBanca borderou(dm(), &extra.qTransferaLaBanca);
    borderou.Prepare(0, 6, true, "BANCA UNU", "RO11COLECTOR");
    const auto path = std::filesystem::temp_directory_path() / ("bkc-borderou-" + std::to_string(::getpid()) + ".pdf");
    borderou.writePdf(path.string());
    extra.qTransferaLaBanca.close();
    const std::string text = rr::test::pdfText(path);
    if (const char* keep = std::getenv("RIRADUR_SCREENSHOTS"))
        std::filesystem::copy_file(path, std::filesystem::path(keep) / "borderou.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::remove(path);
    for (const char* expected : {"TRANSFER LA BANCA", "BANCA UNU", "Nr./ID Cont", "Lichidare", "Comision", "Total",
                                 "SECTIA 1", "SECTIA 2",
                                 "Total sectie", "Total:", "Iban colector:", "RO11COLECTOR", "Listat la", "Pagina 1",
                                 "1002.00", "1252.50", "0.08", "2290.00", "4.58", "2294.58"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (long long person : {pay.people[1], pay.people[5], pay.people[9]})
        EXPECT_NE(text.find(co().scalar("select nume || ' ' || prenume from :schema.personal where id = " + id(person))),
                  std::string::npos) << person;
    EXPECT_NE(text.find(co().scalar("select nr_cont from :schema.conturilabanci where idpers = " + id(pay.people[1]))),
              std::string::npos);
    // The deleted section's person sits under an empty header, after the two sections.
    EXPECT_EQ(text.find("SECTIA 3"), std::string::npos);
    EXPECT_LT(text.find("SECTIA 2"), text.find(co().scalar("select nume || ' ' || prenume from :schema.personal where id = " +
                                                           id(pay.people[9]))));
}

} // namespace
