#pragma once
// The banded preview: every banded report of the program is shown here, full screen, with
// paging, zoom and scrolling; it prints the report, opens the print dialog and starts the
// calculator, and offers the RO/EN label switch when the caller asked for it. It is modal:
// PreviewReport returns when the window closes. A report whose dataset holds no row closes
// the window at once.
//
// A right click on the pages lists the columns of the report's dataset (the menu pm); choosing
// one sorts the dataset by it, ascending, reads it again and shows the report in the new order.
// The sort stays until the window closes. The RO/EN switch gives the report's static labels
// the English captions of the company table `translate` and back.
//
// The export button (key E) writes the rows of the report's dataset, without the layout, as
// TXT, CSV, an Excel workbook (.xlsx) or an OpenDocument spreadsheet (.ods); see ReportExport.h.
// The save dialog keeps the last name and type; the file written is the chosen name with the
// type's extension in place of its own, and an existing one is replaced only when the user
// agrees. With English labels on, the CSV and spreadsheet headers are translated too.
//
// The calculator is the program the user setting "Calculator" names (a command line, under
// Software\Varnelt); without it, the desktop's own: calc.exe on Windows, the Calculator
// application on macOS, elsewhere the first desktop entry of the Calculator category among
// the user's and the system's applications (XDG data folders). A calculator that is not
// there, or does not start, is told to the user.
//
// A print command opens the report's dataset, fills the report's labels and calls
//     PreviewReport(*fVeskoPreview, report);
// then closes its dataset.

#include "preview/ReportExport.h"
#include "preview/ui/SaveFileDialog.h"
#include "ground/ui/BaseDialog.h"

#include <QString>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QGroupBox;
class QLabel;
class QMenu;
class QRadioButton;
class QToolButton;

namespace rr::preview {
class ReportDictionary;
}

namespace Ui {
class TfVeskoPreview;
}

namespace rr::preview {

class PreviewControl;
class PreviewToolbar;
class Report;

class TfVeskoPreview : public rr::BaseDialog {
    Q_OBJECT
public:
    static constexpr int kZoomStep = 10;     // percentage points
    static constexpr int kScrollStep = 20;   // pixels

    explicit TfVeskoPreview(QWidget* parent = nullptr);
    ~TfVeskoPreview() override;

    // The report being shown (not owned); set by PreviewReport, forgotten when the window closes.
    Report* raport = nullptr;

    // The label translation of the RO/EN switch ("RO" or "EN"): TranslateReportLabels unless
    // another is installed.
    std::function<void(TfVeskoPreview&, const QString& language)> translateLabels;
    // Rebuilds the sort menu pm from the report's dataset: RebuildSortMenu unless another is
    // installed.
    std::function<void(TfVeskoPreview&)> rebuildSortMenu;

    // The export's save dialog: filter "Text|*.txt|Text CSV|*.csv|Microsoft Excel|*.xlsx|
    // OpenOffice ODS|*.ods"; the last name and type stay for the next export.
    SaveDialog sd;

    // Gives the report's static labels their captions in the language ("EN" or "RO"; any other
    // text does nothing) from the company's `translate` rows, and shows the pages again from
    // page 1 at the same zoom. Sets or clears limbaEngleza of the central module.
    void TranslateReportLabels(const QString& language);
    // The English word of the company's `translate` rows, or the word trimmed (export headers).
    std::string TranslateReportWord(const std::string& word) const;
    // One checkable entry per column of the report's dataset, in field order, none ticked.
    void RebuildSortMenu();

    void done(int result) override;
    void reject() override;

    // Components.
    QWidget* Panel1;
    PreviewControl* qp;
    QToolButton* Tipareste;
    QToolButton* Miscoreaza;
    QToolButton* Mareste;
    QToolButton* Prima;
    QToolButton* Anterioara;
    QToolButton* Urmatoarea;
    QToolButton* Ultima;
    QToolButton* calculator;
    QToolButton* SetariImprimanta;
    QToolButton* iesi;
    QToolButton* exportu;
    QGroupBox* rg1;
    QRadioButton* rg1RO;
    QRadioButton* rg1EN;
    QLabel* lPagina;
    QMenu* pm;
    QActionGroup* al;
    QAction* Zoomin;
    QAction* Zoomout;
    QAction* NextPage;
    QAction* PriorPage;
    QAction* PrimaPagina;
    QAction* UltimaPagina;
    QAction* Sus;
    QAction* Jos;
    QAction* Stanga;
    QAction* Dreapta;
    QAction* Tipareestea;
    QAction* PrinterSetup;
    QAction* exporte;
    QAction* ACalculator;
    QAction* Gata;

public slots:
    void MaresteClick();
    void MiscoreazaClick();
    void UrmatoareaClick();
    void AnterioaraClick();
    void PrimaClick();
    void UltimaClick();
    void SusExecute();
    void JosExecute();
    void StangaExecute();
    void DreaptaExecute();
    void TiparesteClick();
    void SetariImprimantaClick();
    void exportuClick();
    void calculatorClick();
    void GataExecute();
    void rg1Click();
    // A sort entry chosen: the dataset sorted by the ticked entry's column and read again,
    // then the show runs again.
    void ActiveazasortareClick(QAction* entry);
    // What every show does (also after a sort): the switch, the empty-report close, the keys,
    // the pages prepared and fitted to the width, the sort menu, the focus.
    void FormShow();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The plus and minus of the numeric keypad zoom, whichever control of the window has the
    // focus. They are read from the key itself, not matched as shortcuts: the window systems
    // that drop the keypad flag when matching shortcuts would take them for the other keys.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void assignKeys();
    void updatePageLabel();
    void startCalculator();

    std::unique_ptr<Ui::TfVeskoPreview> ui;
    std::unique_ptr<PreviewToolbar> toolbar_;   // the shared actions and keys (PreviewToolbar.h)
    QActionGroup* sortEntries_ = nullptr;
    // The English words, loaded while an export writes its headers.
    const ReportDictionary* exportWords_ = nullptr;
    bool fitWidth_ = false;
    bool closing_ = false;
};

// Shows the report in the preview, modally; returns the window's modal result. Writes the
// usage-log row "ShowRaport" with the report's name first, also for an empty report.
int PreviewReport(TfVeskoPreview& preview, Report& report);

// The user's regional formats for the data exports, as the program saved them at start: the
// decimal separator of the user's locale (the program's own is "."), the list separator that
// goes with it, and the program's date format d/m/yyyy.
RegionalSettings ExportRegionalSettings();

} // namespace rr::preview
