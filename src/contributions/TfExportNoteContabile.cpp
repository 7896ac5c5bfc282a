#include "contributions/TfExportNoteContabile.h"

#include "ui_TfExportNoteContabile.h"

#include <QKeyEvent>

namespace rr::contributions {

TfExportNoteContabile::TfExportNoteContabile(QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfExportNoteContabile>())
{
    ui_->setupUi(this);
    setObjectName("fExportNoteContabile");
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { accept(); });
}

TfExportNoteContabile::~TfExportNoteContabile() = default;

void TfExportNoteContabile::Prepare(const std::string& code)
{
    ui_->cod->setText(QString::fromStdString(code));
    ui_->data->setDate(QDate::currentDate());
    ui_->cod->setFocus(Qt::OtherFocusReason);
}

std::string TfExportNoteContabile::companyCode() const { return ui_->cod->text().toStdString(); }

QDate TfExportNoteContabile::date() const { return ui_->data->date(); }

void TfExportNoteContabile::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool inField = w == ui_->cod || (w && ui_->data->isAncestorOf(w)) || w == ui_->data;
    if (inField && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        focusNextChild();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::contributions
