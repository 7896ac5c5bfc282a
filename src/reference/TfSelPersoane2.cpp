#include "reference/TfSelPersoane2.h"

#include "ui_TfSelPersoane2.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace rr::reference {

TfSelPersoane2::TfSelPersoane2(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfSelPersoane2>())
{
    ui_->setupUi(this);
    setObjectName("fSelPersoane2");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* grid = ui_->persoane;
    grid->setDataSource(&dm.sqPersonal, {{"denumire", "Nume si prenume", 220, Qt::AlignLeft, Qt::AlignCenter},
                                         {"functie", "Functie", 180, Qt::AlignLeft, Qt::AlignCenter},
                                         {"marca", "Marca", 70, Qt::AlignLeft, Qt::AlignCenter}});
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    QFont title = grid->horizontalHeader()->font();
    title.setBold(true);
    grid->horizontalHeader()->setFont(title);
    grid->SetCata(true);   // typing searches the list
    connect(grid, &rr::controls::VeskoGrid::OnKeyDown, this, &TfSelPersoane2::listKey);
    connect(grid, &rr::controls::VeskoGrid::OnDblClick, this, [this] { done(QDialog::Accepted); });
}

TfSelPersoane2::~TfSelPersoane2() = default;

void TfSelPersoane2::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    ui_->persoane->setFocus(Qt::OtherFocusReason);
}

void TfSelPersoane2::listKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: done(QDialog::Rejected); break;
    case Qt::Key_Return:
    case Qt::Key_Enter: done(QDialog::Accepted); break;
    default: return;
    }
    event->accept();
}

} // namespace rr::reference
