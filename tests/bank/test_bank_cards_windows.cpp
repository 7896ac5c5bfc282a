// The windows of the bank cards, offscreen over the shared pay company: the card fill dialog,
// the bank report window with its borderou and its save, the cards menu and the modules menu's
// "Carduri".

#include "bank/BankFiles.h"
#include "bank/BankTransfer.h"
#include "bank/TfCareLaBanca.h"
#include "bank/TfCarduri.h"
#include "bank/TfCeTransfera.h"
#include "bank/TqrTransferLaBanca.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "exchange/TfModule.h"
#include "personnel/TfContBancar.h"
#include "support/WindowTesting.h"

#include "ui_TfCareLaBanca.h"
#include "ui_TfCeTransfera.h"
#include "ui_TfContBancar.h"

#include "ground/Define.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>

// The window's user: a payroll clerk's own login role.
[[maybe_unused]] static const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::PayrollClerk);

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
        EXPECT_TRUE(ui->sal13->isEnabled());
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
    // It ends with what it did: the section's persons with an account and what their cards
    // got, and those left to be paid in cash (four persons in the section).
    {
        const std::string inSection = "idpers in (select id from :schema.personal where idsectie = " + id(pay.sections[0]) + ")";
        const long long withAccount = std::stoll(co().scalar("select count(distinct idpers) from :schema.conturilabanci where " +
                                                             inSection));
        const std::string total = co().scalar("select sum(coalesce(sumalichidare, 0) + coalesce(avansco, 0))::bigint::text "
                                              "from :schema.conturilabanci where " + inSection);
        std::string expected = "Transferul pe card s-a incheiat: " + std::to_string(withAccount) +
                               " persoane cu cont la banca, total " + total + " lei.";
        if (4 - withAccount == 1)
            expected += "\n1 persoana nu are cont la banca in luna de lucru: plata ei ramane in numerar (contul se adauga din "
                        "fisa persoanei).";
        else if (4 - withAccount > 1)
            expected += "\n" + std::to_string(4 - withAccount) +
                        " persoane nu au cont la banca in luna de lucru: plata lor ramane in numerar (contul se adauga din "
                        "fisa persoanei).";
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{expected});
        dialogs.clear();
    }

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
    const auto folder = std::filesystem::temp_directory_path() / ("bkc-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string offered;
    form.askName = [&](const std::string& name) -> std::optional<std::string> {
        offered = name;
        return std::string("  plata martie ");
    };
    form.askFolder = [&]() -> std::optional<std::string> { return folder.string(); };
    auto* ui = form.ui();
    dialogs.answer({true});   // the accounts have no symbol: saved all the same
    runModal(form, [&] {
        for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
            EXPECT_TRUE(form.findChild<QWidget*>("rg1_" + QString::number(k))->isEnabled()) << k;
        EXPECT_TRUE(ui->rg1_0->isChecked());
        EXPECT_EQ(ui->data->date(), QDate(dm().anulCurent, dm().lunaCurenta,
                                          std::stoi(dm().tMonitor.field("ziualichidarii").asString())))
            << "the pay day of the month, paid in the month";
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
    ASSERT_EQ(dialogs.texts().size(), 2u);
    EXPECT_EQ(dialogs.texts()[0].rfind("Contul urmatoarelor persoane nu este un cont IBAN valid:\n", 0), 0u);
    EXPECT_EQ(dialogs.texts()[1], "Salvarea incheiata cu succes!");
    std::filesystem::remove_all(folder);
}

// A Romanian IBAN of the bank code and the sixteen characters, with the check digits that fit.
std::string Iban(const std::string& bank, const std::string& rest)
{
    for (int cd = 2; cd < 99; ++cd) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02d", cd);
        const std::string iban = "RO" + std::string(digits) + bank + rest;
        if (rr::CheckIban(iban)) return iban;
    }
    return {};
}

std::string FileText(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// A dBASE file as python3-dbfread reads it: the header's date, the field names and the records.
QJsonObject ReadDbf(const std::filesystem::path& file)
{
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c",
             "import dbfread,sys,json\n"
             "t=dbfread.DBF(sys.argv[1])\n"
             "rows=[{k:('%.2f'%v if isinstance(v,float) else ('' if v is None else str(v))) for k,v in r.items()} for r in t]\n"
             "sys.stdout.write(json.dumps({'date':t.date.isoformat(),'rows':rows}))\n",
             QString::fromStdString(file.string())});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Every layout saved through the window's "Salvare", the files read back: the accounts and
// amounts of the transfer, the company's CEC payer account, the user's short date, the day of
// the save in every dBASE header, layout 4's total record; the accounts that are no IBAN are
// named before any file is written.
TEST_F(BankWindows, EveryLayoutSavedFromTheWindowCarriesItsSettings)
{
    namespace fs = std::filesystem;
    const std::string bank = id(pay.banks[0]);
    co().exec("update :schema.conturilabanci set sumalichidare = 1000 + idpers + 0.4 where idbanca = " + bank);
    const auto people = co().scalar("select string_agg(idpers::text, ',' order by idpers) from :schema.conturilabanci "
                                    "where idbanca = " + bank);
    std::vector<long long> ids;
    for (std::stringstream in(people); in.good();) {
        std::string v;
        std::getline(in, v, ',');
        ids.push_back(std::stoll(v));
    }
    ASSERT_GE(ids.size(), 2u);
    std::map<long long, std::string> accounts;
    for (size_t i = 0; i < ids.size(); ++i) {
        char rest[17];
        std::snprintf(rest, sizeof rest, "%016lld", ids[i]);
        accounts[ids[i]] = i == 0 ? "Card salariu" : Iban("BACX", rest);
        co().exec("update :schema.conturilabanci set simbol = '" + accounts[ids[i]] + "' where idpers = " + id(ids[i]));
    }
    const std::string payer = Iban("CECE", "0000000000000001");
    co().exec("insert into :schema.alteconfigurari (nume, valoare) values ('ibanCecDbf', '" + payer + "')");
    co().exec("update :schema.banci set cont_banca = 'RO11COLECTOR', codois = '123' where id = " + bank);
    const std::string firstName =
        co().scalar("select nume || ' ' || prenume from :schema.personal where id = " + id(ids[0]));

    auto& extra = co().modules().extra_dm();
    TfCareLaBanca form(dm(), extra);
    form.templatesFolder = (fs::path(RIRADUR_BINARY_DIR) / "dist" / "data").string();
    form.shortDateFormat = "dd.MM.yyyy";
    const fs::path folder = fs::temp_directory_path() / ("bkc-layouts-" + std::to_string(::getpid()));
    form.askName = [](const std::string&) -> std::optional<std::string> { return std::string("plata"); };
    form.askFolder = [&]() -> std::optional<std::string> { return folder.string(); };
    form.choose = [](const std::string&, const std::vector<std::string>&) -> std::optional<int> { return 0; };
    const bool ulbo = dm().ulbo;
    const QDate today = QDate::currentDate();
    const int day = std::stoi(dm().tMonitor.field("ziualichidarii").asString());
    const std::string payday = QDate(dm().anulCurent, dm().lunaCurenta, day).toString("dd.MM.yyyy").toStdString();
    const long long whole = std::stoll(co().scalar(
        "select sum(round(sumalichidare))::bigint::text from :schema.conturilabanci where idbanca = " + bank));

    struct Case {
        int tip;
        bool ulbo;
    };
    std::vector<Case> cases;
    for (int tip = 1; tip <= 25; ++tip)
        if (tip != 9) cases.push_back({tip, false});
    for (int tip : {2, 4, 6, 10, 11}) cases.push_back({tip, true});
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.tip) + (c.ulbo ? " ulbo" : ""));
        fs::remove_all(folder);
        fs::create_directories(folder);
        co().exec("update :schema.banci set tip_raportare = " + std::to_string(c.tip) + " where id = " + bank);
        dm().ulbo = c.ulbo;
        dialogs.clear();
        dialogs.answer({true});
        runModal(form, [&] {
            ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
            form.ui()->b2->click();
            form.ui()->j4->click();
        });
        ASSERT_GE(dialogs.texts().size(), 2u) << ::testing::PrintToString(dialogs.texts());
        EXPECT_NE(dialogs.texts()[0].find(firstName + ": Card salariu"), std::string::npos) << dialogs.texts()[0];
        for (size_t i = 1; i < ids.size(); ++i)
            EXPECT_EQ(dialogs.texts()[0].find(accounts[ids[i]]), std::string::npos) << "a valid IBAN is not listed";
        EXPECT_TRUE(dialogs.texts()[1] == "Salvarea incheiata cu succes!" ||
                    dialogs.texts()[1] == "Salvarea s-a incheiat cu succes!")
            << dialogs.texts()[1];

        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_regular_file()) files.push_back(e.path());
        ASSERT_FALSE(files.empty());
        std::string all;
        for (const auto& f : files) {
            if (f.extension() == ".dbf") {
                const QJsonObject d = ReadDbf(f);
                EXPECT_EQ(d["date"].toString(), today.toString(Qt::ISODate)) << "the header's date";
                std::string records;
                long long sum = 0;
                const QJsonArray rows = d["rows"].toArray();
                for (const auto& r : rows) {
                    const QJsonObject o = r.toObject();
                    for (const auto& k : o.keys()) records += o[k].toString().toStdString() + "|";
                    if (c.tip == 2) {
                        EXPECT_EQ(o["CONTIBAN"].toString().toStdString(), payer);
                    }
                    if (c.tip == 7) {
                        EXPECT_EQ(o["DATALICHID"].toString().toStdString(), payday);
                    }
                    if (c.tip == 4 && !c.ulbo && o["CONTAP"].toString() != "000000000000")
                        sum += std::llround(o["SUMA"].toString().toDouble());
                }
                if (c.tip == 4 && !c.ulbo) {
                    ASSERT_EQ(rows.size(), qsizetype(ids.size() + 1));
                    EXPECT_EQ(sum, whole);
                    EXPECT_EQ(std::llround(rows[0].toObject()["SUMA"].toString().toDouble()), sum) << "the total record";
                } else {
                    EXPECT_EQ(rows.size(), qsizetype(ids.size()));
                }
                all += records;
            } else {
                all += FileText(f);
            }
        }
        // Every person's account is in the files.
        for (const auto& [person, account] : accounts)
            EXPECT_NE(all.find(account), std::string::npos) << account;
        if (c.tip == 14) {
            EXPECT_NE(all.find(dm().tMonitor.field("cui").asString() + "\" \"RO11COLECTOR\" \"" + payday),
                                   std::string::npos)
                             << all.substr(0, 200);
        }
        if (c.tip == 7) {
            EXPECT_NE(all.find(payday), std::string::npos);
        }
    }
    dm().ulbo = ulbo;

    // "No" to the list of accounts that are no IBAN writes nothing.
    fs::remove_all(folder);
    fs::create_directories(folder);
    co().exec("update :schema.banci set tip_raportare = 1 where id = " + bank);
    dialogs.clear();
    dialogs.answer({false});
    runModal(form, [&] {
        ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
        form.ui()->b2->click();
        form.ui()->j4->click();
    });
    EXPECT_EQ(dialogs.texts().size(), 1u);
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// An IBAN typed in the account window in its printed form (groups of four, small letters) is
// stored in its electronic form, and the bank file carries it so, without a blank.
TEST_F(BankWindows, AnAccountTypedWithBlanksIsStoredAndSentWithout)
{
    namespace fs = std::filesystem;
    const std::string bank = id(pay.banks[0]);
    co().exec("update :schema.conturilabanci set sumalichidare = 1000 + idpers where idbanca = " + bank);
    // every account a valid IBAN, so that the save asks nothing about them
    const auto people = co().scalar("select string_agg(idpers::text, ',' order by idpers) from :schema.conturilabanci "
                                    "where idbanca = " + bank);
    std::vector<long long> ids;
    for (std::stringstream in(people); in.good();) {
        std::string v;
        std::getline(in, v, ',');
        ids.push_back(std::stoll(v));
    }
    ASSERT_GE(ids.size(), 1u);
    for (long long who : ids) {
        char rest[17];
        std::snprintf(rest, sizeof rest, "%016lld", who);
        co().exec("update :schema.conturilabanci set simbol = '" + Iban("BACX", rest) + "' where idpers = " + id(who));
    }
    const long long person = ids[0];
    const std::string iban = Iban("BRDE", "0000000000004242");
    ASSERT_FALSE(iban.empty());
    std::string typed;   // "ro.. brde 0000 ..."
    for (size_t i = 0; i < iban.size(); ++i) {
        if (i && i % 4 == 0) typed += ' ';
        typed += char(std::tolower(static_cast<unsigned char>(iban[i])));
    }
    typed = " " + typed + " ";

    rr::personnel::TfContBancar accounts(dm());
    accounts.SetPerson(person);
    runModal(accounts, [&] {
        ASSERT_EQ(dm().tConturiLaBanci.recordCount(), 1);
        accounts.nav().PressButton(rr::reference::TNav::Modifica);
        auto* edit = accounts.ui()->DBEdit1;
        edit->setFocus();
        edit->selectAll();
        rr::test::type(QString::fromStdString(typed));
        accounts.nav().ClickPost();
        EXPECT_EQ(dm().tConturiLaBanci.state(), rr::data::DatasetState::Browse);
        accounts.reject();
    });
    EXPECT_TRUE(dialogs.texts().empty()) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(co().scalar("select simbol from :schema.conturilabanci where idpers = $1 and idbanca = $2",
                          {person, pay.banks[0]}),
              iban);

    // the text layout of tab-separated columns, its bytes read back
    co().exec("update :schema.banci set tip_raportare = 1, cont_banca = 'RO11COLECTOR' where id = " + bank);
    auto& extra = co().modules().extra_dm();
    TfCareLaBanca form(dm(), extra);
    form.templatesFolder = (fs::path(RIRADUR_BINARY_DIR) / "dist" / "data").string();
    const fs::path folder = fs::temp_directory_path() / ("bkc-blanks-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    form.askName = [](const std::string&) -> std::optional<std::string> { return std::string("plata"); };
    form.askFolder = [&]() -> std::optional<std::string> { return folder.string(); };
    form.choose = [](const std::string&, const std::vector<std::string>&) -> std::optional<int> { return 0; };
    dialogs.clear();
    runModal(form, [&] {
        ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
        form.ui()->b2->click();
        form.ui()->j4->click();
    });
    std::string bytes;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) bytes += FileText(e.path());
    fs::remove_all(folder);
    ASSERT_FALSE(bytes.empty()) << ::testing::PrintToString(dialogs.texts());
    // the person's account as stored, between the payer's account and the amount
    EXPECT_NE(bytes.find("\t" + iban + "\t" + std::to_string(1000 + person) + "\t"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("brde"), std::string::npos);
    EXPECT_EQ(bytes.find(iban.substr(0, 4) + " "), std::string::npos);
}

// "Salvare" for a bank whose row does not let its file be written: the clerk is told which
// field of "Banci" to set, the banks editor opens, and the save goes on once the editor left the
// row right; the layout without a file (9) and a transfer that pays nobody say so. Nothing is
// written silently and nothing ends without a word.
TEST_F(BankWindows, ASaveThatCannotWriteSaysWhatToSetAndOpensTheBanks)
{
    namespace fs = std::filesystem;
    const std::string bank = id(pay.banks[0]);
    co().exec("update :schema.conturilabanci set sumalichidare = 1000 + idpers where idbanca = " + bank);
    const auto people = co().scalar("select string_agg(idpers::text, ',' order by idpers) from :schema.conturilabanci "
                                    "where idbanca = " + bank);
    for (std::stringstream in(people); in.good();) {
        std::string v;
        std::getline(in, v, ',');
        char rest[17];
        std::snprintf(rest, sizeof rest, "%016lld", std::stoll(v));
        co().exec("update :schema.conturilabanci set simbol = '" + Iban("BACX", rest) + "' where idpers = " + v);
    }
    const std::string name = co().scalar("select denumire from :schema.banci where id = " + bank);
    const std::string collector = Iban("INGB", "0000000000000099");
    auto& extra = co().modules().extra_dm();
    TfCareLaBanca form(dm(), extra);
    const fs::path folder = fs::temp_directory_path() / ("bkc-unset-" + std::to_string(::getpid()));
    int namesAsked = 0;
    form.askName = [&](const std::string&) -> std::optional<std::string> {
        ++namesAsked;
        return std::string("plata");
    };
    form.askFolder = [&]() -> std::optional<std::string> { return folder.string(); };

    struct Case {
        const char* what;
        std::string row;          // the bank's row before "Salvare"
        std::string editorSets;   // what the clerk sets in the banks editor ("" : nothing)
        std::string told;         // a piece of the first message
        bool saved;
    };
    const std::vector<Case> cases = {
        {"no layout, set in the editor", "tip_raportare = null, cont_banca = '" + collector + "'", "tip_raportare = 1",
         "nu are ales formatul fisierului de plata: nu s-a salvat nimic.\nAlegeti in \"Banci\", la \"Tip raportare la banca\"",
         true},
        {"no layout, left unset", "tip_raportare = 0, cont_banca = '" + collector + "'", "", "\"Tip raportare la banca\"", false},
        {"a layout past the list", "tip_raportare = 30, cont_banca = '" + collector + "'", "", "\"Tip raportare la banca\"", false},
        {"Romexterra", "tip_raportare = 9, cont_banca = '" + collector + "'", "",
         "are formatul \"Romexterra\", pentru care programul nu scrie fisier de plata", false},
        {"no collecting account, typed in the editor", "tip_raportare = 8, cont_banca = null",
         "cont_banca = '" + collector + "'",
         "nu are completat \"Iban colector\" (contul firmei din care se platesc sumele), pe care formatul \"Unicredit\" il "
         "scrie in fisier",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder);
        fs::create_directories(folder);
        co().exec("update :schema.banci set " + c.row + " where id = " + bank);
        int editorOpened = 0;
        form.openBanks = [&] {
            ++editorOpened;
            if (!c.editorSets.empty()) co().exec("update :schema.banci set " + c.editorSets + " where id = " + bank);
        };
        dialogs.clear();
        namesAsked = 0;
        runModal(form, [&] {
            ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
            form.ui()->b2->click();
            form.ui()->j4->click();
        });
        ASSERT_FALSE(dialogs.texts().empty());
        EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Warning);
        EXPECT_EQ(dialogs.texts()[0].rfind("Banca \"" + name + "\"", 0), 0u) << dialogs.texts()[0];
        EXPECT_NE(dialogs.texts()[0].find(c.told), std::string::npos) << dialogs.texts()[0];
        EXPECT_EQ(editorOpened, 1);
        EXPECT_EQ(namesAsked, c.saved ? 1 : 0) << "the name is asked only for a file that can be written";
        if (c.saved) {
            EXPECT_EQ(dialogs.texts().back(), "Salvarea incheiata cu succes!");
            const std::string bytes = FileText(folder / "plata.txt");
            EXPECT_NE(bytes.find(collector), std::string::npos) << "the payer's account the editor gave";
        } else {
            EXPECT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
            EXPECT_TRUE(fs::is_empty(folder));
        }
    }

    // A kind of sum that pays nobody at the bank: told, no file.
    fs::remove_all(folder);
    fs::create_directories(folder);
    co().exec("update :schema.banci set tip_raportare = 1, cont_banca = '" + collector + "' where id = " + bank);
    co().exec("update :schema.conturilabanci set sumalichidare = 0, sumaavans = 0 where idbanca = " + bank);
    form.openBanks = [] { ADD_FAILURE() << "the editor is not needed"; };
    dialogs.clear();
    runModal(form, [&] {
        ASSERT_TRUE(dm().tBanci.locate("id", {pay.banks[0]}));
        form.setKind(1);   // "Suma avans"
        form.ui()->b2->click();
        form.ui()->j4->click();
    });
    ASSERT_EQ(dialogs.texts().size(), 1u) << ::testing::PrintToString(dialogs.texts());
    EXPECT_EQ(dialogs.texts()[0], "Nicio persoana nu are de primit prin banca \"" + name + "\" (Plata avans) in luna de lucru: "
                                  "nu s-a salvat niciun fisier.\nVerificati conturile persoanelor la aceasta banca si suma aleasa.");
    EXPECT_TRUE(fs::is_empty(folder));
    fs::remove_all(folder);
}

// "Data alimentarii" proposes the pay day of the working month's pay: day ziualichidarii of the
// month itself, or of the next one when pay is made after the month; a day past the month's end
// is its last day.
TEST_F(BankWindows, ThePaymentDateIsThePayDayOfTheMonthsPay)
{
    const long long company = std::stoll(dm().idFirma);
    auto& extra = co().modules().extra_dm();
    TfCareLaBanca form(dm(), extra);
    struct Case {
        int day;
        bool inMonth;
        int month, year;   // the month of the working month's pay, by hand below
        int expectedDay;
    };
    const int m = dm().lunaCurenta, y = dm().anulCurent;
    const int nm = m == 12 ? 1 : m + 1, ny = m == 12 ? y + 1 : y;
    const std::vector<Case> cases = {
        {15, true, m, y, 15},
        {10, false, nm, ny, 10},
        {31, true, m, y, QDate(y, m, 1).daysInMonth()},
        {31, false, nm, ny, QDate(ny, nm, 1).daysInMonth()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.day) + (c.inMonth ? " in the month" : " the month after"));
        co().setupDb().execParams("update public.scheme_salarii set ziualichidarii = $1, lichidareainluna = $2 where id = $3",
                                   {c.day, c.inMonth, company});
        dm().tMonitor.refresh();
        ASSERT_TRUE(dm().tMonitor.locate("id", {company}));
        runModal(form, [&] {
            EXPECT_EQ(form.ui()->data->date(), QDate(c.year, c.month, c.expectedDay));
            form.ui()->j4->click();
        });
    }
    co().setupDb().execParams("update public.scheme_salarii set ziualichidarii = 15, lichidareainluna = true where id = $1",
                               {company});
    dm().tMonitor.refresh();
    dm().tMonitor.locate("id", {company});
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

// The company's account that stands for a bank's empty collecting account: the one of the bank
// code all the persons' accounts at the bank carry.
TEST(CollectorFromCompany, TheCompanyAccountOfTheBanksCode)
{
    using rr::bank::CompanyAccountAtBank;
    struct Case {
        const char* what;
        std::vector<std::string> company, persons;
        std::optional<std::string> chosen;
    };
    const std::vector<Case> cases = {
        {"the second account", {"RO49RNCB0000000000000001", " RO03INGB0000999988887777 ", ""},
         {"RO15INGB0000123456780001", "ro85 ingb 0000 1234 5678 0002"}, "RO03INGB0000999988887777"},
        {"no person at the bank", {"RO03INGB0000999988887777"}, {}, std::nullopt},
        {"persons of two codes", {"RO03INGB0000999988887777"}, {"RO15INGB0000123456780001", "RO49RNCB0000000000000001"},
         std::nullopt},
        {"a person's account that is no IBAN", {"RO03INGB0000999988887777"}, {"RO15INGB0000123456780001", "CARD"}, std::nullopt},
        {"no company account at the bank", {"RO49RNCB0000000000000001", ""}, {"RO15INGB0000123456780001"}, std::nullopt},
        {"no company account", {"", "", ""}, {"RO15INGB0000123456780001"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(CompanyAccountAtBank(c.company, c.persons), c.chosen) << c.what;
    EXPECT_EQ(rr::bank::IbanBankCode("ro15 ingb 0000"), "INGB");
    EXPECT_EQ(rr::bank::IbanBankCode("RO15ING"), "");
}
