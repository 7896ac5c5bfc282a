#include "payschemes/TfTichete.h"

#include "ui_TfTichete.h"

#include "controls/VeskoGrid.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "payschemes/TicketSeries.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QPalette>

#include <stdexcept>

namespace rr::payschemes {

using rr::data::Value;

namespace {

// The colours of the right panel: grey while browsing, light yellow while editing.
const QColor kBrowseColour(0xD1, 0xD1, 0xD1);
const QColor kEditColour(0xE0, 0xE0, 0xC2);

inline constexpr const char* kNoPayLine = "Salariatul nu are linie de salarizare in luna de lucru !";

bool isEnter(int k) { return k == Qt::Key_Return || k == Qt::Key_Enter; }

} // namespace

TfTichete::TfTichete(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfTichete>())
{
    ui_->setupUi(this);
    setObjectName("fTichete");
    ui_->dbg->setDataSource(&dm.sPersonal, {{"nume", "Nume", 150}, {"prenume", "Prenume", 150}});
    ui_->dbg->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->dbgSerii->setDataSource(&dm.sqTichete, {{"serie", "Serie", 200}});
    ui_->dbgSerii->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui_->start->setInputMask("9999999999");
    ui_->DBEdit5->setReadOnly(true);
    bindFigures(false);

    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, &TfTichete::listKey);
    connect(ui_->dbgSerii, &rr::controls::VeskoGrid::OnKeyDown, this, &TfTichete::seriesKey);
    connect(ui_->dbgSerii, &rr::controls::VeskoGrid::OnDblClick, this, [this] {
        if (dm_.qTichete.active() && !dm_.qTichete.isEmpty() && !editareSerie_) Modifica();
    });
    connect(ui_->bGenereaza, &QPushButton::clicked, this, &TfTichete::Genereaza);
    connect(ui_->bAdauga, &QPushButton::clicked, this, &TfTichete::Adauga);
    connect(ui_->bModifica, &QPushButton::clicked, this, &TfTichete::Modifica);
    connect(ui_->bSterge, &QPushButton::clicked, this, &TfTichete::Sterge);
    connect(ui_->bDeAcord, &QPushButton::clicked, this, &TfTichete::DeAcord);
    connect(ui_->bAnuleaza, &QPushButton::clicked, this, &TfTichete::Anuleaza);
    connect(ui_->bCompleteaza, &QPushButton::clicked, this, &TfTichete::Completeaza);
    // Leaving "Tichete retinute" shows the lei value of what was typed.
    connect(ui_->DBEdit3, &QLineEdit::editingFinished, this, [this] {
        const auto d = rr::Decimal::parse(ui_->DBEdit3->text().trimmed().toStdString());
        showLei(d ? d->raw() / rr::Decimal::kOne : 0);
    });
    for (QWidget* w : {static_cast<QWidget*>(ui_->DBEdit1), static_cast<QWidget*>(ui_->DBEdit2),
                       static_cast<QWidget*>(ui_->DBEdit3), static_cast<QWidget*>(ui_->DBEdit4),
                       static_cast<QWidget*>(ui_->start), static_cast<QWidget*>(ui_->bGenereaza)})
        w->installEventFilter(this);

    new rr::ActiveFormLink(this, "fTichete", [this](const std::string& member, const std::vector<Value>& args) -> Value {
        if (member == "LoadTicketSeries") LoadTicketSeries(args.empty() ? Value() : args[0]);
        return {};
    });
}

TfTichete::~TfTichete() = default;

void TfTichete::bindFigures(bool bound)
{
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "numartichete"}, {ui_->DBEdit2, "nrtichete_avans"}, {ui_->DBEdit3, "tichete_retinute"},
        {ui_->DBEdit4, "suma_tichete_compensate"}, {ui_->DBEdit5, "suma_compensare_n"}};
    for (auto [e, f] : edits) {
        e->SetDataSource(bound ? &dm_.sSalarizare : nullptr);
        e->SetDataField(f);
        if (!bound) e->clear();
    }
}

long long TfTichete::figure(const char* column) const
{
    auto& s = dm_.tSalarizare;
    if (!payLine_ || !s.active() || s.isEmpty()) return 0;
    return s.field(column).asDecimal().raw() / rr::Decimal::kOne;
}

void TfTichete::showLei(long long retinute)
{
    ui_->lblEchivalent->setText(QString("Echivalent lei = %1").arg(TicketsInLei(retinute, TicketValue(dm_))));
}

QString TfTichete::leiText() const { return ui_->lblEchivalent->text(); }

void TfTichete::LoadTicketSeries(const Value& payLineId)
{
    auto& s = dm_.tSalarizare;
    auto& q = dm_.qTichete;
    q.close();
    payLine_.reset();
    if (!payLineId.isNull() && s.active()) {
        const long long id = rr::data::valueAsInteger(payLineId);
        const bool there = !s.isEmpty() && !s.field("id").isNull() && s.field("id").asLargeInt() == id;
        if (there || (!s.isEditing() && s.locate("id", {id}))) payLine_ = id;
    }
    bindFigures(bool(payLine_));
    if (!payLine_) {
        ui_->lblEchivalent->setText("Echivalent lei = 0");
        return;
    }
    showLei(figure("tichete_retinute"));
    q.paramByName("id") = *payLine_;
    q.paramByName("tip") = figure("numartichete") < 1 ? 1 : 0;
    q.open();
}

void TfTichete::SetEditMode(bool editing)
{
    editing_ = editing;
    ui_->panelStanga->setEnabled(!editing);
    ui_->panel->setEnabled(editing);
    QPalette pal = ui_->panel->palette();
    pal.setColor(QPalette::Window, editing ? kEditColour : kBrowseColour);
    ui_->panel->setPalette(pal);
    for (QWidget* b : {static_cast<QWidget*>(ui_->bGenereaza), static_cast<QWidget*>(ui_->bAdauga),
                       static_cast<QWidget*>(ui_->bModifica), static_cast<QWidget*>(ui_->bSterge),
                       static_cast<QWidget*>(ui_->bDeAcord), static_cast<QWidget*>(ui_->bAnuleaza)})
        b->setVisible(editing);
    ui_->bCompleteaza->setEnabled(!editing);
    if (editing) {
        ui_->start->clear();
        auto& p = dm_.tPersonal;
        const std::string who = p.active() && !p.isEmpty() ? p.field("nume").asString() + " " + p.field("prenume").asString()
                                                           : std::string();
        setWindowTitle(QString::fromStdString("Tichete de masa pentru : " + who));
        ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    } else {
        editareSerie_ = false;
        setWindowTitle("Tichete de masa");
        ui_->dbg->setFocus(Qt::OtherFocusReason);
    }
}

void TfTichete::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    auto& p = dm_.tPersonal;
    if (!dm_.tSalarizare.active()) dm_.tSalarizare.open();
    if (p.active()) p.first();
    // The first employee's pay line of the working month, never another's.
    Value line;
    if (p.active() && !p.isEmpty() && !p.field("id").isNull()) {
        const Value who = p.field("id").asLargeInt();
        auto& s = dm_.tSalarizare;
        auto find = [&] { return s.locate("idpers;luna;anul", {who, dm_.lunaCurenta, dm_.anulCurent}); };
        if (find() || (s.refresh(), find())) line = s.field("id").asLargeInt();
    }
    LoadTicketSeries(line);
    SetEditMode(false);
}

void TfTichete::done(int result)
{
    if (dm_.qTichete.isEditing()) dm_.qTichete.cancel();
    if (dm_.tSalarizare.isEditing()) dm_.tSalarizare.cancel();
    editing_ = editareSerie_ = false;
    dm_.qTichete.close();
    if (dm_.tSalarizare.active()) dm_.tSalarizare.refresh();
    BaseDialog::done(result);
}

void TfTichete::reportError(const std::exception& e) { rr::dialogs().error(e.what()); }

void TfTichete::Edit()
{
    if (editing_) return;
    if (!payLine_) {
        rr::dialogs().warning(kNoPayLine);
        return;
    }
    if (RefuseVisitor(dm_)) return;
    dm_.tSalarizare.edit();
    SetEditMode(true);
}

void TfTichete::Genereaza()
{
    if (!editing_ || !payLine_ || RefuseVisitor(dm_)) return;
    try {
        GenerateFromStart(dm_, *payLine_, figure("numartichete"), figure("nrtichete_avans"),
                          ui_->start->text().toStdString());
    } catch (const std::exception& e) {
        reportError(e);
        return;
    }
    ui_->start->clear();
    LoadTicketSeries(*payLine_);
    ui_->bDeAcord->setFocus(Qt::OtherFocusReason);
}

void TfTichete::Adauga()
{
    if (!editing_ || !payLine_ || editareSerie_ || RefuseVisitor(dm_)) return;
    auto& q = dm_.qTichete;
    const long long n = figure("numartichete");
    if (n < q.recordCount()) {
        rr::dialogs().warning("Ati introdus deja " + std::to_string(n) + " tichete!");
        return;
    }
    q.append();
    q.field("idsalarizare") = *payLine_;
    q.field("de_avans") = n < 1;
    ui_->start->clear();
    ui_->start->setFocus(Qt::OtherFocusReason);
    editareSerie_ = true;
    ui_->bAdauga->hide();
}

void TfTichete::Modifica()
{
    auto& q = dm_.qTichete;
    if (!editing_ || editareSerie_ || !q.active() || q.isEmpty() || RefuseVisitor(dm_)) return;
    q.edit();
    ui_->start->setText(QString::fromStdString(q.field("serie").asString()));
    ui_->start->setFocus(Qt::OtherFocusReason);
    editareSerie_ = true;
    ui_->bModifica->hide();
}

void TfTichete::Sterge()
{
    auto& q = dm_.qTichete;
    if (!editing_ || editareSerie_ || !q.active() || q.isEmpty() || RefuseVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) return;
    try {
        q.remove();
    } catch (const std::exception& e) {
        reportError(e);
    }
}

void TfTichete::DeAcord()
{
    if (!editing_ || RefuseVisitor(dm_)) return;
    auto& s = dm_.tSalarizare;
    auto& q = dm_.qTichete;
    try {
        // The pay line and the series typed are saved together.
        rr::data::Transaction tx(dm_.db);
        if (s.isEditing()) s.post();
        if (editareSerie_ && q.isEditing()) {
            q.field("serie") = ui_->start->text().trimmed().toStdString();
            q.post();
        }
        tx.commit();
    } catch (const std::exception& e) {
        reportError(e);
        if (q.isEditing()) q.cancel();
        if (s.isEditing()) s.cancel();
        s.refresh();
    }
    SetEditMode(false);
    LoadTicketSeries(payLine_ ? Value(*payLine_) : Value());
}

void TfTichete::Anuleaza()
{
    if (!editing_) return;
    auto& q = dm_.qTichete;
    if (editareSerie_ && q.isEditing()) q.cancel();
    // The counts typed stay: the pay line keeps them.
    auto& s = dm_.tSalarizare;
    if (s.isEditing()) {
        try {
            s.post();
        } catch (const std::exception& e) {
            reportError(e);
            if (s.isEditing()) s.cancel();
        }
    }
    SetEditMode(false);
    LoadTicketSeries(payLine_ ? Value(*payLine_) : Value());
}

void TfTichete::Completeaza()
{
    if (editing_ || RefuseVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Se completeaza automat conform orelor lucrate", "ATENTIE!")) return;
    long long section = sectionId;
    if (!section && dm_.tSectii.active() && !dm_.tSectii.isEmpty()) section = dm_.tSectii.field("id").asLargeInt();
    try {
        FillTicketCounts(dm_, section);
    } catch (const std::exception& e) {
        reportError(e);
        return;
    }
    dm_.tSalarizare.refresh();
    if (dm_.qSalarizare.active()) dm_.qSalarizare.refresh();
    auto& p = dm_.tPersonal;
    if (p.active()) p.first();
    Value line;
    if (p.active() && !p.isEmpty() && dm_.tSalarizare.locate("idpers;luna;anul", {p.field("id").asLargeInt(), dm_.lunaCurenta, dm_.anulCurent}))
        line = dm_.tSalarizare.field("id").asLargeInt();
    LoadTicketSeries(line);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

void TfTichete::listKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) done(QDialog::Rejected);
    else if (isEnter(event->key())) Edit();
    else return;
    event->accept();
}

void TfTichete::seriesKey(QKeyEvent* event)
{
    auto& q = dm_.qTichete;
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
    } else if (isEnter(event->key())) {
        if (editareSerie_) DeAcord();
        else if (q.active() && !q.isEmpty()) Modifica();
    } else {
        return;
    }
    event->accept();
}

bool TfTichete::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (isEnter(k->key()) && (watched == ui_->DBEdit1 || watched == ui_->start || watched == ui_->bGenereaza)) {
            ui_->start->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (k->key() == Qt::Key_Escape && (watched == ui_->DBEdit2 || watched == ui_->DBEdit3 || watched == ui_->DBEdit4)) {
            Anuleaza();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfTichete::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F12) {
        if (ui_->bDeAcord->isVisible()) DeAcord();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        if (editing_) Anuleaza();
        else done(QDialog::Rejected);
        event->accept();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::payschemes
