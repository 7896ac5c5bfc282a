#include "declarations/taxcards/ui/TfPersoanaContact.h"

#include "data/Settings.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace rr::declarations::taxcards {

namespace {
constexpr const char* kKey = "persoana";
}

TfPersoanaContact::TfPersoanaContact(std::string iniPath, QWidget* parent) : BaseDialog(parent), iniPath_(std::move(iniPath))
{
    setObjectName("fPersoanaContact");
    setWindowTitle("PersoanaContact");
    auto* row = new QHBoxLayout(this);
    auto* label = new QLabel("Persoana contact", this);
    label->setObjectName("Label1");
    pers = new QLineEdit(this);
    pers->setObjectName("pers");
    pers->setMinimumWidth(260);
    label->setBuddy(pers);
    row->addWidget(label);
    row->addWidget(pers);
    pers->installEventFilter(this);
}

std::string TfPersoanaContact::storedName() const
{
    return rr::data::IniFile(iniPath_).readString(rr::data::kConfigSection, kKey, "");
}

void TfPersoanaContact::showEvent(QShowEvent* event)
{
    pers->setText(QString::fromStdString(storedName()));
    pers->selectAll();
    pers->setFocus();
    BaseDialog::showEvent(event);
}

void TfPersoanaContact::store()
{
    rr::data::IniFile ini(iniPath_);
    ini.write(rr::data::kConfigSection, kKey, pers->text().toStdString());
    ini.save();
}

bool TfPersoanaContact::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == pers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            store();
            done(QDialog::Accepted);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfPersoanaContact::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        store();
        done(QDialog::Accepted);
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::declarations::taxcards
