#include "preview/ui/TfPreview.h"

#include "data/Dataset.h"
#include "preview/ReportExport.h"
#include "preview/ReportLayout.h"
#include "preview/ReportRenderer.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/MakePreviewToolbar.h"
#include "preview/ui/PreviewToolbar.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/ReportPrinter.h"
#include "preview/ui/TfVeskoPreview.h"
#include "ground/Dialogs.h"
#include "ground/ui/RomanianTexts.h"
#include "ui_TfPreview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>

namespace rr::preview {

namespace {

constexpr const char* kExportDone = "Export incheiat!!!";



// The prepared pages as a PDF document of the program's maker.
void writeReportPdf(const PreparedReport& pages, const QString& path, const QString& title)
{
    QPdfWriter writer(path);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("Varnelt"));
    writer.setTitle(title);
    const QString escaped = title.toHtmlEscaped();
    writer.setDocumentXmpMetadata(
        QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>"
                       "<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF "
                       "xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
                       "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
                       "xmlns:pdf='http://ns.adobe.com/pdf/1.3/' xmlns:xmp='http://ns.adobe.com/xap/1.0/'>"
                       "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>%1</rdf:li></rdf:Alt></dc:title>"
                       "<dc:creator><rdf:Seq><rdf:li>Varnelt</rdf:li></rdf:Seq></dc:creator>"
                       "<dc:description><rdf:Alt><rdf:li xml:lang='x-default'>Export in PDF</rdf:li></rdf:Alt>"
                       "</dc:description><xmp:CreatorTool>Varnelt</xmp:CreatorTool>"
                       "</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end='w'?>")
            .arg(escaped)
            .toUtf8());
    applyPageLayout(writer, pages.page);
    QPainter painter;
    if (!painter.begin(&writer)) throw std::runtime_error("Fisierul " + path.toStdString() + " nu poate fi scris.");
    std::vector<int> all(std::size_t(pages.pageCount()));
    for (int i = 0; i < pages.pageCount(); ++i) all[std::size_t(i)] = i;
    renderPages(painter, writer, pages, all);
    if (!painter.end()) throw std::runtime_error("Fisierul " + path.toStdString() + " nu poate fi scris.");
}

} // namespace

TfPreview::TfPreview(QWidget* parent) : rr::BaseDialog(parent), ui(std::make_unique<Ui::TfPreview>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fPreview"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = ui->Panel1;
    Prima = ui->Prima;
    Anterioara = ui->Anterioara;
    Urmatoarea = ui->Urmatoarea;
    Ultima = ui->Ultima;
    SpeedButton1 = ui->SpeedButton1;
    Mareste = ui->Mareste;
    Miscoreaza = ui->Miscoreaza;
    exportu = ui->exportu;
    calculator = ui->calculator;
    SpeedButton2 = ui->SpeedButton2;
    SetariImprimanta = ui->SetariImprimanta;
    Tipareste = ui->Tipareste;
    iesi = ui->iesi;
    lPagina = ui->lPagina;
    pans = ui->pans;
    sortare = ui->sortare;
    ref = ui->ref;
    for (int i = 0; i < kSortColumns; ++i) {
        crt[std::size_t(i)] = findChild<QComboBox*>(QStringLiteral("crt%1").arg(i + 1));
        sw[std::size_t(i)] = findChild<QCheckBox*>(QStringLiteral("sw%1").arg(i + 1));
    }
    frp = ui->frp;
    panc = ui->panc;
    Label8 = ui->Label8;
    cata = ui->cata;
    JvXPButton1 = ui->JvXPButton1;
    fn = ui->fn;
    cbcata = ui->cbcata;

    // The shared toolbar's actions, then the search of this window.
    toolbar_ = MakePreviewToolbar(*this, QStringLiteral("Gata"));
    Cauta = toolbar_->addAction("Cauta", QStringLiteral("Cauta"), [this] { CautaExecute(); });

    // The keys of this design beside the shared ones.
    Gata->setShortcut(QKeySequence(Qt::Key_Escape));
    ACalculator->setShortcut(QKeySequence(Qt::Key_F5));
    Cauta->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_F), QKeySequence(Qt::Key_C)});

    // The buttons run their commands whether or not the keys are suspended.
    const std::pair<QToolButton*, void (TfPreview::*)()> buttons[] = {
        {Prima, &TfPreview::PrimaClick},         {Anterioara, &TfPreview::AnterioaraClick},
        {Urmatoarea, &TfPreview::UrmatoareaClick}, {Ultima, &TfPreview::UltimaClick},
        {SpeedButton1, &TfPreview::SpeedButton1Click}, {Mareste, &TfPreview::MaresteClick},
        {Miscoreaza, &TfPreview::MiscoreazaClick}, {exportu, &TfPreview::exportuClick},
        {calculator, &TfPreview::calculatorClick}, {SpeedButton2, &TfPreview::CautaExecute},
        {SetariImprimanta, &TfPreview::SetariImprimantaClick}, {Tipareste, &TfPreview::TiparesteClick},
        {iesi, &TfPreview::GataExecute},         {ref, &TfPreview::refClick}};
    PreviewToolbar::setPictures({{Prima, Picture::First},        {Anterioara, Picture::Prior},   {Urmatoarea, Picture::Next},
                                 {Ultima, Picture::Last},        {SpeedButton1, Picture::Sort},  {Mareste, Picture::ZoomIn},
                                 {Miscoreaza, Picture::ZoomOut}, {exportu, Picture::Export},     {calculator, Picture::Calculator},
                                 {SpeedButton2, Picture::Search}, {SetariImprimanta, Picture::PrinterSetup},
                                 {Tipareste, Picture::Print},    {iesi, Picture::Exit},          {ref, Picture::Reload}});
    for (const auto& [button, slot] : buttons) connect(button, &QToolButton::clicked, this, slot);
    ref->setIconSize(QSize(20, 20));

    // The export menu: the layout formats, then the data alone.
    popExport = new QMenu(this);
    popExport->setObjectName(QStringLiteral("popExport"));
    auto entry = [this](const char* name, const QString& text, void (TfPreview::*slot)()) {
        QAction* a = popExport->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        if (slot) connect(a, &QAction::triggered, this, slot);
        else a->setEnabled(false);   // a format of the layout not built
        exportEntries_.push_back(a);
        return a;
    };
    Epdf = entry("frxPDFExport1", QStringLiteral("Document PDF"), &TfPreview::EpdfClick);
    entry("frxODSExport1", QStringLiteral("Document ODS"), nullptr);
    entry("frxXLSExport1", QStringLiteral("Document Excel"), nullptr);
    entry("frxODTExport1", QStringLiteral("Document ODT"), nullptr);
    entry("frxRTFExport1", QStringLiteral("Document RTF"), nullptr);
    entry("frxXMLExport1", QStringLiteral("Document Excel XML"), nullptr);
    entry("frxHTMLExport1", QStringLiteral("Document HTML"), nullptr);
    entry("frxSimpleTextExport1", QStringLiteral("Fisier text simplu"), nullptr);
    entry("frxCSVExport1", QStringLiteral("Fisier cvs (texte separate de virgula)"), nullptr);
    entry("frxBMPExport1", QStringLiteral("Imagine BMP"), nullptr);
    entry("frxJPEGExport1", QStringLiteral("Imagine JPG"), nullptr);
    entry("frxTIFFExport1", QStringLiteral("Imagine TIF"), nullptr);
    entry("frxGIFExport1", QStringLiteral("Imagine GIF"), nullptr);
    entry("frxDBFExport1", QStringLiteral("Fisier DBF"), nullptr);
    popExport->addSeparator();
    Etxt = entry("Etxt", QStringLiteral("Text (decat datele)"), &TfPreview::EtxtClick);
    Ecsv = entry("Ecsv", QStringLiteral("Text CSV (decat datele)"), &TfPreview::EcsvClick);
    Exls = entry("Exls", QStringLiteral("Document Excel (decat datele)"), &TfPreview::ExlsClick);
    Eods = entry("Eods_jd", QStringLiteral("Document OpenOffice ODS (decat datele)"), &TfPreview::Eods_jdClick);

    connect(JvXPButton1, &QPushButton::clicked, this, &TfPreview::JvXPButton1Click);
    connect(fn, &QPushButton::clicked, this, &TfPreview::fnClick);
    connect(frp, &PreviewControl::pageChanged, this, [this] { updatePageLabel(); });
    cata->installEventFilter(this);
    frp->viewport()->installEventFilter(this);
    frp->widget()->installEventFilter(this);   // the page, over the viewport
    QCoreApplication::instance()->installEventFilter(this);
}

TfPreview::~TfPreview() = default;

void TfPreview::assignKeys()
{
    // In this design Sus scrolls down and Jos up.
    toolbar_->assignKeys(Jos, Sus);
}

void TfPreview::ShowReport()
{
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TfPreview::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    FormShow();
}

void TfPreview::resizeEvent(QResizeEvent* event)
{
    rr::BaseDialog::resizeEvent(event);
    if (fitWidth_) frp->zoomToWidth();
}

bool TfPreview::prepare()
{
    if (!rp()) return false;
    try {
        BusyCursor busy;
        rp()->prepare();
    } catch (const std::exception& e) {
        frp->setReport(nullptr);
        rr::dialogs().error("Raportul " + ReportBaseName(reportFileName()) + " nu poate fi pregatit:\n" + e.what());
        return false;
    }
    frp->setReport(rp()->prepared());
    foundPage_ = 0;
    foundItem_ = -1;
    return true;
}

void TfPreview::FormShow()
{
    closing_ = false;
    assignKeys();
    if (!prepare()) {
        // Nothing to show: the window closes without waiting for the user.
        QMetaObject::invokeMethod(this, &TfPreview::GataExecute, Qt::QueuedConnection);
        return;
    }
    fitWidth_ = true;
    if (layout()) layout()->activate();
    frp->zoomToWidth();

    // The sort lists: the columns of the first bound dataset, the choices kept only when the
    // sort panel asked for the new layout.
    std::array<QString, kSortColumns> chosen;
    for (int i = 0; i < kSortColumns; ++i) {
        QComboBox* c = crt[std::size_t(i)];
        if (c->currentIndex() >= 0) chosen[std::size_t(i)] = c->currentText();
        c->clear();
    }
    if (rr::data::Dataset* ds = firstBoundDataset(); ds && ds->active()) {
        QStringList names;
        for (const auto& f : ds->fieldDefs()) names << QString::fromStdString(f.name);
        for (int i = 0; i < kSortColumns; ++i) {
            QComboBox* c = crt[std::size_t(i)];
            c->addItems(names);
            c->setCurrentIndex(reincarcare && !chosen[std::size_t(i)].isEmpty() ? c->findText(chosen[std::size_t(i)]) : -1);
        }
    }
    frp->setFocus();
}

bool TfPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cata) {
        if (event->type() == QEvent::FocusIn) {
            al->setEnabled(false);   // typing is the search text's
        } else if (event->type() == QEvent::FocusOut) {
            al->setEnabled(true);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                if (fn->isEnabled() && cata->text() == textCautat) fnClick();
                else JvXPButton1Click();
                return true;
            }
            if (key->key() == Qt::Key_Escape) {
                closeSearch();
                return true;
            }
        }
        return rr::BaseDialog::eventFilter(watched, event);
    }
    if (watched == frp->viewport() || watched == frp->widget()) {
        if (event->type() == QEvent::MouseButtonPress && panc->isVisible()) {
            closeSearch();
        } else if (event->type() == QEvent::Wheel) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            const int delta = wheel->angleDelta().y() != 0 ? wheel->angleDelta().y() : wheel->angleDelta().x();
            if (delta == 0) return true;
            const int notches = std::max(1, std::abs(delta) / 120);
            const bool down = delta < 0;
            const bool noButton = wheel->buttons() == Qt::NoButton;
            const auto mods = wheel->modifiers() & ~Qt::KeypadModifier;
            for (int i = 0; i < notches; ++i) {
                if (noButton && mods == Qt::ControlModifier) down ? MiscoreazaClick() : MaresteClick();
                else if (noButton && mods == Qt::ShiftModifier) down ? DreaptaExecute() : StangaExecute();
                else down ? SusExecute() : JosExecute();
            }
            return true;
        }
    }
    if (al->isEnabled() && toolbar_->keypadZoom(*this, watched, event, [](QAction*) { return true; })) return true;
    return rr::BaseDialog::eventFilter(watched, event);
}

void TfPreview::updatePageLabel()
{
    PreviewToolbar::showPage(*lPagina, *frp);
}

void TfPreview::MaresteClick()
{
    fitWidth_ = false;
    frp->setZoom(std::min(frp->zoom() + kZoomStep, PreviewControl::kMaxZoom));
}

void TfPreview::MiscoreazaClick()
{
    fitWidth_ = false;
    frp->setZoom(std::max(frp->zoom() - kZoomStep, kMinZoom));
}

void TfPreview::UrmatoareaClick() { frp->setPageNumber(frp->pageNumber() + 1); }
void TfPreview::AnterioaraClick() { frp->setPageNumber(frp->pageNumber() - 1); }
void TfPreview::PrimaClick() { frp->setPageNumber(1); }
void TfPreview::UltimaClick() { frp->setPageNumber(frp->pageCount()); }
void TfPreview::SusExecute() { PreviewToolbar::scrollOn(frp->verticalScrollBar(), kScrollStep); }
void TfPreview::JosExecute() { PreviewToolbar::scrollBack(frp->verticalScrollBar(), kScrollStep); }
void TfPreview::StangaExecute() { PreviewToolbar::scrollBack(frp->horizontalScrollBar(), kScrollStep); }
void TfPreview::DreaptaExecute() { PreviewToolbar::scrollOn(frp->horizontalScrollBar(), kScrollStep); }

void TfPreview::SpeedButton1Click() { pans->setVisible(!pans->isVisible()); }

void TfPreview::refClick()
{
    QString sort;
    for (int i = 0; i < kSortColumns; ++i) {
        const QComboBox* c = crt[std::size_t(i)];
        if (c->currentIndex() < 0) continue;
        if (!sort.isEmpty()) sort += ',';
        sort += c->currentText() + (sw[std::size_t(i)]->isChecked() ? QStringLiteral(" desc") : QStringLiteral(" asc"));
    }
    rr::data::Dataset* ds = firstBoundDataset();
    if (ds && ds->active() && ds->kind() != rr::data::DatasetKind::Memory) {
        try {
            ds->setSortFields(sort.toStdString());
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    reincarcare = true;
    FormShow();
    reincarcare = false;
    SpeedButton1Click();
}

void TfPreview::prepareAgain()
{
    const int page = frp->pageNumber();
    const int zoom = frp->zoom();
    const bool fit = fitWidth_;
    if (!prepare()) return;
    frp->setZoom(zoom);
    fitWidth_ = fit;
    frp->setPageNumber(std::min(page, frp->pageCount()));
}

void TfPreview::TiparesteClick()
{
    if (!rp() || !rp()->prepared()) return;
    rp()->printSettings() = printOptions();
    PrintReport(*rp(), this);
    prepareAgain();
}

void TfPreview::SetariImprimantaClick()
{
    if (!rp()) return;
    if (!rp()->prepared()) prepare();
    rp()->printSettings() = printOptions();
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(printer, *rp());
    InstallRomanianTexts();
    QPrintDialog dialog(&printer, this);
    PrepareStandardDialog(dialog);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setMinMax(1, std::max(1, rp()->pageCount()));
    if (dialog.exec() != QDialog::Accepted) return;
    PrintSettings& s = printOptions();
    s.outputFile.clear();
    s.printerName = printer.printerName().toStdString();
    keepPrintChoices(printer, s);
    rp()->printSettings() = s;
}

void TfPreview::calculatorClick()
{
    // The program's one calculator, as the banded preview starts it (the user setting
    // "Calculator", else the desktop's own).
    if (!fVeskoPreview) fVeskoPreview = new TfVeskoPreview();
    fVeskoPreview->calculatorClick();
}

void TfPreview::exportuClick() { popExport->popup(exportu->mapToGlobal(QPoint(1, exportu->height() - 1))); }

void TfPreview::CautaExecute()
{
    if (panc->isVisible()) return;
    panc->show();
    cata->clear();
    cata->setFocus();
}

void TfPreview::JvXPButton1Click()
{
    frp->clearMark();
    foundPage_ = 0;
    foundItem_ = -1;
    fn->setEnabled(true);
    cata->setFocus();
    textCautat = cata->text();
    findText(false);
}

void TfPreview::fnClick()
{
    findText(true);
    cata->setFocus();
}

bool TfPreview::findText(bool next)
{
    const PreparedReport* pages = rp() ? rp()->prepared() : nullptr;
    if (!pages || textCautat.isEmpty() || pages->pageCount() == 0) return false;
    int page = 0, item = 0;   // where the search begins (page from 0)
    if (next && foundPage_ > 0) {
        page = foundPage_ - 1;
        item = foundItem_ + 1;
    } else {
        page = cbcata->isChecked() ? 0 : std::max(0, frp->pageNumber() - 1);
    }
    const int count = pages->pageCount();
    for (int step = 0; step <= count; ++step) {
        const int p = (page + step) % count;
        const auto& items = pages->pages[std::size_t(p)].items;
        for (int i = step == 0 ? item : 0; i < int(items.size()); ++i) {
            const DrawItem& it = items[std::size_t(i)];
            if (it.kind != DrawItem::Kind::Text) continue;
            if (!pages->itemText(it, p).contains(textCautat, Qt::CaseInsensitive)) continue;
            foundPage_ = p + 1;
            foundItem_ = i;
            frp->setMark(foundPage_, it.rect);
            return true;
        }
    }
    rr::dialogs().information("Textul \"" + textCautat.toStdString() + "\" nu a fost gasit.");
    return false;
}

void TfPreview::closeSearch()
{
    frp->setFocus();
    panc->hide();
    fn->setEnabled(false);
    frp->clearMark();
    foundPage_ = 0;
    foundItem_ = -1;
}

void TfPreview::GataExecute()
{
    if (panc->isVisible()) {
        closeSearch();
        return;
    }
    if (isVisible()) done(2);
}

void TfPreview::reject() { GataExecute(); }

void TfPreview::done(int result)
{
    if (!closing_) {
        closing_ = true;
        // The first bound dataset goes back to its order of before the run.
        if (rr::data::Dataset* ds = firstBoundDataset();
            ds && ds->active() && ds->kind() != rr::data::DatasetKind::Memory && ds->sortFields() != sortareInitiala) {
            try {
                ds->setSortFields(sortareInitiala);
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
        }
        for (QComboBox* c : crt) c->setCurrentIndex(-1);
        panc->hide();
        fn->setEnabled(false);
        al->setEnabled(true);
        fitWidth_ = false;
        frp->setReport(nullptr);
    }
    rr::BaseDialog::done(result);
}

// ------------------------------------------------------------------ the exports

void TfPreview::EpdfClick()
{
    if (!rp() || !rp()->prepared()) return;
    CurrentFolderKept folder;
    sd.filter = QStringLiteral("Document PDF|*.pdf");
    sd.defaultExt = QStringLiteral("pdf");
    sd.filterIndex = 1;
    sd.fileName = QString::fromStdString(ReportBaseName(reportFileName()));
    if (!sd.execute(this)) return;
    QString out = sd.fileName;
    if (QFileInfo(out).suffix().isEmpty()) out += QStringLiteral(".pdf");
    if (QFileInfo::exists(out) && !rr::dialogs().askYesNo(OverwriteQuestion(out.toStdString()))) return;
    try {
        BusyCursor busy;
        writeReportPdf(*rp()->prepared(), out, QString::fromStdString(ReportBaseName(reportFileName())));
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    prepareAgain();
    rr::dialogs().information(kExportDone);
}

void TfPreview::exportData(ExportFormat format, const QString& filter, const QString& extension)
{
    CurrentFolderKept folder;
    const std::string name = ReportBaseName(reportFileName());
    sd.filter = filter;
    sd.defaultExt = extension;
    sd.filterIndex = 1;
    sd.fileName = QString::fromStdString(name);
    if (!sd.execute(this)) return;
    const std::string out = ExportFileName(sd.fileName.toStdString(), format);
    if (QFileInfo::exists(QString::fromStdString(out)) && !rr::dialogs().askYesNo(OverwriteQuestion(out))) return;
    if (rr::data::Dataset* ds = firstBoundExportDataset()) {
        ExportOptions options;
        options.header = true;
        options.quoting = CsvQuoting::AllText;
        options.generator = name;
        try {
            BusyCursor busy;
            WriteExport(format, *ds, DatasetColumns(*ds), ExportRegionalSettings(), out, options);
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
    }
    rr::dialogs().information(kExportDone);
}

void TfPreview::EtxtClick()
{
    exportData(ExportFormat::Txt, QStringLiteral("Fisier Text (decat cu datele)|*.txt"), QStringLiteral("txt"));
}

void TfPreview::EcsvClick()
{
    exportData(ExportFormat::Csv, QStringLiteral("Fisier Text CSV (decat cu datele)|*.csv"), QStringLiteral("csv"));
}

void TfPreview::ExlsClick()
{
    exportData(ExportFormat::Xlsx, QStringLiteral("Fisier Excel (decat cu datele)|*.xlsx"), QStringLiteral("xlsx"));
}

void TfPreview::Eods_jdClick()
{
    exportData(ExportFormat::Ods, QStringLiteral("Document OpenOffice (decat datele)|*.ods"), QStringLiteral("ods"));
}

} // namespace rr::preview
