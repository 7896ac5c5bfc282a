#include "shell/ui/TfLogin.h"

#include "data/Settings.h"
#include "ui_TfLogin.h"

#include <QKeyEvent>

namespace rr {

TfLogin::TfLogin(rr::data::SalariiDocument& settings, QWidget* parent)
    : BaseDialog(parent), settings_(settings), ui(std::make_unique<Ui::TfLogin>())
{
    ui->setupUi(this);
    setObjectName("fLogin");
    setWindowFlag(Qt::FramelessWindowHint);
    connect(ui->VeskoButton2, &QPushButton::clicked, this, &TfLogin::VeskoButton2Click);
    connect(ui->VeskoButton1, &QPushButton::clicked, this, &TfLogin::VeskoButton1Click);
    ui->nume->installEventFilter(this);
    ui->pass->installEventFilter(this);
}

TfLogin::~TfLogin() = default;

QLineEdit* TfLogin::nume() const { return ui->nume; }
QLineEdit* TfLogin::pass() const { return ui->pass; }

void TfLogin::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui->nume->setText(QString::fromStdString(settings_.value("informatiiutilizator/utilizator")));
    if (ui->nume->text().isEmpty())
        ui->nume->setFocus();
    else
        ui->pass->setFocus();
}

bool TfLogin::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (key->key() == Qt::Key_Escape) {
            VeskoButton1Click();
            return true;
        }
        if (enter && watched == ui->nume) {
            ui->pass->setFocus();
            return true;
        }
        if (enter && watched == ui->pass) {
            VeskoButton2Click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfLogin::VeskoButton2Click()
{
    settings_.setValue("informatiiutilizator/utilizator", ui->nume->text().toStdString());
    accept();
}

void TfLogin::VeskoButton1Click() { reject(); }

} // namespace rr
