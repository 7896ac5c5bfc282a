#pragma once
// The window of the designed reports (global fPreview): RunReport (preview/ReportRunner.h)
// loads a report definition into it and shows it here, full screen and modal, with paging,
// zoom and scrolling, a search bar, a sort panel that orders the report's first dataset by up
// to seven columns and lays the report out again, printing, the print dialog, the calculator,
// and the exports: the pages as a PDF document, or the rows of the first dataset without the
// layout as text, CSV, an Excel workbook or an OpenDocument spreadsheet (ReportExport.h).
//
// Keys: keypad + and - zoom (also Ctrl with the wheel), Page Up/Down, Home/End, the arrows
// (scroll by 20 pixels, also the wheel; Shift with the wheel scrolls sideways), L, P or T
// print at once, Ctrl+L/P/T the print dialog, F5 the calculator, Ctrl+F or C the search bar,
// Esc closes the search bar when it is open, else the window. While the search text has the
// focus the keys are the text's: typing "L" there prints nothing.
//
// The search: "Cauta" marks the first page item that holds the text (from the page shown, or
// from the first page with "Cauta de la inceput" ticked), "Urmatorul" (or Enter again on the
// same text) the next one, going round to the first page after the last.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include "ground/ui/BaseDialog.h"

#include "preview/ReportRunner.h"
#include "preview/ui/SaveFileDialog.h"

#include <QString>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;

namespace Ui {
class TfPreview;
}

namespace rr::preview {

class PreviewControl;
class PreviewToolbar;
enum class ExportFormat;

class TfPreview : public rr::BaseDialog, public ReportRunner {
    Q_OBJECT
public:
    static constexpr int kZoomStep = 10;     // percentage points
    static constexpr int kMinZoom = 30;      // percent
    static constexpr int kScrollStep = 20;   // pixels
    static constexpr int kSortColumns = 7;

    explicit TfPreview(QWidget* parent = nullptr);
    ~TfPreview() override;

    // True while the sort panel lays the report out again (the show keeps the chosen columns).
    bool reincarcare = false;
    // The search text as last started with "Cauta".
    QString textCautat;

    // The save dialog of the exports (its filter is set by each export).
    SaveDialog sd;

    // Shows the loaded report modally; RunReport calls it.
    void ShowReport() override;

    void done(int result) override;
    void reject() override;

    // Components.
    QWidget* Panel1;
    QToolButton* Prima;
    QToolButton* Anterioara;
    QToolButton* Urmatoarea;
    QToolButton* Ultima;
    QToolButton* SpeedButton1;
    QToolButton* Mareste;
    QToolButton* Miscoreaza;
    QToolButton* exportu;
    QToolButton* calculator;
    QToolButton* SpeedButton2;
    QToolButton* SetariImprimanta;
    QToolButton* Tipareste;
    QToolButton* iesi;
    QLabel* lPagina;
    QWidget* pans;
    QGroupBox* sortare;
    QToolButton* ref;
    std::array<QComboBox*, kSortColumns> crt;
    std::array<QCheckBox*, kSortColumns> sw;
    PreviewControl* frp;
    QWidget* panc;
    QLabel* Label8;
    QLineEdit* cata;
    QPushButton* JvXPButton1;
    QPushButton* fn;
    QCheckBox* cbcata;
    QMenu* popExport;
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
    QAction* Gata;
    QAction* ACalculator;
    QAction* PrinterSetup;
    QAction* Cauta;
    // The export menu's entries, in its order: the fourteen layout formats (the PDF document
    // is built, the others stay disabled), then the four of the data alone.
    const std::vector<QAction*>& exportEntries() const { return exportEntries_; }
    QAction* Epdf;
    QAction* Etxt;
    QAction* Ecsv;
    QAction* Exls;
    QAction* Eods;

public slots:
    // What every show does (also after a sort): the keys, the pages prepared and shown, the
    // sort lists filled from the first bound dataset.
    void FormShow();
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
    void SpeedButton1Click();
    void refClick();
    void TiparesteClick();
    void SetariImprimantaClick();
    void calculatorClick();
    void exportuClick();
    void CautaExecute();
    void JvXPButton1Click();
    void fnClick();
    void GataExecute();
    void EpdfClick();
    void EtxtClick();
    void EcsvClick();
    void ExlsClick();
    void Eods_jdClick();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void assignKeys();
    void updatePageLabel();
    void closeSearch();
    // The report laid out again, the page shown before shown again.
    void prepareAgain();
    bool prepare();
    void exportData(ExportFormat format, const QString& filter, const QString& extension);
    bool findText(bool next);

    std::unique_ptr<Ui::TfPreview> ui;
    std::unique_ptr<PreviewToolbar> toolbar_;   // the shared actions and keys (PreviewToolbar.h)
    std::vector<QAction*> exportEntries_;
    bool fitWidth_ = false;
    bool closing_ = false;
    int foundPage_ = 0;      // the page and item of the mark (page from 1; 0: none)
    int foundItem_ = -1;
};

} // namespace rr::preview
