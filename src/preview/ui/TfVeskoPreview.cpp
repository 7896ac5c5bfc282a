#include "preview/ui/TfVeskoPreview.h"

#include "controls/UserSettings.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/Report.h"
#include "preview/ReportLayout.h"
#include "preview/ReportTexts.h"
#include "preview/ui/PreviewControl.h"
#include "preview/ui/MakePreviewToolbar.h"
#include "preview/ui/PreviewToolbar.h"
#include "preview/ui/ReportPrinter.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"
#include "ui_TfVeskoPreview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QActionGroup>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QProcess>
#include <QScrollBar>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>

#include <map>

namespace rr::preview {

namespace {


// ------------------------------------------------------------------ the calculator

constexpr const char* kNoCalculator = "Nu a fost gasit niciun program Calculator instalat.";
constexpr const char* kCalculatorFailed = "Programul Calculator nu a putut fi pornit: %1";

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)

// The keys of a desktop entry's [Desktop Entry] group, string escapes undone (\s \n \t \r \\).
std::map<QString, QString> readDesktopEntry(const QString& path)
{
    std::map<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return keys;
    bool inGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (!inGroup || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.contains('[')) continue;   // translations
        QString value;
        const QString raw = line.mid(eq + 1).trimmed();
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\' || i + 1 == raw.size()) {
                value += raw[i];
                continue;
            }
            const QChar e = raw[++i];
            value += e == 's' ? QChar(' ') : e == 'n' ? QChar('\n') : e == 't' ? QChar('\t') : e == 'r' ? QChar('\r') : e;
        }
        keys.emplace(key, value);
    }
    return keys;
}

bool listHas(const QString& list, const QStringList& any)
{
    const QStringList items = list.split(';', Qt::SkipEmptyParts);
    for (const QString& a : any)
        if (items.contains(a, Qt::CaseInsensitive)) return true;
    return false;
}

// The argument vector of an Exec line: quoting as desktop entries have it, the field codes
// for files and addresses left out, %c the entry's name, %k its file, %% a per cent sign.
QStringList execArguments(const QString& exec, const std::map<QString, QString>& entry, const QString& path)
{
    QStringList words;
    QString word;
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) word += exec[++i];
            else if (c == '"') quoted = false;
            else word += c;
        } else if (c == '"') {
            quoted = inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words << word;

    auto value = [&entry](const char* key) {
        auto it = entry.find(QString::fromLatin1(key));
        return it == entry.end() ? QString() : it->second;
    };
    QStringList args;
    for (const QString& w : words) {
        if (w == QLatin1String("%i")) {
            if (!value("Icon").isEmpty()) args << QStringLiteral("--icon") << value("Icon");
            continue;
        }
        QString out;
        bool onlyCodes = true;
        for (qsizetype i = 0; i < w.size(); ++i) {
            if (w[i] != '%' || i + 1 == w.size()) {
                out += w[i];
                onlyCodes = false;
                continue;
            }
            const QChar code = w[++i];
            if (code == '%') out += '%';
            else if (code == 'c') out += value("Name");
            else if (code == 'k') out += path;
            else continue;   // files, addresses and the deprecated codes: nothing to give
            onlyCodes = false;
        }
        if (!onlyCodes) args << out;
    }
    return args;
}

bool runnable(const QString& program)
{
    if (program.isEmpty()) return false;
    if (program.contains('/')) return QFileInfo(program).isExecutable();
    return !QStandardPaths::findExecutable(program).isEmpty();
}

// The first desktop entry of the Calculator category, the user's folder before the system's;
// an entry found in an earlier folder hides the one of the same name in a later folder.
QStringList desktopCalculator()
{
    const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts);
    QSet<QString> seen;
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QStringList files;
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) files << it.next();
        files.sort();
        for (const QString& path : files) {
            const QString id = QDir(folder).relativeFilePath(path).replace('/', '-');
            if (seen.contains(id)) continue;
            seen.insert(id);
            auto entry = readDesktopEntry(path);
            auto value = [&entry](const char* key) {
                auto f = entry.find(QString::fromLatin1(key));
                return f == entry.end() ? QString() : f->second;
            };
            if (value("Type") != QLatin1String("Application") || !listHas(value("Categories"), {"Calculator"})) continue;
            if (value("Hidden") == QLatin1String("true")) continue;
            if (!value("OnlyShowIn").isEmpty() && !listHas(value("OnlyShowIn"), desktops)) continue;
            if (listHas(value("NotShowIn"), desktops)) continue;
            if (!value("TryExec").isEmpty() && !runnable(value("TryExec"))) continue;
            const QStringList command = execArguments(value("Exec"), entry, path);
            if (!command.isEmpty() && runnable(command.front())) return command;
        }
    }
    return {};
}

#endif

// The program and arguments of the calculator (empty when there is none).
QStringList calculatorCommand()
{
    const auto settings = rr::controls::userSettingsForKey(QStringLiteral("Software\\Varnelt"));
    const QString named = settings->value(QStringLiteral("Calculator")).toString().trimmed();
    if (!named.isEmpty()) return QProcess::splitCommand(named);
#if defined(Q_OS_WIN)
    return {QStringLiteral("calc.exe")};
#elif defined(Q_OS_MACOS)
    return {QStringLiteral("open"), QStringLiteral("-a"), QStringLiteral("Calculator")};
#else
    return desktopCalculator();
#endif
}

rr::data::Tdm* dm() { return rr::data::currentDm(); }

// ------------------------------------------------------------------ the exports

constexpr const char* kExportFilter = "Text|*.txt|Text CSV|*.csv|Microsoft Excel|*.xlsx|OpenOffice ODS|*.ods";
constexpr const char* kExportDone = "Exportul s-a incheiat cu success!";
constexpr const char* kWithHeader = "Doriti export cu cap de tabel?";


} // namespace

RegionalSettings ExportRegionalSettings()
{
    RegionalSettings r;
    const QString decimal = rr::program().separatorZecimalSistem;
    if (decimal.size() == 1) r.decimalSeparator = decimal.toStdString();
    r.listSeparator = ListSeparatorFor(r.decimalSeparator);
    return r;
}

TfVeskoPreview::TfVeskoPreview(QWidget* parent) : rr::BaseDialog(parent), ui(std::make_unique<Ui::TfVeskoPreview>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fVeskoPreview"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    Panel1 = ui->Panel1;
    qp = ui->qp;
    Tipareste = ui->Tipareste;
    Miscoreaza = ui->Miscoreaza;
    Mareste = ui->Mareste;
    Prima = ui->Prima;
    Anterioara = ui->Anterioara;
    Urmatoarea = ui->Urmatoarea;
    Ultima = ui->Ultima;
    calculator = ui->calculator;
    SetariImprimanta = ui->SetariImprimanta;
    iesi = ui->iesi;
    exportu = ui->exportu;
    rg1 = ui->rg1;
    rg1RO = ui->rbRO;
    rg1EN = ui->rbEN;
    lPagina = ui->lPagina;
    pm = new QMenu(this);
    pm->setObjectName(QStringLiteral("pm"));

    // The shared toolbar's actions, then the export of this window.
    toolbar_ = MakePreviewToolbar(*this, QStringLiteral("Inchide"));
    exporte = toolbar_->addAction("exporte", QStringLiteral("Export"), [this] { exportuClick(); });

    // The keys of this design beside the shared ones.
    exporte->setShortcut(QKeySequence(Qt::Key_E));
    Gata->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_F4), QKeySequence(Qt::Key_Escape)});
    sd.filter = QString::fromLatin1(kExportFilter);
    sd.defaultExt = QStringLiteral("txt");
    translateLabels = [](TfVeskoPreview& p, const QString& language) { p.TranslateReportLabels(language); };
    rebuildSortMenu = [](TfVeskoPreview& p) { p.RebuildSortMenu(); };

    const std::pair<QToolButton*, QAction*> buttons[] = {
        {Prima, PrimaPagina}, {Anterioara, PriorPage}, {Urmatoarea, NextPage}, {Ultima, UltimaPagina},
        {Mareste, Zoomin},    {Miscoreaza, Zoomout},   {exportu, exporte},     {calculator, ACalculator},
        {SetariImprimanta, PrinterSetup}, {Tipareste, Tipareestea}, {iesi, Gata}};
    PreviewToolbar::setPictures({{Prima, Picture::First},       {Anterioara, Picture::Prior},  {Urmatoarea, Picture::Next},
                                 {Ultima, Picture::Last},       {Mareste, Picture::ZoomIn},    {Miscoreaza, Picture::ZoomOut},
                                 {exportu, Picture::Export},    {calculator, Picture::Calculator},
                                 {SetariImprimanta, Picture::PrinterSetup}, {Tipareste, Picture::Print}, {iesi, Picture::Exit}});
    for (const auto& [button, action] : buttons) {
        const QString hint = button->toolTip();
        connect(button, &QToolButton::clicked, action, &QAction::trigger);
        button->setToolTip(hint);
    }

    QCoreApplication::instance()->installEventFilter(this);
    connect(qp, &PreviewControl::pageChanged, this, [this] { updatePageLabel(); });
    connect(qp, &PreviewControl::zoomChanged, this, [this] { updatePageLabel(); });
    auto popupSortMenu = [this](QWidget* w, const QPoint& pos) {
        if (!pm->isEmpty()) pm->popup(w->mapToGlobal(pos));
    };
    connect(qp, &QWidget::customContextMenuRequested, this, [=, this](const QPoint& p) { popupSortMenu(qp, p); });
    connect(Panel1, &QWidget::customContextMenuRequested, this,
            [=, this](const QPoint& p) { popupSortMenu(Panel1, p); });
    connect(rg1RO, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rg1Click();
    });
    connect(rg1EN, &QRadioButton::toggled, this, [this](bool on) {
        if (on) rg1Click();
    });
}

TfVeskoPreview::~TfVeskoPreview() = default;

void TfVeskoPreview::assignKeys()
{
    // Sus scrolls up, Jos down.
    toolbar_->assignKeys(Sus, Jos);
}

void TfVeskoPreview::showEvent(QShowEvent* event)
{
    rr::BaseDialog::showEvent(event);
    // The report area stays white whatever colour the program gives its dialogs.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    FormShow();
}

void TfVeskoPreview::FormShow()
{
    closing_ = false;
    rg1->setEnabled(true);
    rg1->setVisible(dm() && dm()->comutatorLimba);

    rr::data::Dataset* ds = raport ? raport->dataset() : nullptr;
    if (ds && !raport->showsWithoutRows && (!ds->active() || ds->isEmpty())) {
        // Nothing to show: the window closes without waiting for the user.
        QMetaObject::invokeMethod(this, &TfVeskoPreview::GataExecute, Qt::QueuedConnection);
        return;
    }
    assignKeys();
    if (raport) {
        raport->prepare();
        qp->setReport(raport->prepared());
        fitWidth_ = true;
        if (layout()) layout()->activate();
        qp->zoomToWidth();
    }
    if (rebuildSortMenu) rebuildSortMenu(*this);
    qp->setFocus();
}

void TfVeskoPreview::resizeEvent(QResizeEvent* event)
{
    rr::BaseDialog::resizeEvent(event);
    // The window reaches its full size after the show; the page follows until the user zooms.
    if (fitWidth_) qp->zoomToWidth();
}

bool TfVeskoPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (toolbar_->keypadZoom(*this, watched, event, [](QAction* zoom) { return zoom->isEnabled(); })) return true;
    return rr::BaseDialog::eventFilter(watched, event);
}

void TfVeskoPreview::updatePageLabel()
{
    PreviewToolbar::showPage(*lPagina, *qp);
}

void TfVeskoPreview::MaresteClick()
{
    fitWidth_ = false;
    qp->setZoom(qp->zoom() + kZoomStep);
}

void TfVeskoPreview::MiscoreazaClick()
{
    fitWidth_ = false;
    qp->setZoom(qp->zoom() - kZoomStep);
}

void TfVeskoPreview::UrmatoareaClick() { qp->setPageNumber(qp->pageNumber() + 1); }
void TfVeskoPreview::AnterioaraClick() { qp->setPageNumber(qp->pageNumber() - 1); }
void TfVeskoPreview::PrimaClick() { qp->setPageNumber(1); }
void TfVeskoPreview::UltimaClick() { qp->setPageNumber(raport ? raport->pageCount() : qp->pageCount()); }

void TfVeskoPreview::SusExecute() { PreviewToolbar::scrollBack(qp->verticalScrollBar(), kScrollStep); }
void TfVeskoPreview::JosExecute() { PreviewToolbar::scrollOn(qp->verticalScrollBar(), kScrollStep); }
void TfVeskoPreview::StangaExecute() { PreviewToolbar::scrollBack(qp->horizontalScrollBar(), kScrollStep); }
void TfVeskoPreview::DreaptaExecute() { PreviewToolbar::scrollOn(qp->horizontalScrollBar(), kScrollStep); }

void TfVeskoPreview::TiparesteClick()
{
    if (raport) PrintReport(*raport, this);
}

void TfVeskoPreview::SetariImprimantaClick()
{
    if (raport) PrinterSetupReport(*raport, this);
}

void TfVeskoPreview::exportuClick()
{
    rr::data::Dataset* ds = raport ? raport->dataset() : nullptr;
    if (!ds) return;
    CurrentFolderKept folder;
    if (!sd.execute(this)) return;
    const ExportFormat format = ExportFormatOfType(sd.filterIndex);
    // The file written: the chosen name whole, its own extension replaced by the type's.
    const std::string out = ExportFileName(sd.fileName.toStdString(), format);
    if (QFileInfo::exists(QString::fromStdString(out)) && !rr::dialogs().askYesNo(OverwriteQuestion(out))) return;
    ExportOptions options;
    if (format != ExportFormat::Ods) options.header = rr::dialogs().askYesNo(kWithHeader);
    try {
        BusyCursor busy;
        std::vector<ExportColumn> columns = DatasetColumns(*ds);
        // English headers while the labels are English; the TXT header stays as it is.
        rr::data::Tdm* d = dm();
        if (format != ExportFormat::Txt && d && d->limbaEngleza) {
            const ReportDictionary words = ReportDictionary::load(d->db, d->prefixSchema);
            exportWords_ = &words;
            for (auto& c : columns) c.caption = TranslateReportWord(c.caption);
            exportWords_ = nullptr;
        }
        WriteExport(format, *ds, columns, ExportRegionalSettings(), out, options);
    } catch (const std::exception& e) {
        exportWords_ = nullptr;
        rr::dialogs().error(e.what());
        return;
    }
    rr::dialogs().information(kExportDone);
}

std::string TfVeskoPreview::TranslateReportWord(const std::string& word) const
{
    return exportWords_ ? exportWords_->translateWord(word) : TrimReportWord(word);
}

void TfVeskoPreview::TranslateReportLabels(const QString& language)
{
    if (language != QLatin1String("EN") && language != QLatin1String("RO")) return;
    const bool english = language == QLatin1String("EN");
    rr::data::Tdm* d = dm();
    if (d) d->limbaEngleza = english;
    if (!raport) return;
    // The form's before-print step runs in both languages (it fills the signature block, the
    // print date and the labels of the run); in English the captions it puts back are
    // translated again after it.
    std::function<void(Report&)> beforePrint = raport->beforePrint;
    try {
        if (d) {
            const ReportDictionary words = ReportDictionary::load(d->db, d->prefixSchema);
            TranslateReportCaptions(*raport, words, english);
            if (english)
                raport->beforePrint = [first = beforePrint, words](Report& r) {
                    if (first) first(r);
                    TranslateReportCaptions(r, words, true);
                };
        }
        raport->prepare();
    } catch (const std::exception& e) {
        raport->beforePrint = beforePrint;
        rr::dialogs().error(e.what());
        return;
    }
    raport->beforePrint = beforePrint;
    qp->setReport(raport->prepared());   // page 1, the zoom kept
}

void TfVeskoPreview::RebuildSortMenu()
{
    // The old entries go after the event that may have come from one of them.
    for (QAction* old : pm->actions()) {
        pm->removeAction(old);
        old->deleteLater();
    }
    if (sortEntries_) sortEntries_->deleteLater();
    sortEntries_ = new QActionGroup(this);
    sortEntries_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    rr::data::Dataset* ds = raport ? raport->dataset() : nullptr;
    if (!ds) return;
    for (const auto& f : ds->fieldDefs()) {
        const QString name = QString::fromStdString(f.name);
        QAction* entry = pm->addAction(name);
        entry->setObjectName(name);
        entry->setCheckable(true);
        entry->setChecked(false);
        entry->setActionGroup(sortEntries_);
        connect(entry, &QAction::triggered, this, [this, entry] { ActiveazasortareClick(entry); });
    }
}

void TfVeskoPreview::ActiveazasortareClick(QAction* entry)
{
    rr::data::Dataset* ds = raport ? raport->dataset() : nullptr;
    if (!ds || !entry) return;
    QString key;
    for (QAction* a : pm->actions())
        if (a->isChecked()) {
            key = a->objectName();
            break;
        }
    if (ds->kind() != rr::data::DatasetKind::Memory) {
        try {
            BusyCursor busy;
            ds->setSortFields(key.toStdString());
            ds->refresh();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
    }
    FormShow();
}

void TfVeskoPreview::calculatorClick() { startCalculator(); }

void TfVeskoPreview::startCalculator()
{
    QStringList command = calculatorCommand();
    if (command.isEmpty()) {
        rr::dialogs().warning(kNoCalculator);
        return;
    }
    const QString program = command.takeFirst();
    if (!QProcess::startDetached(program, command))
        rr::dialogs().warning(QString::fromLatin1(kCalculatorFailed).arg(program).toStdString());
}

void TfVeskoPreview::rg1Click()
{
    if (!rg1->isEnabled() || !translateLabels) return;
    translateLabels(*this, rg1EN->isChecked() ? QStringLiteral("EN") : QStringLiteral("RO"));
}

void TfVeskoPreview::GataExecute()
{
    if (closing_) return;
    if (dm() && dm()->limbaEngleza) {
        if (translateLabels) translateLabels(*this, QStringLiteral("RO"));
        // Disabled first, so that selecting RO starts no translation of its own.
        rg1->setEnabled(false);
        rg1RO->setChecked(true);
    }
    if (dm()) dm()->comutatorLimba = false;
    done(2);
}

void TfVeskoPreview::reject() { GataExecute(); }

void TfVeskoPreview::done(int result)
{
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    rr::BaseDialog::done(result);
}

void TfVeskoPreview::FormClose()
{
    if (raport) {
        if (rr::data::Dataset* ds = raport->dataset(); ds && ds->active() && ds->kind() != rr::data::DatasetKind::Memory &&
                                                       !ds->sortFields().empty())
            ds->setSortFields({});
    }
    fitWidth_ = false;
    qp->setReport(nullptr);
    raport = nullptr;
}

int PreviewReport(TfVeskoPreview& preview, Report& report)
{
    rr::data::LogUsage(report.name(), "ShowRaport");
    preview.raport = &report;
    preview.setWindowState(preview.windowState() | Qt::WindowMaximized);
    return preview.exec();
}

} // namespace rr::preview
