#include "admin/TfAspectTematici.h"

#include "ui_TfAspectTematici.h"

#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "ground/ui/RomanianTexts.h"

#include <QColorDialog>
#include <QDir>
#include "shell/ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QScreen>

#include <filesystem>
#include <stdexcept>

namespace rr::admin {

using rr::data::IniFile;
using rr::data::kConfigSection;

namespace {
const char* const kStoredAlpha = "aspect/culori/alpha";
const char* const kStoredColour = "aspect/culori/fundal";
const char* const kPicture = "aplicatie/fundal";
} // namespace

int TfAspectTematici::colourValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }

QColor TfAspectTematici::colourOf(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

TfAspectTematici::TfAspectTematici(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfAspectTematici>())
{
    setObjectName("fAspectTematici");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    setWindowTitle("Aspect Si Tematici");
    auto& ui = *ui_;
    ui.VeskoButton2->setCaption("Culori");
    ui.VeskoButton5->setCaption("Fundal");
    ui.VeskoButton4->setCaption("Aplica");
    ui.VeskoButton3->setCaption("Implicite");
    ui.VeskoButton1->setCaption("Renunta");

    pickColour = [this](const QColor& start) -> std::optional<QColor> {
        rr::InstallRomanianTexts();
        QColorDialog dialog(start, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        rr::PrepareStandardDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return std::nullopt;
        return dialog.selectedColor();
    };
    pickPicture = [this](const QString& title, const QString& folder) -> std::optional<QString> {
        const QString file = rr::OpenFileName(this, title, folder,
                                                          "Imagini (*.jpg *.jpeg *.bmp *.png);;Toate (*)");
        if (file.isEmpty()) return std::nullopt;
        return file;
    };

    connect(ui.slider, &QSlider::valueChanged, this, &TfAspectTematici::sliderChange);
    auto guarded = [this](void (TfAspectTematici::*step)()) {
        return [this, step] {
            try {
                (this->*step)();
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
        };
    };
    connect(ui.VeskoButton2, &TVeskoButton::clicked, this, guarded(&TfAspectTematici::VeskoButton2Click));
    connect(ui.VeskoButton3, &TVeskoButton::clicked, this, guarded(&TfAspectTematici::VeskoButton3Click));
    connect(ui.VeskoButton4, &TVeskoButton::clicked, this, guarded(&TfAspectTematici::VeskoButton4Click));
    connect(ui.VeskoButton5, &TVeskoButton::clicked, this, guarded(&TfAspectTematici::VeskoButton5Click));
    connect(ui.VeskoButton1, &TVeskoButton::clicked, this, &TfAspectTematici::reject);
}

TfAspectTematici::~TfAspectTematici() = default;

QColor TfAspectTematici::colour() const { return palette().color(QPalette::Window); }

void TfAspectTematici::setColour(const QColor& c)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, c);
    setPalette(p);
    setAutoFillBackground(true);
}

void TfAspectTematici::showEvent(QShowEvent* event)
{
    auto& ui = *ui_;
    // The stored transparency, and with it the one in force (a stored value beyond the range
    // puts the slider at its nearest end).
    const int position = std::clamp(dm_.xmlSalarii.intValue(kStoredAlpha, 255) - kAlphaBase, 0, 100);
    ui.meter->setValue(position);
    if (ui.slider->value() != position)
        ui.slider->setValue(position);
    else
        sliderChange(position);
    ui.rb2->setChecked(dm_.settings.Strech);
    ui.rb1->setChecked(!dm_.settings.Strech);
    const IniFile ini((std::filesystem::path(dm_.installationFolder) / "app.ini").string());
    ui.cb1->setChecked(ini.readString(kConfigSection, "teme", "0") == "1");
    // The dialogs' colour in force, the fade and the caption in the main window's text.
    BaseDialog::showEvent(event);
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());
}

void TfAspectTematici::sliderChange(int position)
{
    const int alpha = position + kAlphaBase;
    setWindowOpacity(alpha / 255.0);
    rr::dialogAppearance().alpha = alpha;
    ui_->meter->setValue(position);
}

void TfAspectTematici::VeskoButton2Click()
{
    const QColor start = colourOf(dm_.xmlSalarii.intValue(kStoredColour, colourValue(colour())));
    if (const auto chosen = pickColour(start)) setColour(*chosen);
}

void TfAspectTematici::VeskoButton3Click()
{
    ui_->meter->setValue(100);
    ui_->slider->setValue(100);
    setColour(colourOf(kCream));
}

void TfAspectTematici::VeskoButton4Click()
{
    auto& ui = *ui_;
    dm_.settings.Strech = ui.rb2->isChecked();
    IniFile ini((std::filesystem::path(dm_.installationFolder) / "app.ini").string());
    ini.write(kConfigSection, "Strech", ui.rb2->isChecked() ? "1" : "0");
    ini.write(kConfigSection, "teme", ui.cb1->isChecked() ? "1" : "0");
    if (!ini.save()) throw std::runtime_error(ini.error());
    // A settings document without the two nodes gets them.
    dm_.xmlSalarii.ensureNode(kStoredAlpha);
    dm_.xmlSalarii.setValue(kStoredAlpha, ui.slider->value() + kAlphaBase);
    dm_.xmlSalarii.ensureNode(kStoredColour);
    dm_.xmlSalarii.setValue(kStoredColour, colourValue(colour()));
    accept();
}

void TfAspectTematici::VeskoButton5Click()
{
    const QString folder = QDir::currentPath();
    if (const auto file = pickPicture("Selectati un fundal", ".")) {
        dm_.xmlSalarii.ensureNode(kPicture);
        dm_.xmlSalarii.setValue(kPicture, QFileInfo(*file).absoluteFilePath().toStdString());
    }
    QDir::setCurrent(folder);
    rr::dialogs().information(kRestart);
}

} // namespace rr::admin
