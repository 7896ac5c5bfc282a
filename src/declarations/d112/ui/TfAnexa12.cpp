#include "declarations/d112/ui/TfAnexa12.h"

#include "ui_TfAnexa12.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "declarations/d112annexes/EmployerPages.h"
#include "declarations/d112annexes/InsuredPages.h"
#include "preview/ui/PreviewForms.h"
#include "reference/TfCereSalariat.h"

#include <QKeyEvent>
#include <QStyle>

namespace rr::declarations::d112 {

TfAnexa12::TfAnexa12(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfAnexa12>()),
      qPagina4_(std::make_unique<d112annexes::TqPagina4>(&extra.tAsigurata)),
      qPagina4_2017_(std::make_unique<d112annexes::TqPagina4_2017>(&extra.tAsigurata)),
      qPagina7_(std::make_unique<d112annexes::TqPagina7>(&extra.tAsiguratc)),
      qPagina7_2017_(std::make_unique<d112annexes::TqPagina7_2017>(&extra.tAsiguratc))
{
    ui_->setupUi(this);
    setObjectName("fAnexa12");
    setFixedSize(313, 334);
    QFont big("Times New Roman");
    big.setPixelSize(13);
    big.setBold(true);
    for (QPushButton* b : {ui_->JvXPButton1, ui_->JvXPButton2, ui_->JvXPButton3}) {
        b->setFont(big);
        b->installEventFilter(this);
    }
    ui_->j2->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(ui_->j2, &QPushButton::clicked, this, [this] { j2Click(); });
}

TfAnexa12::~TfAnexa12() = default;

bool TfAnexa12::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfAnexa12::showPage(rr::preview::Report& page)
{
    Guard([&] {
        if (preview)
            preview(page);
        else
            rr::preview::PreviewReport(page);
    });
}

void TfAnexa12::JvXPButton1Click()
{
    const int year = dm_.anulCurent, month = dm_.lunaCurenta;
    rr::preview::Report* page = nullptr;
    if (d112annexes::Layout2018(year)) {
        // Row 8 of the 2018 page is the social insurance base: A_13, which the declaration writes
        // for every person (A_20 is no longer written from October 2017; A_11, the health base,
        // is row 9 already).
        page = qPagina4_.get();
        d112annexes::BindSectionAValue(*page, "a_13");
    } else {
        page = qPagina4_2017_.get();
        d112annexes::BindSectionAValue(*page, year * 100 + month >= 201710 ? "a_11" : "a_20");
    }
    d112annexes::SetSectionAPeriod(*page, month, year);
    showPage(*page);
}

void TfAnexa12::JvXPButton2Click()
{
    rr::reference::TfCereSalariat* chooser = personChooser;
    if (!chooser) {
        if (!ownChooser_) ownChooser_ = new rr::reference::TfCereSalariat(dm_, &extra_, this);
        chooser = ownChooser_;
    }
    chooser->DeclarationMode = true;
    if (!sectionBPages_) sectionBPages_ = d112annexes::SectionBPagesFor(dm_);
    chooser->sectionBPages = sectionBPages_;
    chooser->exec();
}

void TfAnexa12::JvXPButton3Click()
{
    if (d112annexes::Layout2018(dm_.anulCurent))
        showPage(*qPagina7_);
    else
        showPage(*qPagina7_2017_);
}

void TfAnexa12::j2Click() { reject(); }

} // namespace rr::declarations::d112
