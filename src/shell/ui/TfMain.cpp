#include "shell/ui/TfMain.h"

#include "ui_TfMain.h"

#include "data/UsageLog.h"
#include "controls/TKelmarHint.h"
#include "controls/TVeskoButton.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "shell/ui/Appearance.h"
#include "ground/ui/BaseDialog.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"
#include "shell/ui/TfLogin.h"
#include "shell/ui/TfMonitor.h"
#include "shell/ui/TfRetea.h"
#include "shell/ui/TfSplash.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QThread>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <filesystem>
#include <functional>

namespace rr {

using namespace rr::data;

namespace {
const char* const kCaptions[9] = {"Avans", "Lichidare", "Personal", "Raportari", "Operatii banca date",
                                  "Liste", "Operatii speciale", "Deschidere luna", "Module"};
const char* const kNotBuilt = "Functia nu este disponibila in aceasta versiune";

// A colour of the design, written as Windows writes it (0x00BBGGRR).
QColor designColour(int bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

void setColours(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette pal = w->palette();
    if (background.isValid()) pal.setColor(QPalette::Window, background);
    if (text.isValid()) pal.setColor(QPalette::WindowText, text);
    w->setPalette(pal);
}
} // namespace

// ---------------------------------------------------------------- TVrMatrix

TVrMatrix::TVrMatrix(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    timer_.setInterval(kDefaultInterval);
    connect(&timer_, &QTimer::timeout, this, &TVrMatrix::step);
    timer_.start();
}

void TVrMatrix::setText(const QString& text)
{
    text_ = text;
    offset_ = 0;
    update();
}

void TVrMatrix::setInterval(int milliseconds)
{
    timer_.setInterval(milliseconds > 0 ? milliseconds : kDefaultInterval);
}

QString TVrMatrix::visibleText() const
{
    if (text_.isEmpty()) return QString(kCharacters, ' ');
    // The text goes round with a gap of blanks after it, as wide as the display.
    const QString ring = text_ + QString(kCharacters, ' ');
    QString out;
    out.reserve(kCharacters);
    for (int i = 0; i < kCharacters; ++i) out += ring[(offset_ + i) % ring.size()];
    return out;
}

void TVrMatrix::step()
{
    if (text_.isEmpty()) return;
    ++offset_;
    update();
}

void TVrMatrix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // One cell per character; its unlit LEDs show as a faint grid of dots.
    const double cell = double(width()) / kCharacters;
    const QColor off(0, 48, 48), on(0, 255, 255);
    for (int i = 0; i < kCharacters; ++i)
        for (int r = 0; r < 13; ++r)
            for (int c = 0; c < 9; ++c)
                p.fillRect(QRectF(i * cell + 1 + c * (cell - 2) / 9, 2 + r * (height() - 4) / 13.0, 0.8, 0.8), off);
    QFont font("Courier New");
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    font.setPixelSize(height() - 6);
    p.setFont(font);
    p.setPen(on);
    const QString shown = visibleText();
    for (int i = 0; i < kCharacters; ++i)
        p.drawText(QRectF(i * cell, 0, cell, height()), Qt::AlignCenter, QString(shown[i]));
}

void TVrMatrix::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (rect().contains(event->position().toPoint())) emit clicked();
}

// ---------------------------------------------------------------- TfMain

TfMain::TfMain(QWidget* parent) : QWidget(parent), ui(std::make_unique<Ui::TfMain>())
{
    ui->setupUi(this);
    setObjectName("fMain");
    setWindowTitle("Riradur");
    setColours(this, designColour(0xF0FBFF), QColor());   // cream
    setAutoFillBackground(true);
    Panel1 = ui->Panel1;
    Label1 = ui->Label1;
    Panel2 = ui->Panel2;
    img = ui->img;
    matrix = ui->matrix;
    getVersiuni = ui->getVersiuni;
    setColours(Panel1, designColour(16766894), QColor());
    setColours(Label1, QColor(), designColour(8404992));
    setColours(Panel2, designColour(0x800000), Qt::white);   // navy
    // The version history comes with the update subsystem; without it the button stays disabled.
    getVersiuni->setEnabled(false);
    getVersiuni->setToolTip(kNotBuilt);
    connect(getVersiuni, &QToolButton::clicked, this, [] {
        if (auto history = VersionHistory()) history();
    });
    liveupdatetm.setSingleShot(true);
    liveupdatetm.setInterval(1000);
    connect(&liveupdatetm, &QTimer::timeout, this, [this] {
        liveupdatetm.stop();
        if (auto start = LiveUpdate()) start();
    });

    TVeskoButton* const designed[9] = {ui->VeskoButton1, ui->VeskoButton2, ui->VeskoButton3,
                                       ui->VeskoButton4, ui->VeskoButton5, ui->VeskoButton6,
                                       ui->VeskoButton7, ui->VeskoButton8, ui->VeskoButton9};
    for (int i = 0; i < 9; ++i) {
        TVeskoButton* b = designed[i];
        // The common look of the program's buttons.
        b->XRound = b->YRound = 5;
        b->XShadowDepth = 0;
        b->YShadowDepth = 2;
        b->BorderSize = 0;
        b->TubeEfect = true;
        b->Decoration = false;
        b->FromColor = designColour(3552822);
        b->ToColor = QColor(192, 192, 192);   // silver
        b->CaptionFont = QFont("Arial", 12, QFont::Bold);
        b->FirstCaptionFont = QFont("Arial", 12);
        b->setCaption(kCaptions[i]);
        b->setEnabled(false);
        b->setToolTip(kNotBuilt);
        buttons[i] = b;
        connect(b, &TVeskoButton::clicked, this, [this, i] { VeskoButtonClick(i + 1); });
    }

    // FormCreate: the application's hints go through DoShowHint. The shaped hint window,
    // created after it, comes first while it is enabled.
    qApp->installEventFilter(this);
    hint = new TKelmarHint(this);
    hint->Font = QFont("Arial", 10, QFont::Bold);
    hint->TextColor = Qt::black;
    hint->HasFrame = true;
    hint->Shape = TKelmarHint::ShapeKind::skRoundRectangle;
    hint->StartColor = QColor(0, 255, 255);
    hint->EndColor = QColor(166, 255, 255);
    hint->FrameColor = Qt::blue;
    hint->HideTimeout = kHintHideTimeout;   // the same pause as the standard hints

    // The actions of the window; the menu buttons register their own hot keys.
    ActionList1 = new QActionGroup(this);
    ActionList1->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    Action1 = new QAction("Action1", ActionList1);
    Action1->setShortcut(Qt::Key_F10);
    Action1->setEnabled(false);
    Action1->setVisible(false);
    Action2 = new QAction("Cauta Salariat", ActionList1);
    Action2->setShortcut(Qt::Key_F11);
    Action2->setEnabled(false);
    connect(Action2, &QAction::triggered, this, [this] {
        auto form = EmployeeSearch();
        if (!form || !program().modules) return;
        if (QDialog* f = form()) ShowFormModal(*f);
        matrix->setText(caption_);
    });
    Bugs = new QAction("Bugs", ActionList1);
    Bugs->setShortcut(Qt::Key_F12);
    Bugs->setEnabled(false);
    connect(Bugs, &QAction::triggered, this, &TfMain::BugsExecute);
    addActions(ActionList1->actions());

    connect(matrix, &TVrMatrix::clicked, this, &TfMain::matrixClick);

    // The designed places, which the anchors keep on every size.
    const std::function<void(QWidget*)> collect = [&](QWidget* parent) {
        for (QObject* o : parent->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow()) continue;
            const QVariant a = w->property("anchors");
            if (a.isValid()) {
                const QStringList sides = a.toString().split(',', Qt::SkipEmptyParts);
                anchored_.push_back({w, w->geometry(), parent->size(), sides.contains("left"), sides.contains("top"),
                                     sides.contains("right"), sides.contains("bottom")});
            }
            collect(w);
        }
    };
    collect(this);
    ArrangeControls();
}

TfMain::~TfMain() { qApp->removeEventFilter(this); }

QString TfMain::setting(const char* key, const char* fallback) const
{
    const IniFile appIni((std::filesystem::path(program().installationFolder) / "app.ini").string());
    return QString::fromStdString(appIni.readString(kConfigSection, key, fallback));
}

void TfMain::matrixClick() { QDesktopServices::openUrl(QUrl(setting("paginaProgram", kProgramPage))); }

void TfMain::BugsExecute() { QDesktopServices::openUrl(QUrl(setting("paginaProbleme", kProblemPage))); }

bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click on the user label: the user administration for a program administrator
    // of the server (a member of varnelt; the program's administrators hold no create-role
    // attribute), the password change for the others.
    if (watched == Label1 && event->type() == QEvent::MouseButtonDblClick) {
        if (program().modules && program().dm().db.isOpen()) {
            try {
                const auto creates = program().dm().db.exec(
                    "select coalesce((select pg_has_role(session_user, oid, 'MEMBER') from pg_roles "
                    "where rolname = 'varnelt'), false) or (select rolsuper from pg_roles where rolname = session_user)")
                    .scalar();
                auto form = creates && rr::data::isBooleanTrueText(*creates) ? UserAdministration() : PasswordChange();
                if (form)
                    if (QDialog* f = form()) ShowFormModal(*f);
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
        }
        return true;
    }
    // DoShowHint: a hint stays up while the pointer rests on its control.
    if (event->type() == QEvent::ToolTip) {
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && !w->toolTip().isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), w->toolTip(), w, QRect(),
                               kHintHideTimeout);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TfMain::ArrangeControls()
{
    // Parents come before their children in the list, so a child meets its parent's new size.
    for (const Anchored& a : anchored_) {
        const QSize now = a.widget->parentWidget()->size();
        const QSize was = a.parentDesigned;
        const QRect d = a.designed;
        int x = d.x(), w = a.widget->width();
        if (a.left && a.right) {
            w = now.width() - (was.width() - d.right() - 1) - d.x();
        } else if (a.right) {
            x = now.width() - (was.width() - d.x());
        } else if (!a.left && was.width() > 0) {
            x = int((d.x() + d.width() / 2.0) * now.width() / was.width() - w / 2.0);
        }
        int y = d.y(), h = a.widget->height();
        if (a.top && a.bottom) {
            h = now.height() - (was.height() - d.bottom() - 1) - d.y();
        } else if (a.bottom) {
            y = now.height() - (was.height() - d.y());
        } else if (!a.top && was.height() > 0) {
            y = int((d.y() + d.height() / 2.0) * now.height() / was.height() - h / 2.0);
        }
        a.widget->setGeometry(x, y, std::max(w, 0), std::max(h, 0));
    }
    // The scrolling text: centred on the bottom edge.
    matrix->move((width() - matrix->width()) / 2, height() - matrix->height());
    matrix->raise();
}

void TfMain::ReadAppearance(const SalariiDocument& doc)
{
    matrix->setInterval(doc.intValue("aplicatie/baner_jos", TVrMatrix::kDefaultInterval, "viteza"));
    DialogAppearance& look = dialogAppearance();
    const int colour = doc.intValue("aspect/culori/fundal", -1);
    look.colour = colour < 0 ? QColor() : designColour(colour);
    look.alpha = doc.intValue("aspect/culori/alpha", 255);
    // matriceAplicatie: every dialog writes its caption into the scrolling text.
    look.captionSink = [this](const QString& text) { matrix->setText(text); };
}

void TfMain::VeskoButtonClick(int button)
{
    auto menu = MainMenu(button);
    if (!menu || !program().modules) return;
    const std::string refusal = rr::shell::MenuRefusal(button, program().dm());
    if (!refusal.empty()) {
        rr::dialogs().information(refusal);
        return;
    }
    if (QDialog* form = menu()) ShowFormModal(*form);
}

void TfMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!shown_) {
        shown_ = true;
        QTimer::singleShot(0, this, &TfMain::FormShow);
    }
}

void TfMain::closeProgram()
{
    inchidere = true;
    emit startupFinished(false);
    close();
}

void TfMain::FormShow()
{
    Program& prg = program();
    // 1. Every long-lived object, once, behind the splash.
    {
        TfSplash splash(this);
        splash.show();
        QApplication::processEvents();
        QThread::msleep(100);
        prg.modules = std::make_unique<DataModules>(prg.installationFolder, false);
        setCurrentDm(&prg.dm());
        prg.dm().versiuneMajor = rr::kVersionMajor;
        prg.dm().versiuneMinor = rr::kVersionMinor;
        splash.setSteps(int(RegisteredForms().size()));
        CreateAllForms(this, [&](int done, int) { splash.step(done); });
        // Every form exists now: the menu buttons take the program's shape.
        RestyleButtons(*qApp);
        splash.close();
    }
    Tdm& dm = prg.dm();
    if (!dm.xmlSalarii.loaded()) {
        rr::dialogs().error(dm.xmlSalarii.error());
        closeProgram();
        return;
    }

    // 2. The hot keys stay dead until a company is open.
    ActionList1->setEnabled(false);
    QApplication::processEvents();

    // 3. Appearance.
    ReadAppearance(dm.xmlSalarii);

    // 4. Hints of forms and their components, and the forms' font.
    if (pugi::xml_node app = dm.xmlSalarii.node("aplicatie")) {
        QFont font;
        const bool hasFont = bool(dm.xmlSalarii.node("aspect/fonttexte"));
        if (hasFont) {
            font.setFamily(QString::fromStdString(dm.xmlSalarii.value("aspect/fonttexte", "", "nume")));
            font.setPointSize(dm.xmlSalarii.intValue("aspect/fonttexte", 9, "marime"));
            font.setBold(dm.xmlSalarii.boolValue("aspect/fonttexte", false, "bold"));
            font.setItalic(dm.xmlSalarii.boolValue("aspect/fonttexte", false, "italic"));
        }
        for (pugi::xml_node formNode : app.children()) {
            QWidget* form = nullptr;
            for (QWidget* w : QApplication::allWidgets())
                if (w->isWindow() && w->objectName() == formNode.name()) form = w;
            if (!form) continue;
            if (auto hint = formNode.attribute("pont")) form->setToolTip(QString::fromUtf8(hint.value()));
            if (hasFont) form->setFont(font);
            for (pugi::xml_node c : formNode.children())
                if (auto* w = form->findChild<QWidget*>(c.name()))
                    if (auto hint = c.attribute("pont")) w->setToolTip(QString::fromUtf8(hint.value()));
        }
    }

    // 5 and 6. Login and connection, again after the settings were changed.
    if (!loginAndConnect()) return;

    // 7 to 10. The server: application name, role groups, rights, company-list columns.
    rr::shell::PrepareServer(dm);

    // 11. The company monitor.
    if (ShowFormModal(*prg.fMonitor) != QDialog::Accepted) {
        closeProgram();
        return;
    }
    afterCompanyOpen();
    emit startupFinished(true);
}

bool TfMain::loginAndConnect()
{
    Program& prg = program();
    Tdm& dm = prg.dm();
    bool passwordRefused = false;
    for (;;) {
        inchidere = false;
        dm.administrare = dm.salarizare = dm.personal = dm.guest = false;
        IniFile appIni((std::filesystem::path(prg.installationFolder) / "app.ini").string());
        // A server that refused the password is asked with the login, whatever pg_hba says.
        const bool trusted = !passwordRefused && rr::shell::ServerTrustsLocal(rr::shell::PgHbaPath(appIni));
        std::string password;
        if (!trusted) {
            if (ShowFormModal(*prg.fLogin) != QDialog::Accepted) {
                closeProgram();
                return false;
            }
            password = prg.fLogin->pass()->text().toStdString();
        }
        try {
            dm.db.open(rr::shell::ConnectionFromSettings(dm.xmlSalarii, password));
            return true;
        } catch (const DbError& e) {
            // Other settings cannot mend a refused password: the login comes again.
            if (e.sqlState() == rr::data::kSqlStatePasswordRefused) {
                passwordRefused = true;
                rr::dialogs().warning(rr::shell::kPasswordRefused, "ATENTIE!");
                continue;
            }
            if (!rr::dialogs().askYesNo(rr::shell::ConnectionFailureQuestion(e.what()), "ATENTIE!")) {
                closeProgram();
                return false;
            }
            ShowFormModal(*prg.fRetea);
        }
    }
}

void TfMain::afterCompanyOpen()
{
    // The hot keys answer once a company is open; a button without its menu stays disabled.
    for (int i = 0; i < 9; ++i) {
        const bool built = bool(MainMenu(i + 1));
        buttons[i]->setEnabled(built);
        buttons[i]->setFirstCaption(QString::number(i + 1));
        buttons[i]->setToolTip(built ? QString() : QString(kNotBuilt));
    }
    Action2->setEnabled(bool(EmployeeSearch()));
    Program& prg = program();
    Tdm& dm = prg.dm();
    caption_ = QString::fromStdString(rr::shell::MainCaption(dm));
    setWindowTitle(caption_);
    matrix->setText(caption_);
    rr::shell::SortEmployees(dm);
    rr::shell::PrepareWorkingMonth(*prg.modules);
    IniFile appIni((std::filesystem::path(prg.installationFolder) / "app.ini").string());
    const std::string theme = rr::shell::ThemePicture(dm, appIni);
    if (!theme.empty()) {
        dm.fisierFundal = theme;
        dm.settings.Strech = true;
    }
    LoadBackground(*img, dm);
    try {
        rr::shell::ApplyAccidentFundRate(dm);
    } catch (const DbError& e) {
        rr::dialogs().error(e.what());
    }
    refreshPanels();
    companyOpen_ = true;
    ActionList1->setEnabled(true);
    getVersiuni->setEnabled(bool(VersionHistory()));
    getVersiuni->setToolTip(VersionHistory() ? QString() : QString(kNotBuilt));
    // The update check, once per run: 1000 ms after the first company opened.
    if (!liveUpdateArmed_ && LiveUpdate()) {
        liveUpdateArmed_ = true;
        liveupdatetm.start();
    }
}

void TfMain::refreshPanels()
{
    Program& prg = program();
    if (!prg.modules) return;
    Tdm& dm = prg.dm();
    if (dm.tMonitor.active() && !dm.tMonitor.isEmpty())
        Panel1->setText(QString::fromStdString(dm.tMonitor.field("numefirma").asString()));
    Panel2->setText(QString::fromStdString(dm.numeLuni[dm.lunaCurenta] + " " + std::to_string(dm.anulCurent)));
    Label1->setText(QString("Riradur v:%1.%2 utilizator: %3")
                        .arg(rr::kVersionMajor)
                        .arg(rr::kVersionMinor)
                        .arg(QString::fromStdString(dm.db.params.user)));
    Label1->resize(Label1->sizeHint().width(), Label1->height());
}

void TfMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (inchidere) return;
    ArrangeControls();
    // The background picture is read again at every resize (the first show included).
    if (program().modules) LoadBackground(*img, program().dm());
    if (companyOpen_) refreshPanels();
}

void TfMain::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && companyOpen_) {
        returnToMonitor();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfMain::returnToMonitor()
{
    Program& prg = program();
    Tdm& dm = prg.dm();
    if (rr::dialogs().askYesNo("Reveniti in monitorul de firme ?")) {
        dm.comutatorLimba = false;
        dm.oreLiberePlatite = false;
        const int id = dm.tMonitor.field("id").asInteger();
        dm.tMonitor.refresh();
        dm.tMonitor.locate("id", {id});
        if (ShowFormModal(*prg.fMonitor) != QDialog::Accepted) {
            inchidere = true;
            QApplication::quit();
            return;
        }
        rr::shell::PrepareWorkingMonth(*prg.modules);
        refreshPanels();
    }
    matrix->setText(caption_);
}

} // namespace rr
