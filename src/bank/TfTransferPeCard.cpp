#include "bank/TfTransferPeCard.h"

#include "ui_TfTransferPeCard.h"

#include "bank/CardFill.h"
#include "bank/TfCeTransferaAlteSume.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/ShowForm.h"

#include <QAction>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <array>

namespace rr::bank {

namespace {

// The amount columns of an account row: the seven of this window, then the seven of "alte sume".
constexpr std::array<const char*, 7> kAmounts = {"sumalichidare", "sumaavans", "sumaprima", "sumaprima_neimpozabila",
                                                 "sumasal13", "sumastimulent", "avansco"};
constexpr std::array<const char*, 7> kOtherAmounts = {"suma_pl", "suma_master", "suma_cercetare", "suma_modul",
                                                      "suma_cursuri", "suma_cumul", "suma_venituri"};

// The typed amounts of the row in edit as exact decimals ("12,5" is 12.5); an empty box stays
// empty. Throws with the user's message on a box that holds no number.
void NormaliseAmounts(rr::data::Dataset& row)
{
    for (const auto* names : {&kAmounts, &kOtherAmounts})
        for (const char* name : *names) {
            auto field = row.field(name);
            const auto text = field.text();
            if (!text) continue;
            std::string typed = *text;
            for (char& c : typed)
                if (c == ',') c = '.';
            const auto amount = rr::Decimal::parse(typed);
            if (!amount) throw std::runtime_error("Suma introdusa nu este un numar: " + *text);
            if (typed != *text) field = rr::data::Value(*amount);
        }
}

} // namespace

void SetAmountInput(QLineEdit& edit)
{
    static const QRegularExpression amount(QStringLiteral("\\d{0,13}([.,]\\d{0,4})?"));
    edit.setValidator(new QRegularExpressionValidator(amount, &edit));
}

TfTransferPeCard::TfTransferPeCard(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfTransferPeCard>())
{
    ui_->setupUi(this);
    setObjectName("fTransferPeCard");
    link_ = new ActiveFormLink(this, "fTransferPeCard");
    ui_->dbg->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 170}, {"prenume", "Prenume", 170}, {"cnp", "CNP", 130}});
    ui_->dbg->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui_->conturi->setDataSource(&dm_.sPersoaneConturi, {{"denumire", "Banca", 130}, {"simbol", "Cont", 150}});
    ui_->conturi->setSelectionBehavior(QAbstractItemView::SelectRows);
    rr::controls::DbEdit* edits[] = {ui_->DBEdit1, ui_->DBEdit2, ui_->DBEdit3, ui_->DBEdit4,
                                     ui_->DBEdit5, ui_->DBEdit6, ui_->DBEdit7};
    for (std::size_t i = 0; i < kAmounts.size(); ++i) {
        edits[i]->SetDataSource(&dm_.sConturiLaBanci);
        edits[i]->SetDataField(kAmounts[i]);
        SetAmountInput(*edits[i]);
        edits[i]->installEventFilter(this);
    }
    for (QPushButton* b : {ui_->alte, ui_->j1, ui_->j2}) {
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    ui_->dbg->installEventFilter(this);
    ui_->conturi->installEventFilter(this);
    connect(ui_->conturi, &rr::controls::VeskoGrid::OnEnter, this, [this] {
        if (!dm_.qPersoaneConturi.active() || dm_.qPersoaneConturi.isEmpty()) ui_->SumePanel->setVisible(false);
    });

    auto* action1 = new QAction(this);
    action1->setObjectName("Action1");
    action1->setShortcut(Qt::Key_F12);
    addAction(action1);
    connect(action1, &QAction::triggered, this, [this] {
        if (ui_->j1->isEnabled() && ui_->j1->isVisible()) save();
    });
    connect(ui_->j1, &QPushButton::clicked, this, &TfTransferPeCard::save);
    connect(ui_->j2, &QPushButton::clicked, this, &TfTransferPeCard::cancelEdit);
    connect(ui_->alte, &QPushButton::clicked, this, [this] {
        if (fAlteSume) ShowFormModal(*fAlteSume);
        ui_->alte->setFocus(Qt::OtherFocusReason);
    });
}

TfTransferPeCard::~TfTransferPeCard() = default;

bool TfTransferPeCard::Editing() const { return dm_.tConturiLaBanci.isEditing(); }

void TfTransferPeCard::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (Editing()) dm_.tConturiLaBanci.cancel();
        if (!dm_.tConturiLaBanci.active()) dm_.tConturiLaBanci.open();
        if (dm_.tPersonal.active()) dm_.tPersonal.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    personMode();
}

void TfTransferPeCard::changeEvent(QEvent* event)
{
    BaseDialog::changeEvent(event);
    // Back from another window: the person's accounts are read again (never under an edit).
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !Editing()) refreshAccounts();
}

void TfTransferPeCard::done(int result)
{
    if (Editing()) dm_.tConturiLaBanci.cancel();
    dm_.tSalarizare.setFiltered(false);
    dm_.tSalarizare.setFilter("");
    BaseDialog::done(result);
}

void TfTransferPeCard::refreshAccounts()
{
    try {
        if (dm_.tPersonal.active()) dm_.tPersonalAfterScroll(dm_.tPersonal);
        if (dm_.qPersoaneConturi.active()) dm_.qPersoaneConturiAfterScroll(dm_.qPersoaneConturi);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfTransferPeCard::setEditing(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{ui_->DBEdit1, ui_->DBEdit2, ui_->DBEdit3, ui_->DBEdit4,
                                                      ui_->DBEdit5, ui_->DBEdit6, ui_->DBEdit7, ui_->alte, ui_->j1,
                                                      ui_->j2})
        w->setEnabled(on);
    ui_->SumePanel->setEnabled(on);
}

void TfTransferPeCard::personMode()
{
    accountMode_ = false;
    setEditing(false);
    ui_->panel->setEnabled(false);
    ui_->SumePanel->setVisible(false);
    ui_->dbg->setEnabled(true);
    setWindowTitle(kCaption);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfTransferPeCard::accountMode()
{
    refreshAccounts();
    accountMode_ = true;
    setEditing(false);
    ui_->panel->setEnabled(true);
    ui_->dbg->setEnabled(false);
    ui_->SumePanel->setVisible(dm_.qPersoaneConturi.active() && !dm_.qPersoaneConturi.isEmpty());
    auto& p = dm_.tPersonal;
    setWindowTitle(QString::fromStdString(kAccountCaption + p.field("nume").asString() + " " +
                                          p.field("prenume").asString()));
    ui_->conturi->setFocus(Qt::OtherFocusReason);
}

void TfTransferPeCard::startEdit()
{
    auto& accounts = dm_.qPersoaneConturi;
    if (!accounts.active() || accounts.isEmpty()) return;
    if (!MayWriteCards(dm_)) {
        rr::dialogs().information(kCardNoRights);
        return;
    }
    auto& row = dm_.tConturiLaBanci;
    try {
        // The row edited is the one the accounts grid shows, read again when it came after the
        // table was read (an account added meanwhile).
        const rr::data::Value id = accounts.field("id").value();
        if (!row.locate("id", {id})) {
            row.refresh();
            if (!row.locate("id", {id})) return;
        }
        row.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    ui_->SumePanel->setVisible(true);
    setEditing(true);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    ui_->DBEdit1->selectAll();
}

void TfTransferPeCard::save()
{
    auto& row = dm_.tConturiLaBanci;
    if (!row.isEditing()) return;
    if (!MayWriteCards(dm_)) {
        rr::dialogs().information(kCardNoRights);
        return;
    }
    try {
        NormaliseAmounts(row);
        rr::data::Transaction tx(dm_.db);
        row.post();
        try {
            tx.commit();
        } catch (...) {
            // The row is as the server keeps it: read again.
            row.refresh();
            throw;
        }
    } catch (const std::exception& e) {
        // A row changed by someone else was read again and its edit given up; otherwise the
        // row stays in edit.
        if (!row.isEditing()) {
            setEditing(false);
            ui_->conturi->setFocus(Qt::OtherFocusReason);
        } else {
            rr::dialogs().error(e.what());
        }
        return;
    }
    setEditing(false);
    ui_->conturi->setFocus(Qt::OtherFocusReason);
}

void TfTransferPeCard::cancelEdit()
{
    if (Editing()) dm_.tConturiLaBanci.cancel();
    setEditing(false);
    ui_->conturi->setFocus(Qt::OtherFocusReason);
}

bool TfTransferPeCard::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
    if (watched == ui_->dbg) {
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (enter) {
            if (dm_.tPersonal.active() && !dm_.tPersonal.isEmpty()) accountMode();
            return true;
        }
        return BaseDialog::eventFilter(watched, event);
    }
    if (watched == ui_->conturi) {
        if (k == Qt::Key_Escape) {
            personMode();
            return true;
        }
        if (enter) {
            startEdit();
            return true;
        }
        return BaseDialog::eventFilter(watched, event);
    }
    // The amount boxes, "alte sume" and "De acord"; Esc on "Anuleaza" too. F12 saves here
    // also when the window is not the active one (back from "alte sume").
    if (k == Qt::Key_F12) {
        if (ui_->j1->isEnabled() && ui_->j1->isVisible()) save();
        return true;
    }
    if (k == Qt::Key_Escape) {
        cancelEdit();
        return true;
    }
    if (enter) {
        if (watched == ui_->j2) cancelEdit();
        else focusNextChild();
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfTransferPeCard::keyPressEvent(QKeyEvent* event)
{
    // Esc belongs to the grids and the boxes: the window closes only from the person grid.
    if (event->key() == Qt::Key_Escape && accountMode_) return;
    BaseDialog::keyPressEvent(event);
}

void ModifyCardAmounts(rr::data::Tdm& dm, const std::function<std::optional<long long>()>& pickSection,
                       const std::function<void()>& showWindow)
{
    struct Unfilter {
        rr::data::Dataset& persons;
        ~Unfilter()
        {
            try {
                persons.setFiltered(false);
                persons.setFilter("");
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
        }
    } unfilter{dm.tPersonal};
    const auto section = pickSection ? pickSection() : std::nullopt;
    if (!section) return;
    dm.tPersonal.setFilter("idsectie = '" + std::to_string(*section) + "'");
    dm.tPersonal.setFiltered(true);
    if (showWindow) showWindow();
}

} // namespace rr::bank
