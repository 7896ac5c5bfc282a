#include "attendance/TfBazaCm.h"

#include "ui_TfBazaCm.h"

#include "attendance/LeaveBases.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QPushButton>

namespace rr::attendance {

TfBazaCm::TfBazaCm(rr::data::Tdm& dm, QWidget* parent)
    : BaseRowWindow(dm, kCaption, parent), ui_(std::make_unique<Ui::TfBazaCm>())
{
    ui_->setupUi(this);
    setObjectName("fBazaCm");
    setParts(ui_->dbg, ui_->panel);
    showReport = [](rr::preview::Report& r) { return rr::preview::PreviewReport(r); };

    ui_->dataangajarii->SetDataSource(&dm_.sPersonal);
    ui_->dataangajarii->SetDataField("dataangajarii");

    std::vector<std::pair<QString, QString>> months;
    for (int m = 1; m <= 12; ++m) months.emplace_back(QString::fromStdString(dm_.numeLuni[std::size_t(m)]), QString::number(m));
    for (int k = 1; k <= 12; ++k) {
        const QString n = QString::number(k);
        auto* combo = findChild<rr::controls::DbComboBox*>("JvDBComboBox" + n);
        combo->SetDataSource(&dm_.sBazaCm);
        combo->SetDataField("luna" + n);
        combo->SetItems(months);
        watchField(combo);
        for (const char* f : {"anul", "zc", "zl", "bazacm"}) {
            auto* e = findChild<rr::controls::DbEdit*>(QString(f) + n);
            e->SetDataSource(&dm_.sBazaCm);
            e->SetDataField(QString(f) + n);
            watchField(e);
        }
    }
    connect(ui_->j4, &QPushButton::clicked, this, [this] { DeAcord(); });
    connect(ui_->j5, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { PreluareAutomata(); });
    connect(ui_->cotizare, &QPushButton::clicked, this, [this] { ListeazaStagiu(); });
    connect(ui_->JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
    // In front, the record rules keep tBazaCm on the grid's employee.
    new rr::ActiveFormLink(this, "fBazaCm");
}

TfBazaCm::~TfBazaCm() = default;

void TfBazaCm::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    editing_ = false;
    try {
        if (pentruCertificat) {
            ui_->dbg->hide();
            ui_->panel->move(6, 6);
            resize(ui_->panel->width() + 12, height());
            ui_->jvt->setText(QString::fromStdString("Stagiul de cotizare pentru " + dm_.tPersonal.field("nume").asString() +
                                                     " " + dm_.tPersonal.field("prenume").asString()));
            ui_->cotizare->hide();
            locateBase(true);
            EnterEdit();
        } else {
            if (dm_.tPersonal.active()) dm_.tPersonal.first();
            ui_->dbg->show();
            ui_->panel->move(ui_->dbg->geometry().right() + 5, 6);
            resize(731, height());
            ui_->jvt->setText("Stagiul de cotizare");
            ui_->cotizare->show();
            ui_->cotizare->setEnabled(true);
            ui_->panel->setEnabled(false);
            ui_->dbg->setEnabled(true);
            // activation: the person rule puts tBazaCm on the employee (the row made if missing)
            locateBase(true);
            dm_.tPersonalAfterScroll(dm_.tPersonal);
            ui_->dbg->setFocus(Qt::OtherFocusReason);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

QWidget* TfBazaCm::lastField() const { return ui_->bazacm12; }

void TfBazaCm::editStarted()
{
    ui_->cotizare->setEnabled(pentruCertificat);
    // From a certificate, a record without any month (a new installation, a new hire) gets the
    // six months before the working month in its first positions: the clerk types the days and
    // the income of each, as the certificate's base needs them.
    if (pentruCertificat && ProposeBaseMonths()) {
        ui_->jvt->setToolTip("Introduceti zilele de cotizare si venitul (baza) fiecareia din cele 6 luni");
        ui_->zc1->setFocus(Qt::OtherFocusReason);
        return;
    }
    ui_->JvDBComboBox1->setFocus(Qt::OtherFocusReason);
}

bool TfBazaCm::ProposeBaseMonths()
{
    auto& b = dm_.tBazaCm;
    if (!b.active() || !b.isEditing()) return false;
    for (int k = 1; k <= 12; ++k) {
        const auto luna = b.field("luna" + std::to_string(k));
        if (!luna.isNull() && luna.asInteger() != 0) return false;
    }
    int luna = dm_.lunaCurenta, anul = dm_.anulCurent;
    for (int k = 1; k <= 6; ++k) {
        if (--luna == 0) {
            luna = 12;
            --anul;
        }
        b.field("luna" + std::to_string(k)) = rr::data::Value(luna);
        b.field("anul" + std::to_string(k)) = rr::data::Value(anul);
    }
    return true;
}

// From the certificates window the window is only the one employee's record: it closes with it.
void TfBazaCm::editRefused()
{
    if (pentruCertificat) reject();
}

void TfBazaCm::editEnded()
{
    ui_->cotizare->setEnabled(true);
    if (pentruCertificat) accept();
}

void TfBazaCm::PreluareAutomata()
{
    if (!editing_) return;
    try {
        if (rr::dialogs().askYesNo(kSickTakeoverQuestion, "Atentie!")) TakeOverSickBase(dm_, dm_.tBazaCm, currentPerson());
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    try {
        dm_.LocateCurrentParameters();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfBazaCm::ListeazaStagiu()
{
    const long long who = currentPerson();
    if (!who || !showReport) return;
    try {
        PrintContributionRecord(dm_, who, showReport);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::attendance
