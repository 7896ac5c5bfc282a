#include "personnel/TfPersoanaRetineri.h"

#include "ui_TfPersoanaRetineri.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/DetailRows.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::personnel {

TfPersoanaRetineri::TfPersoanaRetineri(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfPersoanaRetineri>())
{
    setObjectName("fPersoanaRetineri");
    ui_->setupUi(this);
    new rr::ActiveFormLink(this, "fPersoanaRetineri");
    ui_->dbg->setDataSource(&dm.sqSalarizare, {{"marca", "Marca", 60}, {"nume", "Nume", 120}, {"prenume", "Prenume", 120}});
    ui_->dbgRetineri->setDataSource(&dm.sqPersoaneRetineri, {{"denumire", "Retinere", 170},
                                                             {"procent", "Procent", 60, Qt::AlignRight},
                                                             {"suma", "Suma", 70, Qt::AlignRight},
                                                             {"sumaramasa", "Suma totala:", 80, Qt::AlignRight},
                                                             {"sumaesalonataluna", "Esalonat pe luna", 90, Qt::AlignRight}});
    ui_->DBLookupComboBox1->SetDataSource(&dm.sPersoaneRetineri);
    ui_->DBLookupComboBox1->SetDataField("idretinere");
    ui_->DBLookupComboBox1->SetListField("denumire");
    ui_->DBLookupComboBox1->SetKeyField("id");
    ui_->DBLookupComboBox1->SetListSource(&dm.sRetineri);
    struct Bound {
        rr::controls::DbEdit* edit;
        const char* field;
    };
    for (const Bound& b : {Bound{ui_->DBEdit1, "procent"}, Bound{ui_->DBEdit2, "suma"}, Bound{ui_->DBEdit3, "sumaramasa"},
                           Bound{ui_->DBEdit4, "sumaesalonataluna"}}) {
        b.edit->SetDataSource(&dm.sPersoaneRetineri);
        b.edit->SetDataField(b.field);
    }
    rows_ = new DetailRows(dm, dm.tPersoaneRetineri, dm.qPersoaneRetineri, ui_->panelRetineri,
                           {ui_->btnAdauga, ui_->btnModifica, ui_->btnSterge, ui_->btnSalveaza, ui_->btnRenunta},
                           ui_->DBLookupComboBox1, this);
    rows_->havePerson = [this] { return currentPerson() != 0; };
    rows_->fillNew = [this] {
        auto& t = dm_.tPersoaneRetineri;
        t.field("idpers") = currentPerson();
        t.field("luna") = dm_.lunaCurenta;
        t.field("anul") = dm_.anulCurent;
        for (const char* f : {"procent", "suma", "sumaramasa", "sumaesalonataluna"}) t.field(f) = 0;
    };
    rows_->beforePost = [this] {
        if (dm_.tPersoaneRetineri.field("idretinere").isNull()) {
            rr::dialogs().information("Selectati retinerea !");
            ui_->DBLookupComboBox1->setFocus(Qt::OtherFocusReason);
            throw rr::data::Abort();
        }
    };
    rows_->reopenList = [this] {
        auto& q = dm_.qPersoaneRetineri;
        if (q.active()) q.refresh();
    };
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return;
        e->accept();
        rows_->change();
        ui_->dbg->setEnabled(!rows_->pending());
    });
    connect(ui_->btnInapoi, &QPushButton::clicked, this, &TfPersoanaRetineri::reject);
    // Moving to another pay line while a row is pending is not offered.
    connect(ui_->btnAdauga, &QPushButton::clicked, this, [this] { ui_->dbg->setEnabled(!rows_->pending()); });
    connect(ui_->btnModifica, &QPushButton::clicked, this, [this] { ui_->dbg->setEnabled(!rows_->pending()); });
    connect(ui_->btnSalveaza, &QPushButton::clicked, this, [this] { ui_->dbg->setEnabled(!rows_->pending()); });
    connect(ui_->btnRenunta, &QPushButton::clicked, this, [this] { ui_->dbg->setEnabled(true); });
}

TfPersoanaRetineri::~TfPersoanaRetineri() = default;

long long TfPersoanaRetineri::currentPerson() const
{
    auto& q = dm_.qSalarizare;
    if (!q.active() || q.isEmpty()) return 0;
    return q.field("idpers").asLargeInt();
}

void TfPersoanaRetineri::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (!dm_.tRetineri.active()) dm_.tRetineri.open();
        else dm_.tRetineri.refresh();
        if (!dm_.tPersoaneRetineri.active()) dm_.tPersoaneRetineri.open();
        else dm_.tPersoaneRetineri.refresh();
        // The deductions of the current pay line (the list stays where the opener put it).
        dm_.qSalarizareAfterScroll(dm_.qSalarizare);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setEnabled(true);
    ui_->dbg->setFocus(Qt::OtherFocusReason);
    rows_->updateButtons();
}

void TfPersoanaRetineri::reject()
{
    if (rows_->pending()) {
        rows_->cancel();
        ui_->dbg->setEnabled(true);
        return;
    }
    BaseDialog::reject();
}

void TfPersoanaRetineri::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && w && ui_->panelRetineri->isAncestorOf(w)) {
        event->accept();
        if (w == ui_->DBEdit4) {
            rows_->save();
            ui_->dbg->setEnabled(!rows_->pending());
        } else {
            focusNextChild();
        }
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::personnel
