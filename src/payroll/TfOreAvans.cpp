#include "payroll/TfOreAvans.h"

#include "ui_TfOreAvans.h"

#include "payroll/Advance.h"
#include "payroll/PayRunRules.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QRegularExpression>

namespace rr::payroll {

namespace {

constexpr const char* kBadValue = "Valoare erontata !";

bool wholeNumber(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^[+-]?\\d+$"));
    return re.match(text.trimmed()).hasMatch();
}

} // namespace

TfOreAvans::TfOreAvans(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfOreAvans>())
{
    ui_->setupUi(this);
    setObjectName("fOreAvans");
    setFixedHeight(106);
    for (QLineEdit* e : {ui_->Edit1, ui_->Edit2, ui_->Edit3}) e->installEventFilter(this);
}

TfOreAvans::~TfOreAvans() = default;

rr::Decimal TfOreAvans::hours() const { return rr::Decimal::fromInt(ui_->Edit1->text().trimmed().toLongLong()); }
long long TfOreAvans::tickets() const { return ui_->Edit2->text().trimmed().toLongLong(); }

void TfOreAvans::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->Edit1->setText(QStringLiteral("0"));
    ui_->Edit2->setText(QStringLiteral("0"));
    ui_->Edit3->setText(QString::fromStdString(AppIniValue(dm_, "ProcAvans", "40")));
    ui_->Edit1->setFocus(Qt::OtherFocusReason);
    ui_->Edit1->selectAll();
}

bool TfOreAvans::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (k != Qt::Key_Return && k != Qt::Key_Enter) return BaseDialog::eventFilter(watched, event);
    if (watched == ui_->Edit1 || watched == ui_->Edit2) {
        auto* edit = static_cast<QLineEdit*>(watched);
        if (!wholeNumber(edit->text())) {
            rr::dialogs().information(kBadValue);
            edit->setFocus(Qt::OtherFocusReason);
            return true;
        }
        (watched == ui_->Edit1 ? ui_->Edit2 : ui_->Edit3)->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (watched == ui_->Edit3) {
        std::string text = ui_->Edit3->text().trimmed().toStdString();
        for (char& c : text)
            if (c == ',') c = '.';
        if (const auto p = rr::Decimal::parse(text)) {
            percent_ = *p;
            accept();
        } else {
            rr::dialogs().information(kBadValue);
            percent_ = rr::Decimal::fromInt(40);
            ui_->Edit3->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfOreAvans::done(int result)
{
    if (percent_) SaveAdvancePercent(dm_, *percent_);
    BaseDialog::done(result);
}

} // namespace rr::payroll
