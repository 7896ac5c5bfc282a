#include "personnel/TfZileCM.h"

#include "ui_TfZileCM.h"

#include <QKeyEvent>

namespace rr::personnel {

TfZileCM::TfZileCM(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfZileCM>())
{
    setObjectName("fZileCM");
    ui_->setupUi(this);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    // Two digits of day, two of month, four of year; the blanks show as "-".
    ui_->data->setInputMask("99/99/0000;-");
    ui_->data->setMaxLength(10);
    ui_->co->installEventFilter(this);
    ui_->data->installEventFilter(this);
    // The dialog always ends with Cancel: the caller reads the texts, not the result.
    connect(ui_->b, &QPushButton::clicked, this, &QDialog::reject);
}

TfZileCM::~TfZileCM() = default;

QString TfZileCM::days() const { return ui_->co->text(); }

QString TfZileCM::startDate() const { return ui_->data->displayText(); }

bool TfZileCM::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == ui_->co) ui_->data->setFocus();
            else reject();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::personnel
