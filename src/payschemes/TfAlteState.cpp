#include "payschemes/TfAlteState.h"

#include "ui_TfAlteState.h"

#include "data/Tdm.h"

#include <QKeyEvent>

namespace rr::payschemes {

TfAlteState::TfAlteState(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfAlteState>())
{
    ui_->setupUi(this);
    setObjectName("fAlteState");
    ui_->r1->setChecked(true);
    // Collapsed, the bar hides its items.
    auto expand = [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(ui_->plataCuOra), static_cast<QWidget*>(ui_->cumul), static_cast<QWidget*>(ui_->idd)})
            w->setVisible(on);
    };
    connect(ui_->actiuni, &QGroupBox::toggled, this, expand);
    expand(false);
    connect(ui_->plataCuOra, &QPushButton::clicked, this, [this] { chooseKind(WorkKind::HourlyPay); });
    connect(ui_->cumul, &QPushButton::clicked, this, [this] { chooseKind(WorkKind::Cumulated); });
    connect(ui_->idd, &QPushButton::clicked, this, [this] { chooseKind(WorkKind::DistanceLearning); });
    for (QWidget* w : {static_cast<QWidget*>(ui_->r1), static_cast<QWidget*>(ui_->r2), static_cast<QWidget*>(ui_->r3),
                       static_cast<QWidget*>(ui_->actiuni)})
        w->installEventFilter(this);
}

TfAlteState::~TfAlteState() = default;

void TfAlteState::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->actiuni->setChecked(true);
    CumulChosen = false;
    ui_->r1->setFocus(Qt::OtherFocusReason);
}

bool TfAlteState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return true;
    }
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        if (watched == ui_->actiuni) ui_->actiuni->setChecked(!ui_->actiuni->isChecked());
        else {
            ui_->actiuni->setChecked(true);
            ui_->plataCuOra->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfAlteState::chooseKind(WorkKind kind)
{
    const std::string month = dm_.numeLuni.at(std::size_t(dm_.lunaCurenta));
    Listing listing = ui_->r1->isChecked() ? Listing::Statements
                      : ui_->r2->isChecked() ? Listing::GeneralSummary
                                             : Listing::WorkPointSummary;
    std::optional<long long> point;
    std::string pointName;
    if (listing == Listing::WorkPointSummary) {
        const auto picked = pickWorkPoint ? pickWorkPoint() : std::nullopt;
        if (!picked) {
            done(QDialog::Rejected);
            return;
        }
        point = picked->first;
        pointName = picked->second;
    }
    choice_ = MakeChoice(listing, kind, month, dm_.anulCurent, point, pointName);
    CumulChosen = choice_.CumulChosen;
    done(QDialog::Accepted);
}

} // namespace rr::payschemes
