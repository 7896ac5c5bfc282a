// The detail sheet of an employee: the labels built from the record (contract kind, staff
// category by pay regime, address parts, dates), the medical-leave certificates of the last
// twelve months with their totals and their order, the annual leave of the year, the steps to
// the previous and the next person, and the queries closed with the sheet.

#include "support/WindowTesting.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/TfArataPersoana.h"
#include "ui_TfArataPersoana.h"

// The window's user: a personnel clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PersonnelClerk);

using namespace rr::personnel;

namespace {

class DetailSheetTest : public rr::test::CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        luna = dm().lunaCurenta;
        anul = dm().anulCurent;
        section = co().addSection("ATELIER");
        ids = co().addEmployees(section, 3);
        dm().tPersonal.refresh();
        dm().tSalarizare.refresh();
        ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
        sheet = std::make_unique<TfArataPersoana>(dm());
    }
    void TearDown() override
    {
        sheet.reset();
        dm().setWorkingMonth(luna, anul);
        co().exec("update :schema.parametri set tipsalarizare = 0");
        dm().tParametrii.refresh();
        CompanyWindowTest::TearDown();
    }
    QString text(QLabel* l) { return l->text(); }
    // The rows of a grid's dataset as "col1 col2 ..." texts.
    std::vector<std::string> rows(rr::data::Dataset& ds, std::vector<std::string> cols)
    {
        std::vector<std::string> out;
        if (!ds.active()) return out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            std::string line;
            for (const auto& c : cols) line += (line.empty() ? "" : " ") + ds.rowText(r, ds.fieldIndex(c));
            out.push_back(line);
        }
        return out;
    }
    void certificate(long long idpers, int luna_, int anul_, const std::string& dela, const std::string& panala, int nrzile)
    {
        dm().db.execParams("insert into " + co().prefix() +
                               "concediimedicale (idpers, luna, anul, serie, numar, dela, panala, nrzile) values "
                               "($1, $2, $3, 'CCMAK', $4, $5::date, $6::date, $7)",
                           {idpers, luna_, anul_, std::to_string(anul_ * 100 + luna_), dela, panala, nrzile});
    }

    int luna = 1, anul = 2009;
    long long section = 0;
    std::vector<long long> ids;
    std::unique_ptr<TfArataPersoana> sheet;
};

TEST_F(DetailSheetTest, CertificatesOfTheLastTwelveMonths)
{
    dm().setWorkingMonth(3, 2024);
    const long long P = ids[0];
    certificate(P, 12, 2022, "2022-12-05", "2022-12-06", 2);   // too old
    certificate(P, 2, 2023, "2023-02-01", "2023-02-03", 3);    // before April 2023
    certificate(P, 3, 2023, "2023-03-01", "2023-03-02", 2);    // the same month a year before: out
    certificate(P, 4, 2023, "2023-04-03", "2023-04-07", 5);
    certificate(P, 12, 2023, "2023-12-18", "2023-12-22", 5);
    certificate(P, 1, 2024, "2024-01-08", "2024-01-14", 5);
    certificate(P, 3, 2024, "2024-03-04", "2024-03-05", 2);
    certificate(ids[1], 1, 2024, "2024-01-08", "2024-01-10", 3);   // another person's
    sheet->FillSheet();
    // The list runs by the month number alone: this year's months come first.
    EXPECT_EQ(rows(dm().qManevra, {"luna", "anul", "nrzile", "zilecalendaristice"}),
              (std::vector<std::string>{"1 2024 5 7", "3 2024 2 2", "4 2023 5 5", "12 2023 5 5"}));
    EXPECT_EQ(text(sheet->ui()->ll1), "Total zile lucratoare - medical = 17");
    EXPECT_EQ(text(sheet->ui()->ll2), "Toal zile calendaristice - medial = 19");
    EXPECT_EQ(sheet->ui()->DBGrid3->dataset(), &dm().qManevra);

    // A person without certificates: both totals 0 and an empty list.
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[2]}));
    sheet->FillSheet();
    EXPECT_TRUE(rows(dm().qManevra, {"luna"}).empty());
    EXPECT_EQ(text(sheet->ui()->ll1), "Total zile lucratoare - medical = 0");
    EXPECT_EQ(text(sheet->ui()->ll2), "Toal zile calendaristice - medial = 0");
}

TEST_F(DetailSheetTest, IdentityContractAndAddress)
{
    // Kept reference tables: rows of this test's own, taken away at its end.
    const std::string tipAct = co().scalar("insert into :schema.tip_act_identitate (tip_act_identitate_denumire) "
                                           "values ('PASAPORT TEST') returning id");
    const std::string actName = "PASAPORT TEST";
    const std::string casa = co().scalar("insert into :schema.casesanatate (denumire) values ('CAS TEST') returning id");
    const std::string casaName = "CAS TEST";
    struct Cleanup {
        rr::test::OpenCompany& co;
        std::string act, casa;
        ~Cleanup()
        {
            co.exec("delete from :schema.tip_act_identitate where id = " + act);
            co.exec("delete from :schema.casesanatate where id = " + casa);
        }
    } cleanup{co(), tipAct, casa};
    co().exec("insert into :schema.judete (nume, cod) values ('CLUJ', 'CJ')");
    co().exec("insert into :schema.localitati (nume, idjudet) select 'DEJ', id from :schema.judete where nume = 'CLUJ'");
    dm().db.execParams("update " + co().prefix() + "personal set initiala = 'I', functia = 'STRUNGAR', "
                       "dataangajarii = '2020-02-03', tip_contract = 1, tipcadru = 2, idcasaasigurari = $2, "
                       "vechime_aa = 12, vechime_ll = 4, id_tip_act_identitate = $3, seriabi = 'KX', numarulbi = '123456', "
                       "elibde = 'SPCLEP DEJ', elibla = '2019-05-06', strada = 'Avram Iancu', nr = '5', ap = '12', "
                       "idlocalitate = (select id from " + co().prefix() + "localitati where nume = 'DEJ'), "
                       "serie_carte = 'A', nr_carte = '77', serie_contract = 'B', nr_contract = '15', nr_itm = '901', "
                       "data_itm = '2020-02-01', orepezi = 6, orenormale = 8, tarifarlamedie = true where id = $1",
                       {ids[0], casa, tipAct});
    dm().db.execParams("update " + co().prefix() + "salarizare set tarifar = 4500 where idpers = $1", {ids[0]});
    dm().tPersonal.refresh();
    dm().tSalarizare.refresh();
    sheet->FillSheet();
    auto* u = sheet->ui();
    const std::pair<QLabel*, std::string> expected[] = {
        {u->Label1, "NUME1 I PRENUME1"},
        {u->Label6, "Sectia: ATELIER"},
        {u->CNP, "CNP: 1800101000001"},
        {u->marca, "Marca: 1"},
        {u->functia, "Functia: STRUNGAR"},
        {u->Label5, "Data angajarii: 3/2/2020"},
        {u->Label2, "Data plecarii: "},
        {u->Label3, "Tip contract: CONTRACT INDIVIDUAL DE MUNCA"},
        {u->Label4, ""},   // pay regime 0: no staff category
        {u->Label7, "Casa de asigurari: " + casaName},
        {u->Label8, "Vechime: 12 ani si 4 luni."},
        {u->Label12, "Act de identitate  tip " + actName},
        {u->Label13, "Serie: KX"},
        {u->Label14, "Numar: 123456"},
        {u->Label15, "Eliberat de: SPCLEP DEJ"},
        {u->Label16, "la data de: 6/5/2019"},
        {u->Label18, "Adresa: Str. Avram Iancu nr. 5 ap. 12 DEJ CLUJ"},
        {u->Label19, "Carte de munca serie A numar 77"},
        {u->Label20, "Contract de munca serie B numar 15"},
        {u->Label21, "ITM  numar 901 data 1/2/2020"},
        {u->Label11, "Norma: 6 ore din 8 ore."},
        {u->Label10, " Salariul de incadrare: 4500"},
        {u->Label9, " Salariul negociat la norma medie :DA"},
    };
    for (const auto& [label, want] : expected) EXPECT_EQ(label->text().toStdString(), want) << label->objectName().toStdString();
    certificate(ids[0], dm().lunaCurenta, dm().anulCurent, "2020-01-06", "2020-01-08", 3);
    co().exec("insert into :schema.coasigurati (idpers, nume, prenume, cnp, tip, esteinintretinere) values (" +
              std::to_string(ids[0]) + ", 'POP', 'ANA', '2900101000000', 2, true)");
    rr::test::runModal(*sheet, [&] {
        rr::test::screenshot(*sheet, "TfArataPersoana");
        rr::test::key(Qt::Key_Escape);
    });
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));

    // Under pay regime 1 the staff category shows; other values of the kinds give the bare words.
    co().exec("update :schema.parametri set tipsalarizare = 1");
    dm().tParametrii.refresh();
    sheet->FillSheet();
    EXPECT_EQ(text(u->Label4), "Tip salariat: Personal didactic-auxiliar");
    co().exec("update :schema.personal set tip_contract = 0, tipcadru = 0, strada = 'Lunga', nr = '', ap = null, "
              "idlocalitate = null, id_tip_act_identitate = null, idcasaasigurari = null");
    dm().tPersonal.refresh();
    sheet->FillSheet();
    EXPECT_EQ(text(u->Label3), "Tip contract: ");
    EXPECT_EQ(text(u->Label4), "Tip salariat: ");
    EXPECT_EQ(text(u->Label18), "Adresa: Str. Lunga");
    EXPECT_EQ(text(u->Label12), "Act de identitate");
    EXPECT_EQ(text(u->Label7), "Casa de asigurari: ");
    // A person without a pay line of the month: an empty pay rate.
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[1]}));
    co().exec("delete from :schema.salarizare where idpers = " + std::to_string(ids[1]));
    dm().tSalarizare.refresh();
    sheet->FillSheet();
    EXPECT_EQ(text(u->Label10), " Salariul de incadrare: ");
    EXPECT_EQ(text(u->Label9), " Salariul negociat la norma medie :NU");
}

TEST_F(DetailSheetTest, BonusesAccountsCoinsuredLeaveAndSteps)
{
    const long long P = ids[0];
    co().exec("insert into :schema.sporuri (denumire) values ('SPOR NOAPTE')");
    dm().db.execParams("insert into " + co().prefix() + "persoanesporuri (idpers, idspor, luna, anul, procent, suma) "
                       "select $1, id, $2, $3, 25, 0 from " + co().prefix() + "sporuri",
                       {P, dm().lunaCurenta, dm().anulCurent});
    dm().db.execParams("insert into " + co().prefix() + "coasigurati (idpers, nume, prenume, cnp, tip, esteinintretinere) "
                       "values ($1, 'POP', 'ANA', '2900101000000', 2, true)", {P});
    dm().db.execParams("update " + co().prefix() + "salarizare set zileco = 3 where idpers = $1", {P});
    sheet->FillSheet();
    EXPECT_EQ(rows(dm().qPersoaneSporuri, {"denumire", "procent"}), (std::vector<std::string>{"SPOR NOAPTE 25"}));
    EXPECT_EQ(rows(dm().qManevra2, {"nume", "tip"}), (std::vector<std::string>{"POP ANA Copii"}));
    static const char* months[] = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie",
                                   "August", "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    EXPECT_EQ(rows(dm().qManevra3, {"den_luna", "zileco"}),
              (std::vector<std::string>{std::string(months[dm().lunaCurenta]) + " 3"}));
    EXPECT_TRUE(dm().qPersoaneConturi.active());

    // The steps move in the order of the names and stop at the ends.
    const std::pair<bool, std::string> steps[] = {{false, "NUME1  PRENUME1"}, {true, "NUME2  PRENUME2"},
                                                  {true, "NUME3  PRENUME3"}, {true, "NUME3  PRENUME3"},
                                                  {false, "NUME2  PRENUME2"}};
    ASSERT_TRUE(dm().tPersonal.locate("id", {ids[0]}));
    for (const auto& [forward, name] : steps) {
        forward ? sheet->ui()->Ultima->click() : sheet->ui()->Prima->click();
        EXPECT_EQ(text(sheet->ui()->Label1).toStdString(), name);
    }

    // Shown and closed: the queries are closed with it, and the person stays moved.
    const int result = rr::test::runModal(*sheet, [&] {
        EXPECT_TRUE(dm().qManevra.active());
        rr::test::key(Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    for (auto* q : {&dm().qManevra, &dm().qManevra2, &dm().qManevra3, &dm().qPersoaneSporuri, &dm().qPersoaneConturi})
        EXPECT_FALSE(q->active()) << q->name();
    EXPECT_EQ(dm().tPersonal.field("id").asLargeInt(), ids[1]);
}

} // namespace
