#pragma once
// The main window: its first show runs the start-up (the long-lived objects behind the
// splash, appearance, login, connection, preparation of the server, company monitor, the
// working month); with a company open it shows the company, the working month and the menu
// buttons; Esc returns to the company monitor. Its layout (TfMain.ui) is the designed board
// of 1008 x 729, kept on every size by the controls' anchors.

#include <QTimer>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

class QAction;
class QActionGroup;
class QLabel;
class QToolButton;

namespace Ui {
class TfMain;
}

namespace rr::data {
class SalariiDocument;
}

namespace rr {

class TVeskoButton;
class TKelmarHint;

// The scrolling LED text of the main window's bottom edge: 60 characters in aqua on black,
// moving one character to the left at every step, round and round; a click on it is told.
class TVrMatrix : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCharacters = 60;
    static constexpr int kDefaultInterval = 200;   // milliseconds per step

    explicit TVrMatrix(QWidget* parent = nullptr);

    QString text() const { return text_; }
    // A new text starts again from its first character.
    void setText(const QString& text);
    int interval() const { return timer_.interval(); }
    void setInterval(int milliseconds);
    // The characters shown now, from the left edge.
    QString visibleText() const;
    // Steps taken since the text was set (0 after setText).
    int offset() const { return offset_; }

    QSize sizeHint() const override { return {668, 23}; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void step();

    QString text_;
    int offset_ = 0;
    QTimer timer_;
};

class TfMain : public QWidget {
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    // The company name, the working month and the user shown again (after the company data changed).
    void refreshPanels();

    // How long a hint stays up while the pointer rests on its control.
    static constexpr int kHintHideTimeout = 5000000;
    // The maker's pages (app.ini, section Configurari, keys paginaProgram and paginaProbleme).
    static constexpr const char* kProgramPage = "https://www.varnelt.ro/riradur";
    static constexpr const char* kProblemPage = "https://www.varnelt.ro/riradur/probleme/nou";

    bool inchidere = false;
    // Set once the start-up sequence has finished with a company open.
    bool companyOpen() const { return companyOpen_; }

    QLabel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* img = nullptr;
    TVrMatrix* matrix = nullptr;
    QToolButton* getVersiuni = nullptr;
    // One-shot, 1000 ms: armed once per run when the first company opened; starts the update check.
    QTimer liveupdatetm;
    std::array<TVeskoButton*, 9> buttons{};
    TKelmarHint* hint = nullptr;
    // The window's hot-key actions; suspended (disabled as a group) until a company is open.
    QActionGroup* ActionList1 = nullptr;
    QAction* Action1 = nullptr;   // F10: disabled and invisible, does nothing
    QAction* Action2 = nullptr;   // F11 "Cauta Salariat": the per-employee window, once a company is open
    QAction* Bugs = nullptr;      // F12: disabled as designed

    // The button's click: refused by the rights (or the month's working days), else its menu.
    void VeskoButtonClick(int button);
    // The appearance of salarii.xml: the scrolling text's interval (aplicatie/baner_jos,
    // viteza), the dialogs' colour and fade, and the scrolling text as the dialogs' caption.
    void ReadAppearance(const rr::data::SalariiDocument& doc);
    // The maker's page of the program, and its problem-report page, in the default browser.
    void matrixClick();
    void BugsExecute();
    // The anchored layout for the window's present size (FormResize without the texts).
    void ArrangeControls();
    // The window over the company just opened: the menu buttons and hot keys answer, the
    // caption, the working month prepared, the background and the panels (the start-up's last
    // steps; also for a company opened without the start-up's dialogs).
    void afterCompanyOpen();

signals:
    void startupFinished(bool companyOpen);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The application's hint handler (DoShowHint).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    bool loginAndConnect();
    void returnToMonitor();
    void closeProgram();
    // A setting of app.ini in the installation folder (section Configurari).
    QString setting(const char* key, const char* fallback) const;

    struct Anchored {
        QWidget* widget;
        QRect designed;        // as laid out in the designer
        QSize parentDesigned;  // the parent's designed size
        bool left, top, right, bottom;
    };

    std::unique_ptr<Ui::TfMain> ui;
    std::vector<Anchored> anchored_;
    bool shown_ = false;
    bool companyOpen_ = false;
    bool liveUpdateArmed_ = false;
    QString caption_;
};

} // namespace rr
