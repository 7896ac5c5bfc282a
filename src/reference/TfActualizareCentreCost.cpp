#include "reference/TfActualizareCentreCost.h"

#include "ui_TfActualizareCentreCost.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/CostCentres.h"
#include "ground/Dialogs.h"
#include "ground/ui/RomanianTexts.h"

#include <QColorDialog>

namespace rr::reference {

namespace {

QColor toQColor(std::uint32_t bgr) { return QColor(ColourRed(bgr), ColourGreen(bgr), ColourBlue(bgr)); }

} // namespace

TfActualizareCentreCost::TfActualizareCentreCost(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : ReferenceEditor(dm, extra.tCentreCost, "fActualizare_CentreCost", "tCentreCost", parent),
      extra_(extra),
      ui_(std::make_unique<Ui::TfActualizareCentreCost>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&extra.sCentreCost, {{"denumire", "Centru de cost", 420}});
    ui_->DBEdit1->SetDataSource(&extra.sCentreCost);
    ui_->DBEdit1->SetDataField("denumire");
    ui_->sape1->setAutoFillBackground(true);
    paintSwatch(QColor(0, 64, 64));
    connect(ui_->SpeedButton1, &QToolButton::clicked, this, [this] { chooseColour(); });
    pickColour = [this](const QColor& start) -> std::optional<QColor> {
        rr::InstallRomanianTexts();
        QColorDialog dialog(start, this);
        dialog.setOption(QColorDialog::DontUseNativeDialog);
        rr::PrepareStandardDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || !dialog.selectedColor().isValid()) return std::nullopt;
        return dialog.selectedColor();
    };
    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, "denumire");
}

TfActualizareCentreCost::~TfActualizareCentreCost() = default;

QColor TfActualizareCentreCost::swatchColour() const { return ui_->sape1->palette().color(QPalette::Window); }

void TfActualizareCentreCost::paintSwatch(const QColor& c)
{
    QPalette p = ui_->sape1->palette();
    p.setColor(QPalette::Window, c);
    ui_->sape1->setPalette(p);
    ui_->sape1->update();
}

void TfActualizareCentreCost::onShow()
{
    // The colour of the row current at the show; it does not follow the list afterwards.
    auto& centres = extra_.tCentreCost;
    try {
        if (!centres.active()) centres.open();
        if (!centres.isEmpty())
            if (auto c = ColourFromText(centres.field("culoare").asString())) paintSwatch(toQColor(*c));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfActualizareCentreCost::chooseColour()
{
    if (!pickColour) return;
    const std::optional<QColor> chosen = pickColour(swatchColour());
    activateWindow();
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    if (!chosen || !chosen->isValid()) return;
    auto& centres = extra_.tCentreCost;
    try {
        if (!centres.isEditing()) return;   // the button lives in the fields panel, enabled while a row is edited
        centres.field("culoare") = rr::data::Value(ColourToText(ColourFromRgb(chosen->red(), chosen->green(), chosen->blue())));
        paintSwatch(*chosen);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfActualizareCentreCost::hideEvent(QHideEvent* event)
{
    ReferenceEditor::hideEvent(event);
    // The lookups of the other windows see the centres as they now are.
    try {
        auto& centres = extra_.tCentreCost;
        if (centres.active() && !centres.isEditing()) centres.refresh();
        else if (!centres.active()) centres.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::reference
