#include "contributions/TfViramente.h"

#include "ui_TfViramente.h"

#include "admin/NoteSetup.h"

#include "contributions/AverageStaff.h"
#include "contributions/ContributionsList.h"
#include "contributions/NoteTypeList.h"
#include "contributions/Recapitulation.h"
#include "contributions/CumulationFile.h"
#include "contributions/NoteLines.h"
#include "contributions/Reductions.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"
#include "statements/StatementLayouts.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QListWidget>
#include <QRadioButton>

#include <cctype>
#include <filesystem>

namespace rr::contributions {

using rr::Decimal;

std::optional<Decimal> ParseTypedNumber(const std::string& text)
{
    std::string t;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c))) continue;
        t += c == ',' ? '.' : c;
    }
    if (t.empty()) return std::nullopt;
    for (char c : t)
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+') return std::nullopt;
    return Decimal::parse(t);
}

TfViramente::TfViramente(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfViramente>())
{
    ui_->setupUi(this);
    setObjectName("fViramente");
    auto* group = new QButtonGroup(this);
    QRadioButton* items[] = {ui_->rg0, ui_->rg1, ui_->rg2, ui_->rg3, ui_->rg4};
    for (int i = 0; i < 5; ++i) {
        group->addButton(items[i], i);
        items[i]->installEventFilter(this);
    }
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { ScopeClicked(id); });
    ui_->jclb->installEventFilter(this);

    connect(ui_->j1, &QPushButton::clicked, this, [this] { ShowList(); });
    connect(ui_->JvXPButton7, &QPushButton::clicked, this, [this] { ShowNoteTypeList(); });
    connect(ui_->j4, &QPushButton::clicked, this, [this] { ShowRecapitulation(); });
    connect(ui_->JvXPButton10, &QPushButton::clicked, this, [this] {
        if (openPaymentOrders) once(openPaymentOrders);
    });
    connect(ui_->JvXPButton9, &QPushButton::clicked, this, [this] { ShowRaisedBases(); });
    connect(ui_->JvXPButton6, &QPushButton::clicked, this, [this] { ShowReductions(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { ComputeAverageStaff(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { SaveForCumulation(); });
    connect(ui_->j3, &QPushButton::clicked, this, [this] { ShowNote(); });
    connect(ui_->JvXPButton8, &QPushButton::clicked, this, [this] { ExportNote(); });
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, [this] { SelectWorkPointSections(); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] {
        if (openDeclaration) openDeclaration();
    });
    connect(ui_->nr_mediu, &QLineEdit::editingFinished, this, [this] { storeMonthValue("nr_mediu", *ui_->nr_mediu, storedNrMediu_); });
    connect(ui_->debit_fambp, &QLineEdit::editingFinished, this,
            [this] { storeMonthValue("debit_fambp", *ui_->debit_fambp, storedDebit_); });
    // The budget classification transfer has nothing to do. The monthly declaration and the
    // list by note type are enabled at each showing when the program gave their forms.
    for (QPushButton* later : {ui_->JvXPButton7, ui_->JvXPButton5, ui_->JvXPButton1})
        later->setEnabled(false);
}

TfViramente::~TfViramente() = default;

void TfViramente::once(const std::function<void()>& command)
{
    if (busy_) return;
    busy_ = true;
    struct Free {
        bool& b;
        ~Free() { b = false; }
    } free{busy_};
    try {
        command();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfViramente::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->JvXPButton9->setEnabled(false);
    ui_->JvXPButton1->setEnabled(bool(openDeclaration));
    ui_->JvXPButton7->setEnabled(bool(pickNoteType));
    ui_->JvXPButton10->setEnabled(bool(openPaymentOrders));
    last_.reset();
    const bool visitor = rr::data::IsVisitor(dm_);
    ui_->nr_mediu->setReadOnly(visitor);
    ui_->debit_fambp->setReadOnly(visitor);
    try {
        const rr::data::Result p = dm_.db.execParams(
            "select coalesce(nr_mediu, 0), coalesce(debit_fambp, 0) from " + dm_.prefixSchema +
                "parametri where luna = $1 and anul = $2",
            {dm_.lunaCurenta, dm_.anulCurent});
        auto text = [&](int col) {
            return p.rows() ? Decimal::parse(p.text(0, col)).value_or(Decimal{}).toString() : std::string("0");
        };
        storedNrMediu_ = text(0);
        storedDebit_ = text(1);
        ui_->nr_mediu->setText(QString::fromStdString(storedNrMediu_));
        ui_->debit_fambp->setText(QString::fromStdString(storedDebit_));

        ui_->jclb->clear();
        sections_.clear();
        auto& s = dm_.tSectii;
        if (s.active())
            s.refresh();
        else
            s.open();
        const bool withPoint = s.hasField("id_punctlucru");
        for (s.first(); !s.eof(); s.next()) {
            const int tip = int(s.field("tip").asInteger());
            if (tip == 0) continue;
            auto* item = new QListWidgetItem(QString::fromStdString(s.field("denumire").asString()), ui_->jclb);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
            sections_.push_back({s.field("id").asLargeInt(), tip, withPoint ? s.field("id_punctlucru").asLargeInt() : 0});
        }
        s.first();
        fillChoices();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    if (ui_->jclb->count() > 0) ui_->jclb->setCurrentRow(0);
    ui_->jclb->setFocus(Qt::OtherFocusReason);
}

void TfViramente::fillChoices()
{
    auto fill = [this](QComboBox& box, const std::string& table) {
        const QVariant kept = box.currentData();
        box.clear();
        const rr::data::Result r =
            dm_.db.execParams("select id, coalesce(denumire, '') from " + dm_.prefixSchema + table + " order by denumire, id", {});
        for (int i = 0; i < r.rows(); ++i)
            box.addItem(QString::fromStdString(r.text(i, 1)), QVariant(std::stoll(r.text(i, 0))));
        const int again = box.findData(kept);
        box.setCurrentIndex(again >= 0 ? again : (box.count() ? 0 : -1));
    };
    fill(*ui_->DBLookupComboBox1, "punctelucru");
    fill(*ui_->DBLookupComboBox2, "centre_cost");
}

std::vector<long long> TfViramente::tickedSections() const
{
    std::vector<long long> ids;
    for (int i = 0; i < ui_->jclb->count() && i < int(sections_.size()); ++i)
        if (ui_->jclb->item(i)->checkState() == Qt::Checked) ids.push_back(sections_[std::size_t(i)].id);
    return ids;
}

int TfViramente::scope() const
{
    const QRadioButton* items[] = {ui_->rg0, ui_->rg1, ui_->rg2, ui_->rg3, ui_->rg4};
    for (int i = 0; i < 5; ++i)
        if (items[i]->isChecked()) return i;
    return 0;
}

void TfViramente::ScopeClicked(int item)
{
    ui_->DBLookupComboBox1->setEnabled(item == 3);
    ui_->DBLookupComboBox2->setEnabled(item == 4);
    if (item > 2) return;
    for (int i = 0; i < ui_->jclb->count() && i < int(sections_.size()); ++i) {
        const int tip = sections_[std::size_t(i)].tip;
        const bool on = item == 0 || (item == 1 && tip == 1) || (item == 2 && tip >= 2 && tip <= 4);
        ui_->jclb->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void TfViramente::SelectWorkPointSections()
{
    if (ui_->DBLookupComboBox1->currentIndex() < 0) return;
    const long long point = ui_->DBLookupComboBox1->currentData().toLongLong();
    for (int i = 0; i < ui_->jclb->count() && i < int(sections_.size()); ++i)
        ui_->jclb->item(i)->setCheckState(sections_[std::size_t(i)].workPoint == point ? Qt::Checked : Qt::Unchecked);
}

void TfViramente::storeMonthValue(const char* column, QLineEdit& edit, std::string& stored)
{
    std::optional<Decimal> v = ParseTypedNumber(edit.text().toStdString());
    if (!v) {
        rr::dialogs().information(kNotNumeric);
        v = Decimal{};
        edit.setText("0");
    }
    if (v->toString() == stored || rr::data::IsVisitor(dm_)) return;
    try {
        dm_.db.execParams("update " + dm_.prefixSchema + "parametri set " + column + " = $1 where luna = $2 and anul = $3",
                          {v->toString(), dm_.lunaCurenta, dm_.anulCurent});
        stored = v->toString();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

std::optional<ContributionResult> TfViramente::compute()
{
    // The values typed and not yet left count as stored.
    storeMonthValue("nr_mediu", *ui_->nr_mediu, storedNrMediu_);
    storeMonthValue("debit_fambp", *ui_->debit_fambp, storedDebit_);
    const std::vector<long long> ticked = tickedSections();
    const long long centre =
        scope() == 4 && ui_->DBLookupComboBox2->currentIndex() >= 0 ? ui_->DBLookupComboBox2->currentData().toLongLong() : 0;
    bool at3000 = false;
    if (!ticked.empty()) {
        const MonthRates rates = ReadMonthRates(dm_, dm_.lunaCurenta, dm_.anulCurent);
        if (NeedsHandicapQuestion(rates) && chooseHandicapAt3000)
            at3000 = chooseHandicapAt3000(rates.salminimHandicap.toString());
    }
    ContributionResult r;
    {
        rr::CoveredForm cover(this);
        r = ComputeTransfers(dm_, ticked, centre, at3000);
    }
    if (!r.computed) {
        rr::dialogs().information(r.message.empty() ? kNoWorkingDays : r.message);
        return std::nullopt;
    }
    last_ = r;
    ui_->JvXPButton9->setEnabled(true);
    return r;
}

void TfViramente::ShowList()
{
    once([this] {
        const std::optional<ContributionResult> r = compute();
        if (!r) return;
        if (const auto warning = StaffWarning(r->bases, r->rates)) rr::dialogs().information(*warning);
        ListScope s;
        s.scope = scope();
        if (s.scope == 3) s.scopeName = ui_->DBLookupComboBox1->currentText().toStdString();
        if (s.scope == 4) s.scopeName = ui_->DBLookupComboBox2->currentText().toStdString();
        if (!ShowContributionsList(dm_, *r, s, preview)) rr::dialogs().information(kNoWorkingDays);
    });
}

void TfViramente::ShowNoteTypeList()
{
    once([this] {
        if (!pickNoteType) return;
        const rr::data::Result notes = dm_.db.exec("select count(*) from " + dm_.prefixSchema + "note");
        if (notes.text(0, 0) == "0") return;   // no note type to choose
        const std::optional<NoteType> chosen = pickNoteType();
        if (!chosen) return;
        if (!rr::contributions::ShowNoteTypeList(dm_, chosen->id, chosen->denumire, preview))
            rr::dialogs().information(kNoWorkingDays);
    });
}

void TfViramente::ShowRecapitulation()
{
    once([this] {
        const int s = scope();
        const long long point = ui_->DBLookupComboBox1->currentIndex() < 0 ? -1 : ui_->DBLookupComboBox1->currentData().toLongLong();
        if (const auto refused = rr::contributions::ShowRecapitulation(dm_, tickedSections(), s, point,
                                                                        ui_->DBLookupComboBox1->currentText().toStdString(), preview))
            rr::dialogs().information(*refused);
    });
}

void TfViramente::ShowRaisedBases()
{
    once([this] {
        if (!last_) return;
        if (!ShowRaisedBaseList(dm_, *last_, preview)) rr::dialogs().information(kNoRaisedBase);
    });
}

void TfViramente::ShowReductions()
{
    once([this] {
        if (!rr::contributions::ShowReductions(dm_, tickedSections(), preview)) rr::dialogs().information(kNoWorkingDays);
    });
}

void TfViramente::ComputeAverageStaff()
{
    once([this] {
        // A visitor is refused before anything is counted (the figure would be stored).
        if (rr::data::RefusedToVisitor(dm_)) return;
        const AverageStaff a = CalculateAverageStaff(dm_, tickedSections(), qrCalculNumarMediu(), preview);
        if (!a.computed) return;
        ui_->nr_mediu->setText(QString::fromStdString(a.text));
        storedNrMediu_ = a.average.toString();
    });
}

void TfViramente::SaveForCumulation()
{
    once([this] {
        const std::optional<ContributionResult> r = compute();
        if (!r) return;
        if (const auto warning = StaffWarning(r->bases, r->rates)) rr::dialogs().information(*warning);
        WriteCumulationRecord(extra_, *r, ReadCardSums(dm_, r->sections));
        if (!askFolder) return;
        const std::optional<std::string> folder = askFolder();
        if (!folder) return;
        SaveCumulationFile(extra_, *folder);
    });
}

bool TfViramente::computeNote()
{
    if (rr::data::IsVisitor(dm_)) return ReadMonthRates(dm_, dm_.lunaCurenta, dm_.anulCurent).notedefalcate;
    bool at3000 = false;
    const MonthRates rates = ReadMonthRates(dm_, dm_.lunaCurenta, dm_.anulCurent);
    if (NeedsHandicapQuestion(rates) && chooseHandicapAt3000) at3000 = chooseHandicapAt3000(rates.salminimHandicap.toString());
    rr::CoveredForm cover(this);
    return ComputeNote(dm_, at3000);
}

void TfViramente::ShowNote()
{
    once([this] {
        bool split = computeNote();
        std::vector<NoteRow> rows = ReadNoteRows(dm_, split);
        // A company whose note has no lines yet (a new one) is offered the initialisation.
        if (rows.empty()) {
            if (rr::data::IsVisitor(dm_) || !rr::dialogs().askYesNo(kNoteWithoutLines)) {
                rr::dialogs().information(kNoteWithoutLinesHelp);
                return;
            }
            const rr::admin::NoteInitialisation done = rr::admin::InitialiseNotes(dm_);
            for (const std::string& m : done.messages) rr::dialogs().information(m);
            if (dm_.tNote.active()) dm_.tNote.refresh();
            if (dm_.tObligatii.active()) dm_.tObligatii.refresh();
            split = computeNote();
            rows = ReadNoteRows(dm_, split);
            if (rows.empty()) return;   // the summary said what is missing
        }
        const std::string folder = NoteCarFolder(dm_);
        std::error_code ec;
        if (!folder.empty() && std::filesystem::is_directory(folder, ec)) {
            std::string error;
            if (!SaveNoteFile(folder, kNoteCarName, NoteCarBytes(rows), error))
                rr::dialogs().error(std::string(kNoteCarFailed) + "\n" + error);
        }
        noteReport_.Fill(std::move(rows), rr::statements::CompanyTitleOf(dm_), split, dm_.settings.DataPeListe);
        if (preview) preview(noteReport_);
    });
}

void TfViramente::ExportNote()
{
    once([this] {
        if (!askNoteExport) return;
        const std::optional<NoteExport> e = askNoteExport(NoteCompanyCode(dm_));
        if (!e) return;
        if (!askFolder) return;
        const std::optional<std::string> folder = askFolder();
        if (!folder) return;
        NoteCsvHeader h;
        h.companyCode = e->companyCode;
        h.day = e->day;
        h.month = e->month;
        h.year = e->year;
        h.luna = dm_.lunaCurenta;
        h.split = computeNote();
        std::string error;
        if (!SaveNoteFile(*folder, kNoteCsvName, NoteCsvBytes(ReadNoteRows(dm_, h.split), h), error))
            rr::dialogs().error(kNoteSaveError, "Eroare");
    });
}

bool TfViramente::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ShowList(); return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Asterisk:
        if (!keypad) break;
        for (int i = 0; i < ui_->jclb->count(); ++i) ui_->jclb->item(i)->setCheckState(Qt::Checked);
        return true;
    case Qt::Key_Minus:
        if (!keypad) break;
        for (int i = 0; i < ui_->jclb->count(); ++i) ui_->jclb->item(i)->setCheckState(Qt::Unchecked);
        return true;
    default: break;
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::contributions
