#pragma once
// The calculation bases of the bonuses (bazesporuri) and their components (bazelasporuri).
// A base is a named set of bonus types; a bonus type that is not a fixed amount is computed
// on one. Opened from the maintenance menu once a bonus type was picked (that type is current
// in tSporuri while the editor is open) and, in the add mode, by the base lookup of the bonus
// types editor. "Componenta" opens the components of the base; "Verifica corectitudinea !"
// looks for circular links between the bases.

#include "reference/ReferenceEditor.h"

#include <memory>
#include <string>
#include <vector>

namespace Ui { class TfBazeCalcul; }

namespace rr::reference {

class TfBazeCalcul : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfBazeCalcul(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfBazeCalcul() override;

    Ui::TfBazeCalcul* ui() const { return ui_.get(); }
    bool componentsShown() const { return components_; }

    // The bonus types that can still go into the current base, and the base's components.
    void RefreshComponents();
    // Looks for a circle among the bases; shows "Legaturile circulare nu sunt admise!" when it
    // finds one and says so. The datasets keep their rows.
    bool CheckCircularLinks();

    void Button1Click();   // "Componenta"
    void sb1Click();       // ">>"
    void sb2Click();       // "<<"
    void sb3Click();       // "Verifica corectitudinea !"

protected:
    void afterAction(QAbstractButton* b) override;
    void onShow() override;
    bool fieldEnter(QWidget* w) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showComponents(bool on);
    bool refused();

    std::unique_ptr<Ui::TfBazeCalcul> ui_;
    bool components_ = false;
};

// What the circular check says.
inline constexpr const char* kCircularLinksMessage = "Legaturile circulare nu sunt admise!";
// The message with the bonus types of the circle, the first repeated at the end:
// "Legaturile circulare nu sunt admise!\nSporurile care formeaza cercul: A -> B -> A".
std::string CircularLinksMessage(const std::vector<std::string>& bonusTypes);

} // namespace rr::reference
