#pragma once
// "Listare anexa 1.2.": the insured persons' annex of the working months before 2019, over the
// rows the view of "Anexa 1.2" read from the month's saved file into tAsigurata to tAsiguratd
// (open while the form is shown). "&Listare anexa cu salariati cu sectiunea A" previews page 4
// (the 2018 page from 2018, the older one before; row 8 shows `a_11`, before October 2017
// `a_20`), "Listare anexa cu salariati sectiunea C" page 7 of the year, and "Listare anexa cu
// salariati cu sectiunea B" opens the person multi-select in its declaration mode over the
// section B persons, which prints each ticked person's pages 5 and 6. Esc on the buttons and
// the glyph button close the form.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

namespace rr::data { class Dataset; class Tdm; class Textra_dm; }
namespace rr::preview { class Report; }
namespace rr::reference { class TfCereSalariat; }
namespace rr::declarations::d112annexes { class TqPagina4; class TqPagina4_2017; class TqPagina7; class TqPagina7_2017; }
namespace Ui { class TfAnexa12; }

namespace rr::declarations::d112 {

class TfAnexa12 : public rr::BaseDialog {
    Q_OBJECT
public:
    TfAnexa12(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfAnexa12() override;

    Ui::TfAnexa12* ui() const { return ui_.get(); }

    // The person multi-select of section B (the program's; one of the form's own when unset).
    rr::reference::TfCereSalariat* personChooser = nullptr;
    // The preview of pages 4 and 7 (the program's one preview when unset; tests answer here).
    std::function<void(rr::preview::Report&)> preview;

    void JvXPButton1Click();   // section A, page 4
    void JvXPButton2Click();   // section B, the person multi-select in its declaration mode
    void JvXPButton3Click();   // section C, page 7
    void j2Click();            // closes the form

    d112annexes::TqPagina4& qPagina4() { return *qPagina4_; }
    d112annexes::TqPagina4_2017& qPagina4_2017() { return *qPagina4_2017_; }
    d112annexes::TqPagina7& qPagina7() { return *qPagina7_; }
    d112annexes::TqPagina7_2017& qPagina7_2017() { return *qPagina7_2017_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(rr::preview::Report& page);

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfAnexa12> ui_;
    std::unique_ptr<d112annexes::TqPagina4> qPagina4_;
    std::unique_ptr<d112annexes::TqPagina4_2017> qPagina4_2017_;
    std::unique_ptr<d112annexes::TqPagina7> qPagina7_;
    std::unique_ptr<d112annexes::TqPagina7_2017> qPagina7_2017_;
    rr::reference::TfCereSalariat* ownChooser_ = nullptr;
    // The pages 5 and 6 the chooser prints (made once, kept with the annex window).
    std::function<void(rr::data::Dataset&, rr::data::Dataset&, const std::function<void(rr::preview::Report&)>&)> sectionBPages_;
};

} // namespace rr::declarations::d112
