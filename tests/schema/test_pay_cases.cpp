// The pay arithmetic of calcul_stat against the law, case by case: each case is one employee in
// one month of a company schema made from the shipped installation files, and the expected
// contributions, deduction, tax, net and CAM worked out by hand from the rules of the period
// (rates 25 / 10 / 10 / 2.25 %, the minimum wage, the tax-free slice and the deduction of the
// month; whole lei, .50 up).

#include "ShippedSchema.h"
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using rr::data::Connection;
using rr::data::Value;

const std::string kSchema = "salarii0001";

// A bonus of the case. pebaza: index of an earlier bonus of the same case that makes up, with
// the salary, the calculation base of this one.
struct Spor {
    const char* procent = "0";
    int suma = 0;
    int modcalcul = 0;
    int nrore = 0;
    bool permanent = true;
    int pebaza = -1;
};

struct Concediu {
    const char* dela;
    const char* panala;
    int nrzile;
    const char* cod;
    const char* medie;
    // the unpaid first day as the certificate keeps it (certificates from February 2026)
    std::optional<int> zilecmneplatit = std::nullopt;
};

struct PayCase {
    const char* nume;
    int luna, anul;
    int tarifar;
    const char* orepezi = "8";
    const char* orelucrate = nullptr;  // the whole month's norm when null
    const char* cnp = "1800101123456"; // born 1980
    bool functieDeBaza = true;
    int intretinuti = 0;
    int copiiLaScoala = 0;
    std::vector<Spor> sporuri = {};
    int tichete = 0;
    const char* valoareTichet = "0";
    std::optional<Concediu> concediu = std::nullopt;
    int avans = 0;
    int retinere = 0;
    // expected
    long cas, cass;
    const char* deducere;
    long impozit, salnet, cam;
    std::vector<std::pair<const char*, const char*>> alte = {};
};

std::ostream& operator<<(std::ostream& os, const PayCase& c) { return os << c.nume; }

// The months of the cases and their working days, as the holiday calendar gives them: nobody
// sets them by hand, the defaults of the month count them.
const std::vector<std::pair<std::pair<int, int>, int>> kLuni = {
    {{3, 2021}, 23}, {{3, 2023}, 23}, {{6, 2024}, 19}, {{9, 2024}, 21}, {{3, 2025}, 21}, {{9, 2026}, 22}};

const std::vector<PayCase> kCazuri = {
    // 2018-2022: the statutory deduction table (2 451-2 500 lei: 345 lei without dependants)
    {.nume = "tabel_deduceri_2021", .luna = 3, .anul = 2021, .tarifar = 2500,
     .cas = 625, .cass = 250, .deducere = "345", .impozit = 128, .salnet = 1497, .cam = 56},
    // a full month of 5 000 lei in June 2024 (19 working days, minimum wage 3 300): 34 steps
    // above it leave 3 % of 3 300
    {.nume = "luna_intreaga_iunie_2024", .luna = 6, .anul = 2024, .tarifar = 5000,
     .cas = 1250, .cass = 500, .deducere = "99", .impozit = 315, .salnet = 2935, .cam = 113,
     .alte = {{"salbrut", "5000"}}},
    // the worked example: 4 500 lei, minimum wage 3 000, 30 steps above it: 5 % of 3 000
    {.nume = "exemplul_4500_2023", .luna = 3, .anul = 2023, .tarifar = 4500,
     .cas = 1125, .cass = 450, .deducere = "150", .impozit = 278, .salnet = 2647, .cam = 101},
    // minimum wage with the tax-free slice of 200 lei
    {.nume = "salariu_minim_2023", .luna = 3, .anul = 2023, .tarifar = 3000,
     .cas = 700, .cass = 280, .deducere = "600", .impozit = 122, .salnet = 1898, .cam = 63,
     .alte = {{"suma_neimpozabila", "200"}, {"baza_cas", "2800"}}},
    // half the hours of a full-time contract: half the salary
    {.nume = "ore_lucrate_partial_2023", .luna = 3, .anul = 2023, .tarifar = 4600, .orelucrate = "92",
     .cas = 575, .cass = 230, .deducere = "600", .impozit = 90, .salnet = 1405, .cam = 52,
     .alte = {{"salbazalucrat", "2300"}}},
    // meal tickets of 35 lei capped at 30: CASS and tax on them, not CAS or CAM; the gross with
    // the tickets (5 600) is above the deduction limit (5 000)
    {.nume = "tichete_de_masa_2023", .luna = 3, .anul = 2023, .tarifar = 5000, .tichete = 20,
     .valoareTichet = "35",
     .cas = 1250, .cass = 560, .deducere = "0", .impozit = 379, .salnet = 2811, .cam = 113,
     .alte = {{"valoare_tichete", "600"}, {"numartichete", "20"}}},
    // a fixed bonus of 300 and 25 % on 20 hours of 25 lei
    {.nume = "spor_fix_si_ore_2023", .luna = 3, .anul = 2023, .tarifar = 4600,
     .sporuri = {{.suma = 300, .modcalcul = 2, .permanent = false},
                 {.procent = "25", .modcalcul = 1, .nrore = 20, .permanent = false}},
     .cas = 1256, .cass = 503, .deducere = "0", .impozit = 327, .salnet = 2939, .cam = 113,
     .alte = {{"sporuri2", "425"}, {"salbrut", "5025"}}},
    // no base function: neither the slice nor a deduction
    {.nume = "fara_functie_de_baza_2023", .luna = 3, .anul = 2023, .tarifar = 3000, .functieDeBaza = false,
     .cas = 750, .cass = 300, .deducere = "0", .impozit = 195, .salnet = 1755, .cam = 68,
     .alte = {{"suma_neimpozabila", "0"}}},

    // second half of 2024: minimum wage 3 700, slice 300, steps of 18.50 lei
    {.nume = "salariu_minim_2024_h2", .luna = 9, .anul = 2024, .tarifar = 3700,
     .cas = 850, .cass = 340, .deducere = "740", .impozit = 147, .salnet = 2363, .cam = 77,
     .alte = {{"suma_neimpozabila", "300"}}},
    // part time, four hours a day, at half the minimum wage: no slice
    {.nume = "timp_partial_2024", .luna = 9, .anul = 2024, .tarifar = 1850, .orepezi = "4",
     .cas = 463, .cass = 185, .deducere = "740", .impozit = 46, .salnet = 1156, .cam = 42,
     .alte = {{"suma_neimpozabila", "0"}, {"orenormale", "84"}}},
    // ten working days of ordinary sickness at 200 lei a day and 75 %: five borne by the
    // employer, five by the fund; CASS on sick pay from 2024
    {.nume = "concediu_medical_2024", .luna = 9, .anul = 2024, .tarifar = 5000, .orelucrate = "88",
     .concediu = Concediu{"2024-09-02", "2024-09-13", 10, "01", "200"},
     .cas = 1030, .cass = 412, .deducere = "573.5", .impozit = 210, .salnet = 2467, .cam = 93,
     .alte = {{"suma_cmu", "750"}, {"suma_cma", "750"}, {"zilecmu", "5"}, {"zilecmbfunass", "5"},
              {"salbazalucrat", "2619"}}},
    // a permanent bonus of 10 % on the hours worked
    {.nume = "spor_procentual_2024", .luna = 9, .anul = 2024, .tarifar = 4000,
     .sporuri = {{.procent = "10"}},
     .cas = 1100, .cass = 440, .deducere = "481", .impozit = 238, .salnet = 2622, .cam = 99,
     .alte = {{"sporuri1", "400"}, {"bazaco", "4400"}}},
    // 5 % on the base "salary and the 10 % bonus"
    {.nume = "spor_pe_baza_de_calcul_2024", .luna = 9, .anul = 2024, .tarifar = 4000,
     .sporuri = {{.procent = "10"}, {.procent = "5", .permanent = false, .pebaza = 0}},
     .cas = 1155, .cass = 462, .deducere = "388.5", .impozit = 261, .salnet = 2742, .cam = 104,
     .alte = {{"sporuri1", "400"}, {"sporuri2", "220"}}},
    // 24 years old: 15 % of the minimum wage on top of the basic deduction (629)
    {.nume = "tanar_sub_26_ani_2024", .luna = 9, .anul = 2024, .tarifar = 4000, .cnp = "5000505123456",
     .cas = 1000, .cass = 400, .deducere = "1184", .impozit = 142, .salnet = 2458, .cam = 90},

    // 2025: minimum wage 4 050, slice 300 up to 4 300, steps of 20.25 lei; 4 500 lei is 9 steps
    // above it, so the basic deduction is 15.5 / 20.5 / 25.5 / 30.5 / 40.5 % of 4 050
    {.nume = "intretinuti_0_2025", .luna = 3, .anul = 2025, .tarifar = 4500,
     .cas = 1125, .cass = 450, .deducere = "627.75", .impozit = 230, .salnet = 2695, .cam = 101},
    {.nume = "intretinuti_1_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 1,
     .cas = 1125, .cass = 450, .deducere = "830.25", .impozit = 209, .salnet = 2716, .cam = 101,
     .alte = {{"valoarecuponpensie", "1"}}},
    {.nume = "intretinuti_2_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 2,
     .cas = 1125, .cass = 450, .deducere = "1032.75", .impozit = 189, .salnet = 2736, .cam = 101},
    {.nume = "intretinuti_3_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 3,
     .cas = 1125, .cass = 450, .deducere = "1235.25", .impozit = 169, .salnet = 2756, .cam = 101},
    {.nume = "intretinuti_4_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 4,
     .cas = 1125, .cass = 450, .deducere = "1640.25", .impozit = 128, .salnet = 2797, .cam = 101},
    {.nume = "intretinuti_5_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 5,
     .cas = 1125, .cass = 450, .deducere = "1640.25", .impozit = 128, .salnet = 2797, .cam = 101},
    // one child in school: 100 lei more
    {.nume = "copil_la_scoala_2025", .luna = 3, .anul = 2025, .tarifar = 4500, .intretinuti = 1,
     .copiiLaScoala = 1,
     .cas = 1125, .cass = 450, .deducere = "930.25", .impozit = 199, .salnet = 2726, .cam = 101},
    // the last step of the rule, 2 000 lei above the minimum wage: 25 - 20 % of 4 050 with one
    // dependant; one leu more gives nothing
    {.nume = "la_limita_deducerii_2025", .luna = 3, .anul = 2025, .tarifar = 6050, .intretinuti = 1,
     .cas = 1513, .cass = 605, .deducere = "202.5", .impozit = 373, .salnet = 3559, .cam = 136},
    {.nume = "peste_limita_deducerii_2025", .luna = 3, .anul = 2025, .tarifar = 6051, .intretinuti = 1,
     .cas = 1513, .cass = 605, .deducere = "0", .impozit = 393, .salnet = 3540, .cam = 136},
    // minimum wage with 400 lei of tickets: until 2026 the tickets count in the slice's ceiling
    {.nume = "salariu_minim_tichete_peste_plafon_2025", .luna = 3, .anul = 2025, .tarifar = 4050,
     .tichete = 10, .valoareTichet = "40",
     .cas = 1013, .cass = 445, .deducere = "648", .impozit = 234, .salnet = 2358, .cam = 91,
     .alte = {{"suma_neimpozabila", "0"}}},
    // minimum wage and a fixed bonus: a gross of 4 350 is above the ceiling
    {.nume = "salariu_minim_brut_peste_plafon_2025", .luna = 3, .anul = 2025, .tarifar = 4050,
     .sporuri = {{.suma = 300, .modcalcul = 2, .permanent = false}},
     .cas = 1088, .cass = 435, .deducere = "688.5", .impozit = 214, .salnet = 2613, .cam = 98,
     .alte = {{"suma_neimpozabila", "0"}}},
    // an advance of 1 500 and a deduction of 200 come off the rest to pay
    {.nume = "avans_si_retinere_2025", .luna = 3, .anul = 2025, .tarifar = 6000, .avans = 1500,
     .retinere = 200,
     .cas = 1500, .cass = 600, .deducere = "20.25", .impozit = 388, .salnet = 3512, .cam = 135,
     .alte = {{"retineri", "200"}, {"restplata", "1812"}, {"avans", "1500"}}},

    // second half of 2026: minimum wage 4 325, slice 200 up to 4 600 without the tickets,
    // tickets up to 45 lei, steps of 21.625 lei
    {.nume = "salariu_minim_tichete_2026_h2", .luna = 9, .anul = 2026, .tarifar = 4325,
     .tichete = 20, .valoareTichet = "45",
     .cas = 1031, .cass = 503, .deducere = "475.75", .impozit = 302, .salnet = 2489, .cam = 93,
     .alte = {{"suma_neimpozabila", "200"}, {"valoare_tichete", "900"}}},
    {.nume = "mult_peste_limita_deducerii_2026", .luna = 9, .anul = 2026, .tarifar = 15000,
     .intretinuti = 2,
     .cas = 3750, .cass = 1500, .deducere = "0", .impozit = 975, .salnet = 8775, .cam = 338},
    // certificates from February 2026: the first day unpaid, the employer pays days 2 to 6; an
    // ordinary illness of 12 calendar days started after July 2025 is paid at 65 %
    {.nume = "concediu_medical_2026_h2", .luna = 9, .anul = 2026, .tarifar = 6000, .orelucrate = "96",
     .concediu = Concediu{"2026-09-07", "2026-09-18", 10, "01", "200", 1},
     .cas = 1111, .cass = 444, .deducere = "800.125", .impozit = 209, .salnet = 2679, .cam = 100,
     .alte = {{"suma_cmu", "650"}, {"suma_cma", "520"}, {"zilecmneplatit", "1"}, {"zilecmu", "5"},
              {"zilecmbfunass", "4"}}},
};

double number(const std::string& text) { return std::stod(text); }

class PayCaseTest : public ::testing::TestWithParam<PayCase> {
protected:
    static void SetUpTestSuite()
    {
        database_ = std::make_unique<rr::test::TempDatabase>("paycases");
        db_ = std::make_unique<Connection>();
        db_->open(database_->params());
        rr::test::ShippedSchema shipped;
        shipped.install(*db_, kSchema);
        for (const auto& [month, days] : kLuni) {
            auto p = db_->execParams("select zilelucratoare from salarii0001.parametri_implicite($1, $2)",
                                     {month.first, month.second});
            EXPECT_EQ(p.text(0, 0), std::to_string(days)) << month.first << "/" << month.second;
        }
        db_->exec("insert into salarii0001.sectii (denumire, tip) values ('Productie', 1)");
    }
    static void TearDownTestSuite()
    {
        db_.reset();
        database_.reset();
    }

    // The employee, the pay line and everything the case hangs on it; returns idpers.
    static int addCase(const PayCase& c)
    {
        Connection& db = *db_;
        int id = std::stoi(db.execParams(
            "insert into salarii0001.personal (marca, nume, prenume, cnp, idsectie, orepezi, arefunctiedebaza) "
            "values ((select coalesce(max(id), 0) + 1 from salarii0001.personal)::text, $1, 'Test', $2, "
            "(select min(id) from salarii0001.sectii), $3, $4) returning id",
            {c.nume, c.cnp, c.orepezi, c.functieDeBaza}).text(0, 0));
        int zile = 0;
        for (const auto& [month, days] : kLuni)
            if (month.first == c.luna && month.second == c.anul) zile = days;
        std::string orelucrate = c.orelucrate ? c.orelucrate : std::to_string(zile * std::stoi(c.orepezi));
        db.execParams("insert into salarii0001.salarizare (idpers, luna, anul, tarifar, orelucrate, numartichete, "
                      "valoare_tichet, avans) values ($1, $2, $3, $4, $5, $6, $7, $8)",
                      {id, c.luna, c.anul, c.tarifar, orelucrate, c.tichete, c.valoareTichet, c.avans});
        for (int i = 0; i < c.intretinuti; ++i)
            db.execParams("insert into salarii0001.coasigurati (idpers, tip, nume, cnp, esteinintretinere, inscolarizat) "
                          "values ($1, 2, 'Copil', $2, true, $3)",
                          {id, "5150101123456", i < c.copiiLaScoala});
        std::vector<int> kinds;
        for (const auto& s : c.sporuri) {
            std::optional<int> baza;
            if (s.pebaza >= 0) {
                baza = std::stoi(db.exec("insert into salarii0001.bazesporuri (denumire) values ('baza') returning id")
                                     .text(0, 0));
                db.execParams("insert into salarii0001.bazelasporuri (idbaza, idspor) values ($1, $2)",
                              {*baza, kinds.at(s.pebaza)});
            }
            int kind = std::stoi(db.execParams(
                "insert into salarii0001.sporuri (denumire, modcalcul, permanent, idbazacalcul) "
                "values ($1, $2, $3, $4) returning id",
                {std::string(c.nume) + " spor " + std::to_string(kinds.size()), s.modcalcul, s.permanent,
                 Value(baza)}).text(0, 0));
            kinds.push_back(kind);
            db.execParams("insert into salarii0001.persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
                          "values ($1, $2, $3, $4, $5, $6, $7)",
                          {id, kind, c.luna, c.anul, s.procent, s.suma, s.nrore});
        }
        if (c.concediu)
            db.execParams("insert into salarii0001.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, "
                          "dela, panala, nrzile, medie, zilecmneplatit) values ($1, $2, $3, 'CCMAM', $4, $5, true, $6, $7, $8, $9, $10)",
                          {id, c.luna, c.anul, c.nume, c.concediu->cod, c.concediu->dela, c.concediu->panala,
                           c.concediu->nrzile, c.concediu->medie, Value(c.concediu->zilecmneplatit)});
        if (c.retinere) {
            int kind = std::stoi(db.execParams("insert into salarii0001.retineri (denumire) values ($1) returning id",
                                               {std::string(c.nume) + " retinere"}).text(0, 0));
            db.execParams("insert into salarii0001.persoaneretineri (idpers, idretinere, luna, anul, suma) "
                          "values ($1, $2, $3, $4, $5)", {id, kind, c.luna, c.anul, c.retinere});
        }
        return id;
    }

    static std::unique_ptr<rr::test::TempDatabase> database_;
    static std::unique_ptr<Connection> db_;
};

std::unique_ptr<rr::test::TempDatabase> PayCaseTest::database_;
std::unique_ptr<Connection> PayCaseTest::db_;

TEST_P(PayCaseTest, MatchesTheLawToTheLeu)
{
    const PayCase& c = GetParam();
    int id = addCase(c);
    auto r = db_->execParams("select * from salarii0001.calcul_stat(-1, $1, $2, $3, 0, 1)", {c.luna, c.anul, id});
    ASSERT_EQ(r.rows(), 1);

    auto whole = [&](const char* column, long expected) {
        int col = r.columnIndex(column);
        ASSERT_GE(col, 0) << column;
        double v = number(r.text(0, col));
        EXPECT_EQ(v, std::floor(v)) << column << " is not whole lei: " << r.text(0, col);
        EXPECT_EQ(static_cast<long>(v), expected) << column;
    };
    whole("cas", c.cas);
    whole("cass", c.cass);
    whole("impozit", c.impozit);
    whole("salnet", c.salnet);
    whole("cam", c.cam);
    EXPECT_NEAR(number(r.text(0, r.columnIndex("deducere"))), number(c.deducere), 0.0001) << "deducere";
    for (const auto& [column, expected] : c.alte) {
        int col = r.columnIndex(column);
        ASSERT_GE(col, 0) << column;
        EXPECT_NEAR(number(r.text(0, col)), number(expected), 0.0001) << column;
    }
}

INSTANTIATE_TEST_SUITE_P(Cazuri, PayCaseTest, ::testing::ValuesIn(kCazuri),
                         [](const auto& info) { return std::string(info.param.nume); });

} // namespace
