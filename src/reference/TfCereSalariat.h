#pragma once
// The person multi-select: any number of persons ticked in a check list. In the person
// selection (the usual use) it lists tPersonal as the caller filtered it, item i being the
// i-th row; the caller walks tPersonal and reads the ticks of `jclb`, or takes chosenIds()
// (the ticked persons' ids in tPersonal order; none after Cancel or in the declaration
// mode). In the declaration mode it lists the insured persons of section B of the monthly
// declaration's annex 1.2 before 2019 (tAsiguratb, as the annex's view read them) and prints,
// for each ticked person in the list's order, page 5 filled from the person's row and page 6
// with the person's medical-leave rows of tAsiguratd (the rows' band off when there are none):
// "Listeaza sectiunea B.C." previews them, "Listeaza direct la imprimanta" sends them to the
// printer, both in the layout of the working year (the older pages before 2018). The rows are
// those the view read: nothing is read again from the tables, which another workstation's view
// may have refilled since.
//
// Keys of the list: Enter ticks the focused item and, in the person selection, closes with
// OK; in the declaration mode it previews the ticked persons' pages and the dialog stays open.
// Esc closes with Cancel (also on the two buttons); the keypad's * ticks every item and its -
// clears them all.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <vector>

namespace rr::data { class Dataset; class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }
namespace Ui { class TfCereSalariat; }

namespace rr::reference {

class TfCereSalariat : public rr::BaseDialog {
    Q_OBJECT
public:
    // extra gives the declaration mode its insured persons (none: that mode lists nothing).
    explicit TfCereSalariat(rr::data::Tdm& dm, rr::data::Textra_dm* extra = nullptr, QWidget* parent = nullptr);
    ~TfCereSalariat() override;

    bool DeclarationMode = false;

    std::vector<long long> chosenIds() const { return chosen_; }

    void done(int result) override;
    Ui::TfCereSalariat* ui() const { return ui_.get(); }

    // The preview and the printer of the declaration mode's pages (the program's preview and
    // the system printer when unset; tests answer here).
    std::function<void(rr::preview::Report&)> preview;
    std::function<void(rr::preview::Report&)> print;
    // The declaration mode's pages of one ticked person, given by the declaration that opens
    // the mode (the monthly declaration's annexes, SectionBPagesFor of d112annexes): called
    // with the person's section B row current in `insured`, `leave` the medical-leave rows the
    // view read (the call filters them to the person's), and `show` previewing or printing one
    // page. Without it the mode lists the persons and prints nothing.
    using SectionBPages = std::function<void(rr::data::Dataset& insured, rr::data::Dataset& leave,
                                             const std::function<void(rr::preview::Report&)>& show)>;
    SectionBPages sectionBPages;

    void listeaza1Click();   // "Listeaza sectiunea B.C.": the ticked persons' pages previewed
    void listeazaClick();    // "Listeaza direct la imprimanta": the same pages printed

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Pages 5 and 6 of every ticked person, previewed or printed.
    void printSectionB(bool toPrinter);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm* extra_;
    std::unique_ptr<Ui::TfCereSalariat> ui_;
    std::vector<long long> listedIds_, chosen_;
};

} // namespace rr::reference
