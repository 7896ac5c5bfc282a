#pragma once
// "Verificare declaratie": what the checks found before a declaration is written, one row per
// finding (name, code, what is wrong, how it is treated), printable through the report engine
// ("Tipareste"). The persons without income of the year have a tick in their first cell, unticked:
// ticked, they are filed after all. "Inchide" or Esc closes it; then WindowCheckReviewer tells the
// clerk that nothing is written (a refused finding) or asks whether to go on, through the dialog
// service. Created once at start-up (RegisterDeclarationCheckForm) and reused.

#include "declarations/DeclarationChecks.h"

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace Ui { class TfVerificareDeclaratie; }
namespace rr::preview { class Report; }

namespace rr::declarations {

class TfVerificareDeclaratie : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfVerificareDeclaratie(QWidget* parent = nullptr);
    ~TfVerificareDeclaratie() override;

    // The rows of the list and the caption ("Verificare declaratie - <declaration>").
    void fill(const CheckList& list);
    // The ticks of the offered rows into the list's findings (same order as fill got them).
    void readTicks(CheckList& list) const;

    QTableWidget* lista() const;
    QLabel* Label1() const;
    QPushButton* jbTipareste() const;
    QPushButton* jbInchide() const;

    // The preview of the printed list.
    std::function<void(rr::preview::Report&)> preview;

    // "Tipareste": the list as it stands, the ticks included.
    void jbTiparesteClick();

private:
    std::unique_ptr<Ui::TfVerificareDeclaratie> ui_;
    CheckList shown_;
};

// Shows the window for each list, then refuses or asks.
class WindowCheckReviewer : public CheckReviewer {
public:
    explicit WindowCheckReviewer(TfVerificareDeclaratie& window) : window_(window) {}
    bool review(CheckList& list) override;

private:
    TfVerificareDeclaratie& window_;
};

// The window, created once, installed as the reviewer of the checks.
extern TfVerificareDeclaratie* fVerificareDeclaratie;
void RegisterDeclarationCheckForm();

} // namespace rr::declarations
