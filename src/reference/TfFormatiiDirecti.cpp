#include "reference/TfFormatiiDirecti.h"

#include "ui_TfFormatiiDirecti.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/Organizare.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>

namespace rr::reference {

TfFormatiiDirecti::TfFormatiiDirecti(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfFormatiiDirecti>())
{
    ui_->setupUi(this);
    setObjectName("fFormatiiDirecti");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->DBGrid1->setDataSource(&dm.sqManevra, {{"denumire", "Denumire", 240}});
    ui_->DBGrid2->setDataSource(&dm.sqManera2, {{"denumire", "Denumire", 240}});
    for (auto* g : {ui_->DBGrid1, ui_->DBGrid2}) g->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
}

TfFormatiiDirecti::~TfFormatiiDirecti() = default;

void TfFormatiiDirecti::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    ui_->DBGrid1->setFocus(Qt::OtherFocusReason);
}

void TfFormatiiDirecti::JvXPButton1Click()
{
    auto& left = dm_.qManevra;
    if (!left.active() || left.isEmpty()) return;   // no direct team to link
    const long long direct = left.field("id").asLargeInt();
    BaseDialog::Guard([&] {
        if (!AddDirectLink(OrgScope::of(dm_), LinkMode == 0 ? OrgLevel::Team : OrgLevel::Compartment, OwnerId, direct)) {
            rr::dialogs().information(kTeamAlreadyLinked);
            return;
        }
        dm_.qManevra2.close();
        dm_.qManevra2.open();
    });
}

void TfFormatiiDirecti::JvXPButton2Click()
{
    auto& right = dm_.qManevra2;
    if (!right.active() || right.isEmpty()) return;
    const long long link = right.field("idff").asLargeInt();
    BaseDialog::Guard([&] {
        RemoveDirectLink(OrgScope::of(dm_), LinkMode == 0 ? OrgLevel::Team : OrgLevel::Compartment, link);
        right.close();
        right.open();
    });
}

} // namespace rr::reference
