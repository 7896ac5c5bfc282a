// The windows of the bank cards, offscreen over the shared pay company: the card fill dialog,
// the bank report window with its borderou and its save, the cards menu and the modules menu's
// "Carduri".

#include "bank/BankTransfer.h"
#include "bank/TfCareLaBanca.h"
#include "bank/TfCarduri.h"
#include "bank/TfCeTransfera.h"
#include "bank/TqrTransferLaBanca.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/TfModule.h"
#include "support/WindowTesting.h"

#include "ui_TfCareLaBanca.h"
#include "ui_TfCeTransfera.h"

#include <cstdio>
#include <filesystem>

using namespace rr::bank;
using rr::test::CompanyWindowTest;
using rr::test::runModal;
using rr::test::screenshot;

namespace {

class BankWindows : public CompanyWindowTest {
protected:
    void SetUp() override
    {
        CompanyWindowTest::SetUp();
        pay = co().addPayCompany();
    }
    std::string id(long long v) const { return std::to_string(v); }
    long long filled(long long section)
    {
        return co().count("conturilabanci", "sumalichidare <> 0 and idpers in (select id from :schema.personal where "
                                            "idsectie = " + id(section) + ")");
    }
    rr::test::PayCompany pay;
};

TEST_F(BankWindows, TransferDialogFillsAndCancelsTheChosenSections)
{
    co().exec("update :schema.conturilabanci set sumalichidare = 0");   // nothing on the cards yet
    TfCeTransfera form(dm());
    int asked = 0;
    form.chooseSections = [&]() -> std::optional<std::vector<long long>> {
        ++asked;
        return std::vector<long long>{pay.sections[0]};
    };
    auto* ui = form.ui();
    // Transfer(F12): the dialog closes once the chosen section is filled.
    const int result = runModal(form, [&] {
        EXPECT_FALSE(ui->sal13->isEnabled());
        EXPECT_TRUE(ui->lichidare->hasFocus());
        ui->lichidare->setChecked(true);
        ui->avansco->setChecked(true);
        screenshot(form, "TfCeTransfera");
        rr::test::key(Qt::Key_F12);
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(filled(pay.sections[0]), 3);
    EXPECT_EQ(filled(pay.sections[1]), 0);

    // Anulare sume: nothing ticked, then a refused question, then the cancel; the dialog stays.
    co().exec("update :schema.conturilabanci set sumalichidare = 9");
    dialogs.answer({false, true});
    runModal(form, [&] {
        EXPECT_FALSE(ui->lichidare->isChecked()) << "cleared at show";
        EXPECT_TRUE(ui->avansco->isChecked()) << "kept from the previous use";
        ui->avansco->setChecked(false);
        ui->JvXPButton1->click();
        ui->lichidare->setChecked(true);
        ui->JvXPButton1->click();
        EXPECT_EQ(co().count("conturilabanci", "sumalichidare = 9"), 9);
        ui->JvXPButton1->click();
        EXPECT_TRUE(form.isVisible());
        ui->b2->click();
    });
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Selectati sume!", TfCeTransfera::kCancelQuestion,
                                                         TfCeTransfera::kCancelQuestion,
                                                         "Anularea sumelor a fost executata cu succes!"}));
    EXPECT_EQ(co().count("conturilabanci", "sumalichidare = 9"), 6);

    // A visitor is refused before any section is asked for.
    const bool admin = dm().administrare;
    dm().guest = true;
    dm().administrare = false;
    dialogs.clear();
    asked = 0;
    runModal(form, [&] {
        ui->lichidare->setChecked(true);
        ui->b1->click();
        ui->JvXPButton1->click();
        ui->b2->click();
    });
    dm().guest = false;
    dm().administrare = admin;
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kCardNoRights, kCardNoRights}));
    EXPECT_EQ(co().count("conturilabanci", "sumalichidare = 9"), 6);
}

TEST_F(BankWindows, BankReportWindowPrintsAndSaves)
{
    co().exec("update :schema.conturilabanci set sumalichidare = 1000 + idpers");
    co().exec("update :schema.banci set tip_raportare = 1, cont_banca = 'RO11COLECTOR', comision = 0.3 where id = " +
              id(pay.banks[0]));
    auto& extra = co().modules().extra_dm();
    TfCareLaBanca form(dm(), extra);
    rr::Decimal printed;
    std::string head;
    form.preview = [&](rr::preview::Report& r) {
        r.prepare();
        printed = r.findAggregate("sumaTotal")->total;
        head = r.label("QRLabel5").text;
        return 0;
    };
    const auto folder = std::filesystem::temp_directory_path() / "bkc-save";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string offered;
    form.askName = [&](const std::string& name) -> std::optional<std::string> {
        offered = name;
        return std::string("  plata martie ");
    };
    form.askFolder = [&]() -> std::optional<std::string> { return folder.string(); };
    auto* ui = form.ui();
    runModal(form, [&] {
        for (int k : {5, 10, 13})
            EXPECT_FALSE(form.findChild<QWidget*>("rg1_" + QString::number(k))->isEnabled()) << k;
        for (int k : {0, 1, 2, 3, 4, 6, 7, 8, 9, 11, 12})
            EXPECT_TRUE(form.findChild<QWidget*>("rg1_" + QString::number(k))->isEnabled()) << k;
        EXPECT_TRUE(ui->rg1_0->isChecked());
        EXPECT_EQ(ui->data->date(), QDate::currentDate());
        ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
        ui->comision->setChecked(true);
        screenshot(form, "TfCareLaBanca");
        ui->but->click();
        EXPECT_FALSE(form.Busy);
        ui->b2->click();
        ui->j4->click();
    });
    EXPECT_EQ(head, "Suma lichidare");
    EXPECT_EQ(form.PaymentDetails, "Plata lichidare");
    EXPECT_EQ(printed.toString(), co().scalar("select sum(sumalichidare)::text from :schema.conturilabanci where idbanca = " +
                                              id(pay.banks[0])));
    char tail[16];
    std::snprintf(tail, sizeof tail, "_%04d_%02d", dm().anulCurent, dm().lunaCurenta);
    EXPECT_EQ(offered.rfind("banca_", 0), 0u) << offered;
    EXPECT_EQ(offered.substr(offered.size() - 8), tail);
    EXPECT_TRUE(std::filesystem::exists(folder / "plata_martie.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder / "rez" / "plata_martie.txt"));
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Salvarea incheiata cu succes!"});
    std::filesystem::remove_all(folder);
}

TEST_F(BankWindows, CardsMenuAndTheModulesMenusCarduri)
{
    int opened = 0;
    TfCarduri::Openers o;
    o.transfer = [&] { ++opened; };
    o.raportari = [&] { ++opened; };
    TfCarduri menu(o);
    rr::test::showInFront(menu);
    screenshot(menu, "TfCarduri");
    EXPECT_EQ(menu.windowTitle(), "Carduri");
    EXPECT_FALSE(menu.button("1")->isEnabled());
    EXPECT_FALSE(menu.button("3")->isEnabled());
    for (const char* hot : {"2", "4", "1", "3"}) {   // hot keys; 1 and 3 have no window here
        QKeyEvent press(QEvent::KeyPress, Qt::Key_0 + (hot[0] - '0'), Qt::NoModifier, hot);
        QApplication::sendEvent(&menu, &press);
    }
    EXPECT_EQ(opened, 2);
    menu.close();

    rr::exchange::TfModule module(dm(), {});
    EXPECT_FALSE(module.button("7")->isEnabled());
    module.setCarduriOpener([&] { ++opened; });
    EXPECT_TRUE(module.button("7")->isEnabled());
    emit module.button("7")->clicked();
    EXPECT_EQ(opened, 3);
}

} // namespace
