#include "shell/ui/TfMain.h"

#include "data/UsageLog.h"
#include "controls/TKelmarHint.h"
#include "controls/TVeskoButton.h"
#include "shell/CompanyMonitor.h"
#include "shell/Dialogs.h"
#include "shell/Startup.h"
#include "shell/Version.h"
#include "shell/ui/BaseDialog.h"
#include "shell/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"
#include "shell/ui/TfLogin.h"
#include "shell/ui/TfMonitor.h"
#include "shell/ui/TfRetea.h"
#include "shell/ui/TfSplash.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace rr {

using namespace rr::data;

namespace {
const char* const kCaptions[9] = {"Avans", "Lichidare", "Personal", "Raportari", "Operatii banca date",
                                  "Liste", "Operatii speciale", "Deschidere luna", "Module"};
}

TfMain::TfMain(QWidget* parent) : QWidget(parent)
{
    setObjectName("fMain");
    setWindowTitle("Riradur");
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 251, 240));   // cream
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* top = new QWidget(this);
    auto* topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(6, 0, 0, 0);
    top->setAutoFillBackground(true);
    QPalette topPal = top->palette();
    topPal.setColor(QPalette::Window, QColor(0xAE, 0xD7, 0xFF));   // 16766894 as BGR
    top->setPalette(topPal);
    Label1 = new QLabel(top);
    Label1->setObjectName("Label1");
    Panel1 = new QLabel(top);
    Panel1->setObjectName("Panel1");
    Panel1->setAlignment(Qt::AlignCenter);
    QFont f1("Arial", 14, QFont::Bold);
    Panel1->setFont(f1);
    Panel2 = new QLabel(top);
    Panel2->setObjectName("Panel2");
    Panel2->setAlignment(Qt::AlignCenter);
    Panel2->setFixedWidth(133);
    Panel2->setAutoFillBackground(true);
    QPalette p2 = Panel2->palette();
    p2.setColor(QPalette::Window, QColor(0, 0, 128));
    p2.setColor(QPalette::WindowText, Qt::white);
    Panel2->setPalette(p2);
    topLayout->addWidget(Label1);
    topLayout->addWidget(Panel1, 1);
    topLayout->addWidget(Panel2);
    layout->addWidget(top);

    auto* board = new QWidget(this);
    auto* grid = new QGridLayout(board);
    grid->setContentsMargins(60, 60, 60, 60);
    grid->setSpacing(40);
    for (int i = 0; i < 9; ++i) {
        auto* b = new TVeskoButton(board);
        b->setObjectName(QString("VeskoButton%1").arg(i + 1));
        b->setMinimumSize(210, 50);
        b->setMaximumSize(320, 60);
        // The common look of the program's buttons.
        b->XRound = b->YRound = 5;
        b->XShadowDepth = 0;
        b->YShadowDepth = 2;
        b->BorderSize = 0;
        b->TubeEfect = true;
        b->Decoration = false;
        b->FromColor = QColor(0x36, 0x36, 0x36);   // 3552822
        b->ToColor = QColor(192, 192, 192);
        b->CaptionFont = QFont("Arial", 14, QFont::Bold);
        b->FirstCaptionFont = QFont("Arial", 11);
        b->setCaption(kCaptions[i]);
        b->setEnabled(false);
        b->setToolTip("Functia nu este disponibila in aceasta versiune");
        buttons[i] = b;
        grid->addWidget(b, i / 3, i % 3);
        connect(b, &TVeskoButton::clicked, this, [this, i] { VeskoButtonClick(i + 1); });
    }
    layout->addWidget(board, 1);
    hint = new TKelmarHint(this);
    hint->Font = QFont("Arial", 10, QFont::Bold);
    hint->TextColor = Qt::black;
    hint->HasFrame = true;
    hint->Shape = TKelmarHint::ShapeKind::skRoundRectangle;
    hint->StartColor = QColor(0, 255, 255);
    hint->EndColor = QColor(166, 255, 255);
    hint->FrameColor = Qt::blue;

    matrix = new QLabel(this);
    matrix->setObjectName("matrix");
    matrix->setAlignment(Qt::AlignCenter);
    matrix->setAutoFillBackground(true);
    QPalette mp = matrix->palette();
    mp.setColor(QPalette::Window, Qt::black);
    mp.setColor(QPalette::WindowText, QColor(0, 255, 255));
    matrix->setPalette(mp);
    matrix->setFixedHeight(23);
    layout->addWidget(matrix);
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
        splash.close();
    }
    Tdm& dm = prg.dm();
    if (!dm.xmlSalarii.loaded()) {
        rr::dialogs().error(dm.xmlSalarii.error());
        closeProgram();
        return;
    }

    // 3. Appearance.
    DialogAppearance& look = dialogAppearance();
    const int colour = dm.xmlSalarii.intValue("aspect/culori/fundal", -1);
    // The stored colour is the Windows form 0x00BBGGRR.
    look.colour = colour < 0 ? QColor() : QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    look.alpha = dm.xmlSalarii.intValue("aspect/culori/alpha", 255);
    look.captionSink = [this](const QString& text) { matrix->setText(text); };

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
    companyOpen_ = true;
    emit startupFinished(true);
}

bool TfMain::loginAndConnect()
{
    Program& prg = program();
    Tdm& dm = prg.dm();
    for (;;) {
        inchidere = false;
        dm.administrare = dm.salarizare = dm.personal = dm.guest = false;
        IniFile appIni((std::filesystem::path(prg.installationFolder) / "app.ini").string());
        const bool trusted = rr::shell::ServerTrustsLocal(rr::shell::PgHbaPath(appIni));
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
        buttons[i]->setToolTip(built ? QString() : QString("Functia nu este disponibila in aceasta versiune"));
    }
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
    try {
        rr::shell::ApplyAccidentFundRate(dm);
    } catch (const DbError& e) {
        rr::dialogs().error(e.what());
    }
    refreshPanels();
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
}

void TfMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (inchidere || !companyOpen_) return;
    refreshPanels();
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
