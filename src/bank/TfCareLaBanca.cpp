#include "bank/TfCareLaBanca.h"

#include "ui_TfCareLaBanca.h"

#include "bank/BankFiles.h"
#include "bank/BankTransfer.h"
#include "bank/TqrTransferLaBanca.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/TfActualizareBanciForm.h"
#include "ground/Dialogs.h"
#include "shell/ui/MenuForm.h"

#include <QDate>

#include <algorithm>

namespace rr::bank {

namespace {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

std::string textOf(rr::data::Dataset& ds, const char* name)
{
    return ds.active() && !ds.isEmpty() && ds.hasField(name) ? ds.field(name).asString() : std::string();
}

} // namespace

TfCareLaBanca::TfCareLaBanca(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfCareLaBanca>()),
      report_(std::make_unique<TqrTransferLaBanca>(dm, &extra.qTransferaLaBanca))
{
    ui_->setupUi(this);
    setObjectName("fCareLaBanca");
    kinds_ = {ui_->rg1_0, ui_->rg1_1, ui_->rg1_2,  ui_->rg1_3,  ui_->rg1_4,  ui_->rg1_5,  ui_->rg1_6,
              ui_->rg1_7, ui_->rg1_8, ui_->rg1_9, ui_->rg1_10, ui_->rg1_11, ui_->rg1_12, ui_->rg1_13};
    for (int k = 0; k < int(kinds_.size()); ++k)
        if (!TransferKindBuilt(k)) {
            kinds_[size_t(k)]->setEnabled(false);
            kinds_[size_t(k)]->setToolTip(rr::MenuForm::kNotBuilt);
        }
    ui_->dbg->setDataSource(&dm.sBanci, {{"denumire", "Denumire", 260}});
    ui_->pb->setVisible(false);
    for (QPushButton* b : {ui_->but, ui_->b2, ui_->j4}) b->setAutoDefault(false);
    connect(ui_->but, &QPushButton::clicked, this, &TfCareLaBanca::butClick);
    connect(ui_->b2, &QPushButton::clicked, this, &TfCareLaBanca::b2Click);
    connect(ui_->j4, &QPushButton::clicked, this, &QDialog::reject);
}

TfCareLaBanca::~TfCareLaBanca() = default;

void TfCareLaBanca::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    setKind(0);
    kinds_[0]->setFocus(Qt::OtherFocusReason);
    // "Data alimentarii": the pay day of the working month's pay.
    {
        const std::string zi = textOf(dm_.tMonitor, "ziualichidarii");
        auto& m = dm_.tMonitor;
        const bool inMonth = !(m.active() && !m.isEmpty() && m.hasField("lichidareainluna") &&
                               !m.field("lichidareainluna").isNull() && !m.field("lichidareainluna").asBoolean());
        const rr::data::Date d = PayDay(dm_.lunaCurenta, dm_.anulCurent, zi.empty() ? 15 : std::stoi(zi), inMonth);
        const QDate payDay(d.year, d.month, d.day);
        ui_->data->setDate(payDay.isValid() ? payDay : QDate::currentDate());
    }
    try {
        auto& banks = dm_.tBanci;
        if (banks.active())
            banks.refresh();
        else
            banks.open();
        banks.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    Busy = false;
}

int TfCareLaBanca::kind() const
{
    for (size_t k = 0; k < kinds_.size(); ++k)
        if (kinds_[k]->isChecked()) return int(k);
    return 0;
}

void TfCareLaBanca::setKind(int kind) { kinds_.at(size_t(kind))->setChecked(true); }

void TfCareLaBanca::BuildBankTransferQuery()
{
    auto& banks = dm_.tBanci;
    const long long bank = banks.active() && !banks.isEmpty() ? banks.field("id").asLargeInt() : 0;
    PaymentDetails = rr::bank::BuildBankTransferQuery(dm_, extra_, kind(), bank, ui_->comision->isChecked());
}

void TfCareLaBanca::butClick()
{
    if (Busy) return;
    Busy = true;
    auto& rows = extra_.qTransferaLaBanca;
    try {
        BuildBankTransferQuery();
        rows.open();
        auto& banks = dm_.tBanci;
        const std::string tip = textOf(banks, "tip_raportare");
        report_->Prepare(kind(), tip.empty() ? 0 : std::stoi(tip), ui_->comision->isChecked(), textOf(banks, "denumire"),
                         textOf(banks, "cont_banca"));
        if (preview) preview(*report_);
        rows.close();
    } catch (const std::exception& e) {
        rows.close();
        rr::dialogs().error(e.what());
        return;   // Busy stays set until the window is shown again
    }
    Busy = false;
}

BankFileInput TfCareLaBanca::fileInput()
{
    BankFileInput in;
    auto& banks = dm_.tBanci;
    const std::string tip = textOf(banks, "tip_raportare");
    in.tipRaportare = tip.empty() ? 0 : std::stoi(tip);
    in.contBanca = textOf(banks, "cont_banca");
    in.codois = textOf(banks, "codois");
    in.comision = rr::Decimal::parse(textOf(banks, "comision")).value_or(rr::Decimal());
    in.comisionSuportat = ui_->comision->isChecked();
    in.numefirma = textOf(dm_.tMonitor, "numefirma");
    in.cui = textOf(dm_.tMonitor, "cui");
    const std::string zi = textOf(dm_.tMonitor, "ziualichidarii");
    in.ziualichidarii = zi.empty() ? 0 : std::stoi(zi);
    in.luna = dm_.lunaCurenta;
    in.anul = dm_.anulCurent;
    in.numeLuni.assign(dm_.numeLuni.begin(), dm_.numeLuni.end());
    in.ulbo = dm_.ulbo;
    const QDate d = ui_->data->date();
    in.dataAlimentarii = rr::data::Date{d.year(), d.month(), d.day()};
    in.ordinPlata = ui_->Edit1->text().toStdString();
    in.templatesFolder = templatesFolder;
    if (!shortDateFormat.empty()) in.shortDateFormat = shortDateFormat;
    return in;
}

std::string TfCareLaBanca::bankRowProblem(const BankFileInput& in)
{
    std::string label;
    for (const auto& [caption, value] : rr::reference::TfActualizareBanciForm::Layouts(dm_))
        if (value.toInt() == in.tipRaportare) label = caption.toStdString();
    return BankRowProblem(textOf(dm_.tBanci, "denumire"), in.tipRaportare, label, in.contBanca, in.ulbo);
}

bool TfCareLaBanca::collectorFromCompany(const BankFileInput& in)
{
    if (!IsTextLayout(in.tipRaportare, in.ulbo).value_or(false) || !WritesCollectorAccount(in.tipRaportare, in.ulbo) ||
        !trimmed(in.contBanca).empty())
        return false;
    auto& banks = dm_.tBanci;
    if (!banks.active() || banks.isEmpty()) return false;
    const long long id = banks.field("id").asLargeInt();
    try {
        std::vector<std::string> company, persons;
        for (const char* field : {"c1", "c2", "c3"}) company.push_back(textOf(dm_.tMonitor, field));
        const rr::data::Result r = dm_.db.execParams("select coalesce(simbol, '') from " + dm_.prefixSchema +
                                                         "conturilabanci where idbanca = $1 and luna = $2 and anul = $3",
                                                     {rr::data::Value(id), rr::data::Value(dm_.lunaCurenta), rr::data::Value(dm_.anulCurent)});
        for (int i = 0; i < r.rows(); ++i) persons.push_back(r.text(i, 0));
        const std::optional<std::string> account = CompanyAccountAtBank(company, persons);
        if (!account || !rr::dialogs().askYesNo(CollectorFromCompanyQuestion(textOf(banks, "denumire"), *account))) return false;
        dm_.db.execParams("update " + dm_.prefixSchema + "banci set cont_banca = $1 where id = $2",
                          {rr::data::Value(*account), rr::data::Value(id)});
        banks.refresh();
        banks.locate("id", {rr::data::Value(id)});
        return true;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return false;
    }
}

void TfCareLaBanca::b2Click()
{
    BankFileInput in = fileInput();
    // An empty collecting account that the company data give: proposed in one question.
    if (collectorFromCompany(in)) in = fileInput();
    // A bank whose row does not let its file be written: the clerk is told which field of
    // "Banci" to set, the banks editor opens on the bank, and the save goes on once it is set.
    if (std::string problem = bankRowProblem(in); !problem.empty()) {
        rr::dialogs().warning(problem);
        if (!openBanks) return;
        auto& banks = dm_.tBanci;
        const long long id = banks.active() && !banks.isEmpty() ? banks.field("id").asLargeInt() : 0;
        try {
            openBanks();
            if (banks.active()) banks.refresh();
            else banks.open();
            if (id) banks.locate("id", {rr::data::Value(id)});
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
        in = fileInput();
        if (!bankRowProblem(in).empty()) return;
    }
    const std::string defaultName = DefaultBankFileName(in);
    const auto typed = askName ? askName(defaultName) : std::nullopt;
    if (!typed) return;
    in.name = *typed != defaultName ? trimmed(*typed) : defaultName;
    if (!IsTextLayout(in.tipRaportare, in.ulbo)) return;
    const auto folder = askFolder ? askFolder() : std::nullopt;
    if (!folder) return;
    in.folder = *folder;
    try {
        BuildBankTransferQuery();
        in.paymentDetails = PaymentDetails;
        auto& rows = extra_.qTransferaLaBanca;
        rows.open();
        in.rows = ReadTransferRows(rows);
        rows.close();
        in.total = ReadTransferTotal(dm_).value_or(rr::Decimal());
        in.ibanCecDbf = dm_.Setting("ibanCecDbf");
    } catch (const std::exception&) {
        extra_.qTransferaLaBanca.close();
        rr::dialogs().error(in.tipRaportare == 24 || in.tipRaportare == 25
                                ? "Atentie!!!\n\rSalvarea nu poate fi efectuata!"
                                : "Salvarea nu poate fi efectuata!");
        return;
    }
    if (in.rows.empty()) {
        rr::dialogs().information(NothingToPayMessage(textOf(dm_.tBanci, "denumire"), in.paymentDetails));
        return;
    }
    // The files carry each person's account: those that are no IBAN are named before writing.
    if (const auto bad = RowsWithoutIban(in.rows); !bad.empty() && !rr::dialogs().askYesNo(RowsWithoutIbanQuestion(bad)))
        return;
    BankFileResult result;
    try {
        BankFileQuestions questions;
        questions.choose = choose;
        result = WriteBankFile(in, questions);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    if (!result.message.empty()) rr::dialogs().information(result.message);
    if (!result.laterFailure.empty()) rr::dialogs().error(result.laterFailure);
}

} // namespace rr::bank
