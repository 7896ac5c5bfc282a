#pragma once
// The main window: its first show runs the start-up (the long-lived objects behind the
// splash, appearance, login, connection, preparation of the server, company monitor, the
// working month); with a company open it shows the company, the working month and the menu
// buttons; Esc returns to the company monitor.

#include <QWidget>

#include <array>

class QLabel;

namespace rr {

class TVeskoButton;
class TKelmarHint;

class TfMain : public QWidget {
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);

    bool inchidere = false;
    // Set once the start-up sequence has finished with a company open.
    bool companyOpen() const { return companyOpen_; }

    QLabel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Panel2 = nullptr;
    QLabel* matrix = nullptr;
    std::array<TVeskoButton*, 9> buttons{};
    TKelmarHint* hint = nullptr;
    // The button's click: refused by the rights (or the month's working days), else its menu.
    void VeskoButtonClick(int button);

signals:
    void startupFinished(bool companyOpen);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    bool loginAndConnect();
    void afterCompanyOpen();
    void returnToMonitor();
    void refreshPanels();
    void closeProgram();

    bool shown_ = false;
    bool companyOpen_ = false;
    QString caption_;
};

} // namespace rr
