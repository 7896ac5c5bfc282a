#include "shell/ui/TfRetea.h"

#include "data/Settings.h"
#include "ui_TfRetea.h"

#include <QKeyEvent>

namespace rr {

TfRetea::TfRetea(rr::data::SalariiDocument& settings, QWidget* parent)
    : BaseDialog(parent), settings_(settings), ui(std::make_unique<Ui::TfRetea>())
{
    ui->setupUi(this);
    setObjectName("fRetea");
    setWindowFlag(Qt::FramelessWindowHint);
    connect(ui->VeskoButton2, &QPushButton::clicked, this, &TfRetea::VeskoButton2Click);
    connect(ui->VeskoButton1, &QPushButton::clicked, this, &TfRetea::VeskoButton1Click);
    for (QObject* w : {static_cast<QObject*>(ui->gazda), static_cast<QObject*>(ui->port), static_cast<QObject*>(ui->bazadedate)})
        w->installEventFilter(this);
}

TfRetea::~TfRetea() = default;

void TfRetea::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui->gazda->setText(QString::fromStdString(settings_.value("informatiiutilizator/gazda")));
    ui->port->setText(QString::fromStdString(settings_.value("informatiiutilizator/port")));
    ui->bazadedate->setText(QString::fromStdString(settings_.value("informatiiutilizator/bazadedate")));
    ui->gazda->setFocus();
}

bool TfRetea::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            VeskoButton1Click();
            return true;
        }
        if (enter && watched == ui->bazadedate) {
            VeskoButton2Click();
            return true;
        }
        if (enter) {
            (watched == ui->gazda ? ui->port : ui->bazadedate)->setFocus();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfRetea::VeskoButton2Click()
{
    settings_.setValue("informatiiutilizator/gazda", ui->gazda->text().toStdString());
    settings_.setValue("informatiiutilizator/port", ui->port->text().toStdString());
    settings_.setValue("informatiiutilizator/bazadedate", ui->bazadedate->text().toStdString());
    accept();
}

void TfRetea::VeskoButton1Click() { reject(); }

} // namespace rr
