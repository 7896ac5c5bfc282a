#include "exchange/Tfselcampuri.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "exchange/ExportChoice.h"
#include "ground/Dialogs.h"
#include "ui_Tfselcampuri.h"

#include <QKeyEvent>

namespace rr::exchange {

Tfselcampuri::Tfselcampuri(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::Tfselcampuri>())
{
    ui_->setupUi(this);
    setObjectName("fselcampuri");
    ui_->jclb->installEventFilter(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &QDialog::accept);
}

Tfselcampuri::~Tfselcampuri() = default;

QCheckBox* Tfselcampuri::option(int k) const
{
    QCheckBox* boxes[5] = {ui_->CheckBox1, ui_->CheckBox2, ui_->CheckBox3, ui_->CheckBox4, ui_->CheckBox5};
    return boxes[k];
}

void Tfselcampuri::showEvent(QShowEvent* event)
{
    ui_->jclb->clear();
    fisierIni = ExportIniPath(dm_.installationFolder);
    numarCampuri = kExportEntries;
    cheiCampuri.clear();
    rr::data::IniFile ini(fisierIni);
    for (int n = 1; n <= numarCampuri; ++n) {
        const std::string key = "c" + std::to_string(n);
        const std::string title = ini.readString("Denumiri", key, "");
        if (title.empty()) continue;
        auto* item = new QListWidgetItem(QString::fromStdString(title), ui_->jclb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(ini.readString("Valori", key, "0") == "1" ? Qt::Checked : Qt::Unchecked);
        cheiCampuri.push_back(key);
    }
    for (int k = 0; k < 5; ++k) option(k)->setChecked(ini.readString("Valori", kExportOptions[k], "0") == "1");
    ui_->jclb->setFocus();
    BaseDialog::showEvent(event);
}

void Tfselcampuri::setAll(bool ticked)
{
    for (int i = 0; i < ui_->jclb->count(); ++i) ui_->jclb->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool Tfselcampuri::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->jclb && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool keypad = key->modifiers() & Qt::KeypadModifier;
        if (keypad && key->key() == Qt::Key_Asterisk) {
            setAll(true);
            return true;
        }
        if (keypad && key->key() == Qt::Key_Minus) {
            setAll(false);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            QListWidgetItem* current = ui_->jclb->currentItem();
            if (current && current->isSelected()) {
                current->setCheckState(Qt::Checked);
                accept();
            }
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

void Tfselcampuri::done(int result)
{
    if (!fisierIni.empty()) {
        rr::data::IniFile ini(fisierIni);
        for (int i = 0; i < ui_->jclb->count() && size_t(i) < cheiCampuri.size(); ++i)
            ini.write("Valori", cheiCampuri[size_t(i)], ui_->jclb->item(i)->checkState() == Qt::Checked ? "1" : "0");
        for (int k = 0; k < 5; ++k) ini.write("Valori", kExportOptions[k], option(k)->isChecked() ? "1" : "0");
        if (!ini.save()) rr::dialogs().error(ini.error(), "Eroare");
        cheiCampuri.clear();
    }
    BaseDialog::done(result);
}

} // namespace rr::exchange
