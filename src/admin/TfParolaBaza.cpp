#include "admin/TfParolaBaza.h"

#include "ui_TfParolaBaza.h"

#include <QKeyEvent>

namespace rr::admin {

TfParolaBaza::TfParolaBaza(QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfParolaBaza>())
{
    setObjectName("fParolaBaza");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    ui_->pass->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &QDialog::accept);
}

TfParolaBaza::~TfParolaBaza() = default;

QString TfParolaBaza::password() const { return ui_->pass->text(); }

void TfParolaBaza::setCaption(const QString& caption)
{
    ui_->Label1->setText(caption);
    setWindowTitle(caption);
}

QString TfParolaBaza::caption() const { return ui_->Label1->text(); }

void TfParolaBaza::showEvent(QShowEvent* event)
{
    ui_->pass->clear();
    BaseDialog::showEvent(event);
    ui_->pass->setFocus();
}

bool TfParolaBaza::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->pass && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            accept();
            return true;
        }
        if (k == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::admin
