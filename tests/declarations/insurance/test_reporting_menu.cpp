// The reporting menu and the unemployment declaration form as a payroll clerk's own server
// role, offscreen: the commands built and those left for later, the hot keys, F11 and Esc; the
// form's subsidies stored in the month's row, its save into a chosen folder read back, each
// window photographed.

#include "declarations/insurance/ui/TfRaportari.h"
#include "declarations/insurance/ui/TfSomaj.h"

#include "support/DbfReadBack.h"
#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <filesystem>

using namespace rr::declarations::insurance;
using namespace rr::test;
namespace fs = std::filesystem;

namespace {
const bool asClerk = UseCompanyAs(UserKind::PayrollClerk);

class ReportingWindows : public CompanyWindowTest {};
} // namespace

TEST_F(ReportingWindows, MenuButtonsHotKeysF11AndEsc)
{
    int somaj = 0, f11 = 0, decl = 0;
    TfRaportari::Openers o;
    o.somaj = [&] { ++somaj; };
    o.declUnica = [&] { ++decl; };
    o.meniuPersonal = [&] { ++f11; };
    TfRaportari menu(o);
    const char* captions[] = {"Somaj (A.J.O.F.M.)", "Pensii(C.N.P.A.S.)", "Sanatate (C.A.S.S.)", "I.T.M.", "Rectificari",
                              "Fise fiscale / Declaratia 205", "Cumul", "Declaratia 100/102", "Declaratie unica 112"};
    ASSERT_EQ(menu.buttons().size(), 9u);
    for (int i = 0; i < 9; ++i) {
        rr::TVeskoButton* b = menu.button(QString::number(i + 1));
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->caption(), QString(captions[i]));
        EXPECT_EQ(b->isEnabled(), i == 0 || i == 8) << captions[i];
    }
    runModal(menu, [&] {
        screenshot(menu, "reporting_menu");
        QTest::keyClick(&menu, Qt::Key_1);
        QTest::keyClick(&menu, Qt::Key_9);
        QTest::keyClick(&menu, Qt::Key_8);   // disabled: nothing
        QTest::keyClick(&menu, Qt::Key_F11);
        QTest::keyClick(&menu, Qt::Key_Escape);
    });
    EXPECT_EQ(somaj, 1);
    EXPECT_EQ(decl, 1);
    EXPECT_EQ(f11, 1);
}

TEST_F(ReportingWindows, DeclarationFormStoresSubsidiesAndSavesTheFiles)
{
    co().exec("insert into :schema.parametri (luna, anul) select 1, 2021 where not exists "
              "(select 1 from :schema.parametri where luna = 1 and anul = 2021);"
              "update :schema.parametri set zilelucratoare = 23, salminim = 600, procentsomajangajator = 0.5, "
              "procentgarantare = 0.25, procentsomajangajat = 0.5, caen = '6201' where luna = 1 and anul = 2021;");
    dm().setWorkingMonth(1, 2021);
    co().addPayCompany();
    co().setupDb().execParams("update public.scheme_salarii set cui = '1234567', numefirma = 'ALFA' where id = $1", {dm().idFirma});
    const fs::path out = fs::path(co().folder()) / "somaj";
    fs::remove_all(out);
    fs::create_directories(out);
    TfSomaj form(dm());
    form.templateFolder = (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string();
    form.askFolder = [&]() -> std::optional<std::string> { return out.string(); };
    runModal(form, [&] {
        EXPECT_FALSE(form.JvXPButton1->isEnabled());   // the annexes come later
        EXPECT_FALSE(form.cbsomajtehnic->isVisible());  // 01/2021
        form.edits.at("sub80rec")->setText("12");
        form.edits.at("sub172res")->setText("4");
        screenshot(form, "unemployment_form");
        form.JvXPButton3Click();
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvare incheiata cu succes!"});
    EXPECT_EQ(co().scalar("select sub80rec::text || '/' || sub172res::text || '/' || ssrr::text from :schema.cap2 where ld = 1 and ad = 2021"),
              "12/4/12");
    const auto two = ReadDbfFile(out / "cap2.dbf");
    ASSERT_EQ(two.records.size(), 1u);
    EXPECT_EQ(two.records[0].at("SUB80REC"), "12");
    EXPECT_EQ(two.records[0].at("SSRR"), "12");
    EXPECT_EQ(ReadDbfFile(out / "cap1.dbf").records.size(), std::size_t(co().count("cap1")));
}
