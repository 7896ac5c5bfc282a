#pragma once
// The cost centres (centre_cost): a name and the colour that paints the centre's days in the
// periods grid of an employee. Opened from the modules menu ("Centre de cost"), from the
// cost-centre picker and from the periods window (Ins in its centre list). The colour comes
// from the colour dialog and is stored as a colour text (CostCentres.h), so rows made before
// keep theirs.

#include "reference/ReferenceEditor.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

namespace Ui { class TfActualizareCentreCost; }
namespace rr::data { class Textra_dm; }

namespace rr::reference {

class TfActualizareCentreCost : public ReferenceEditor {
    Q_OBJECT
public:
    TfActualizareCentreCost(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfActualizareCentreCost() override;

    Ui::TfActualizareCentreCost* ui() const { return ui_.get(); }
    // The colour the swatch shows now.
    QColor swatchColour() const;

    // The colour dialog ("..."): the chosen colour, nothing when cancelled. Tests may replace it.
    std::function<std::optional<QColor>(const QColor& start)> pickColour;

protected:
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void chooseColour();
    void paintSwatch(const QColor& c);

    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfActualizareCentreCost> ui_;
};

} // namespace rr::reference
