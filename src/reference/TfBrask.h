#pragma once
// "Brask": the teams form, the organisation kept side by side instead of as a tree: the sections,
// the compartments of the current section with all their teams, the persons placed directly in
// the current compartment or in the current team, the team's labour value and foreman, and the
// direct teams whose work enters the K of a compartment or an indirect team ("Formula calcul").
// Its bottom row imports labour values and computes, checks and transfers K in the arithmetic
// of this variant. The lists follow the current rows through the data modules' scroll rules
// while the form is the active one; the commands refresh them as they go.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }
namespace Ui { class TfBrask; }

namespace rr::reference {

class TfCompartimente;
class TfFormatii;
class TfFormatiiDirecti;
class TfSelPersoane2;

class TfBrask : public rr::BaseDialog {
    Q_OBJECT
public:
    TfBrask(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfBrask() override;

    void setDialogs(TfCompartimente* compartments, TfFormatii* teams, TfFormatiiDirecti* links, TfSelPersoane2* persons);
    // The import's file and the check list's preview (tests replace them).
    std::function<QString()> chooseImportFile;
    std::function<void(rr::preview::Report&)> previewReport;

    Ui::TfBrask* ui() const { return ui_.get(); }

    // The refresh steps: of the section (compartments and teams again), the compartment, the team.
    void refreshSection();
    void refreshCompartment();
    void refreshTeam();

    void JvXPButton4Click();   // add a compartment
    void JvXPButton5Click();   // modify it
    void JvXPButton6Click();   // delete it
    void JvXPButton1Click();   // add a team
    void JvXPButton2Click();   // modify it
    void JvXPButton3Click();   // delete it
    void JvXPButton7Click();   // place a person in the compartment
    void JvXPButton8Click();   // take the person out of it
    void JvXPButton9Click();   // place a person in the team
    void JvXPButton10Click();  // take the person out of it
    void jxfmClick();          // the team's foreman
    void JvXPButton13Click();  // no foreman
    void JvXPButton12Click();  // edit the labour value
    void jxffClick();          // the direct teams of an indirect team
    void jxfcClick();          // the direct teams of a compartment
    void JvXPButton14Click();  // "Importa valori"
    void b3Click();            // "Calculeaza K !!!"
    void JvXPButton15Click();  // "K indirecti"
    void JvXPButton16Click();  // "Verificare K"
    void JvXPButton11Click();  // "Transfera K in pontaj"

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void command(const std::function<void()>& work);
    void placePerson(bool inTeam);
    void links(bool ofTeam);
    // The team list again on the same row.
    void reopenTeamsKeepingRow();
    void endLabourValueEdit(bool save);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfBrask> ui_;
    TfCompartimente* compartments_ = nullptr;
    TfFormatii* teams_ = nullptr;
    TfFormatiiDirecti* links_ = nullptr;
    TfSelPersoane2* persons_ = nullptr;
    long long editedTeam_ = 0;
};

} // namespace rr::reference
