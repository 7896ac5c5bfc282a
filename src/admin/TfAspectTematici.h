#pragma once
// The appearance window "Aspect Si Tematici": the dialogs' transparency (the slider, at once
// for every dialog opened afterwards), their colour, the background picture and whether it is
// stretched, and whether the picture follows the working month (the pictures of the folder
// Teme). "Aplica" stores the transparency, the colour and the two switches; "Fundal" stores the
// picture; "Renunta" and Esc store nothing. The colour and the picture take effect at the next
// start.

#include "ground/ui/BaseDialog.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

namespace Ui { class TfAspectTematici; }
namespace rr::data { class Tdm; }

namespace rr::admin {

class TfAspectTematici : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfAspectTematici(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfAspectTematici() override;

    Ui::TfAspectTematici* ui() const { return ui_.get(); }
    // The form's current colour (also given to the restore's progress display).
    QColor colour() const;

    // The colour dialog (from a starting colour) and the picture-file dialog (title, folder);
    // nothing when cancelled. The real dialogs by default; tests put their own.
    std::function<std::optional<QColor>(const QColor&)> pickColour;
    std::function<std::optional<QString>(const QString&, const QString&)> pickPicture;

    void sliderChange(int position);
    void VeskoButton2Click();   // Culori
    void VeskoButton3Click();   // Implicite
    void VeskoButton4Click();   // Aplica
    void VeskoButton5Click();   // Fundal

    // The lowest alpha the slider gives (its position 0).
    static constexpr int kAlphaBase = 155;
    static constexpr int kCream = 14942207;   // red 255, green 255, blue 227
    static constexpr const char* kRestart = "Trebuie sa reporniti aplicatia ca modificarile sa-si faca efect.";

    // A colour as the settings store it (red in the lowest byte) and back.
    static int colourValue(const QColor& c);
    static QColor colourOf(int value);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setColour(const QColor& c);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfAspectTematici> ui_;
};

} // namespace rr::admin
