#pragma once
// The workplace of one declaration for several companies, "CumulFirme": "Cumuleaza" sums the
// files the member companies saved into the folders of the cumulation list; then the annexes
// of the health, pension and unemployment declarations are printed from what was cumulated
// (through the single-company declarations' own report forms), the ten files saved into a
// chosen folder and the group's contributions listed. The save and the print bars are disabled
// at every showing until a cumulation has run; the contributions list, once a cumulation has
// run, stays enabled. Every button and bar is disabled while a run goes. A visitor cumulates
// and prints (nothing is written) but does not save.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QProgressBar;
class QPushButton;
class QToolButton;
class QWidget;

namespace Ui { class TfCumulFirme; }

namespace rr::data { class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }

namespace rr::declarations::insurance {

struct CumulationRun;

class TfCumulFirme : public rr::BaseDialog {
    Q_OBJECT
public:
    TfCumulFirme(rr::data::Tdm& dm, rr::data::Textra_dm& x, QWidget* parent = nullptr);
    ~TfCumulFirme() override;

    // The folder of the save (nothing: cancelled); the data folder holding the templates.
    std::function<std::optional<std::string>()> askFolder;
    std::string templateFolder;
    std::function<void(rr::preview::Report&)> preview;
    // The group's contributions list (set by the program; none: the button stays disabled).
    std::function<void(const CumulationRun&)> showContributions;

    QToolButton* sanatate = nullptr;
    QToolButton* pensii = nullptr;
    QToolButton* somaj = nullptr;
    QPushButton* j1 = nullptr;          // "Cumuleaza"
    QPushButton* b_salvare = nullptr;   // "Salvare declaratii"
    QPushButton* b_vir = nullptr;       // "&Viramente"
    QPushButton* JvXPButton3 = nullptr; // "I&nchide"
    QProgressBar* pb = nullptr;
    QPushButton* items[10] = {};        // the bars' items: health 0-5, pension 6-7, unemployment 8-9

    void j1Click();
    void b_salvareClick();
    void b_virClick();
    // health: annexes 3a, 3b (every cumulated row, of every house), 3c, sick-leave annex 1
    // (line K: the cumulated amount to recover for earlier months) and annex 2
    void actiuniItems0Click();
    void actiuniItems1Click();
    void actiuniItems2Click();
    void actiuniItems3Click();
    void actiuniItems4Click();
    void JvXPBar1Items0Click();
    void JvXPBar1Items1Click();
    void JvXPBar2Items0Click();
    void JvXPBar2Items1Click();

    // The last cumulation of the form (none before the first).
    const CumulationRun* run() const { return run_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void setBusy(bool busy);
    void enableAfterRun(bool on);

    std::unique_ptr<Ui::TfCumulFirme> ui_;
    rr::data::Tdm& dm_;
    rr::data::Textra_dm& x_;
    std::unique_ptr<CumulationRun> run_;
    bool busy_ = false, cumulated_ = false;
};

} // namespace rr::declarations::insurance
