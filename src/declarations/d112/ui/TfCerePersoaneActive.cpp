#include "declarations/d112/ui/TfCerePersoaneActive.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace rr::declarations::d112 {

TfCerePersoaneActive::TfCerePersoaneActive(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fCerePersoaneActive");
    setWindowTitle("Selectati persoana activa");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(450, 643);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    dbg_ = new rr::controls::VeskoGrid(this);
    dbg_->setObjectName("dbg");
    dbg_->setFixedHeight(585);
    QFont verdana("Verdana");
    dbg_->setFont(verdana);
    dbg_->setDataSource(&dm_.sqPersonalActiv, {{"nume", "Nume", 151}, {"prenume", "Prenume", 144}, {"cnp", "CNP", 147}});
    // the three columns overrun the window by a few pixels, the personal code's own text does
    // not: no scroll bar for them
    dbg_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(dbg_);
    auto* buttons = new QHBoxLayout;
    jb1_ = new QPushButton("De acord", this);
    jb1_->setObjectName("jb1");
    jb2_ = new QPushButton("Renunta", this);
    jb2_->setObjectName("jb2");
    for (QPushButton* b : {jb1_, jb2_}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedSize(98, 35);
        b->setAutoDefault(false);
        buttons->addStretch();
        buttons->addWidget(b);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(jb1_, &QPushButton::clicked, this, [this] { jb1Click(); });
    connect(jb2_, &QPushButton::clicked, this, [this] { reject(); });
    connect(dbg_, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: accept(); break;
        case Qt::Key_Escape: reject(); break;
        default: return;
        }
        e->accept();
    });
}

TfCerePersoaneActive::~TfCerePersoaneActive() = default;

void TfCerePersoaneActive::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    FormShow();
}

void TfCerePersoaneActive::FormShow()
{
    auto& q = dm_.qPersonalActiv;
    try {
        if (q.active()) q.close();
        q.paramByName("luna") = dm_.lunaCurenta;
        q.paramByName("anul") = dm_.anulCurent;
        q.open();
        q.first();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    dbg_->setFocus();
}

void TfCerePersoaneActive::jb1Click()
{
    if (dm_.qPersonalActiv.active() && !dm_.qPersonalActiv.isEmpty())
        accept();
    else
        reject();
}

} // namespace rr::declarations::d112
