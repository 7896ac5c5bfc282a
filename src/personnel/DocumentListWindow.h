#pragma once
// The pattern of the windows that keep an employee's documents (decisions, contract addenda):
// the employee grid `dbg` on the left, the button bar `panel_butoane` ("Adauga", "Modifica",
// "Sterge", "Listeaza"), the grid of the current employee's documents `dbg_decizii` and, under
// it, the editing panel `panel` with "&De acord" and "A&nuleaza (Esc)".
//
// Browsing: both grids and the bar enabled, the panel hidden. Editing (after "Adauga" or
// "Modifica"): the grids and the bar disabled, the panel shown, the focus in its first field.
// The document list follows the current employee (the employee rule reopens it while the
// window is in front). A visitor views and prints; adding, changing and deleting are refused.
// Every write goes through the checked routines of PersonnelDocuments, values bound.
//
// Keys: Enter in the employee grid moves to the documents, Esc closes the window; in the
// documents Esc goes back to the employees, Enter is "Modifica", Ins "Adauga", Del "Sterge";
// Esc on a button of the bar goes back to the employees; in the panel Enter moves to the next
// field and Esc is "A&nuleaza (Esc)".

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QDateEdit>
#include <QString>

#include "personnel/PersonnelDocuments.h"
#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>

class QPushButton;
class QVBoxLayout;

namespace rr::data { class Tdm; class Query; class DataSource; }
namespace rr::controls { class VeskoGrid; }
namespace rr { class ActiveFormLink; }

namespace rr::personnel {

// A date field that may be empty (shown blank): its value as the server's "yyyy-mm-dd".
class DateBox : public QDateEdit {
public:
    explicit DateBox(QWidget* parent = nullptr);
    std::string iso() const;
    void setIso(const std::string& iso);
};

class DocumentListWindow : public rr::BaseDialog {
    Q_OBJECT
public:
    DocumentListWindow(rr::data::Tdm& dm, rr::data::Query& list, rr::data::DataSource& listSource,
                       const std::string& formName, const QString& caption, QWidget* parent = nullptr);
    ~DocumentListWindow() override;

    rr::data::Tdm& dm() { return dm_; }
    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    rr::controls::VeskoGrid* documents() const { return documents_; }
    QWidget* panel() const { return panel_; }
    QPushButton* button(const char* name) const;   // j_adauga, j_modifica, j_sterge, j_listare, j1, j2
    bool editing() const { return editing_; }

    // The bar's commands (as the buttons and keys run them).
    void Adauga();
    void Modifica();
    void Sterge();
    void Listeaza();
    void DeAcord();
    void Anuleaza();

protected:
    // The panel's layout, filled by the window below the grid.
    QVBoxLayout* panelLayout() const { return panelLayout_; }
    // The window's own steps.
    virtual void startNew() = 0;                                   // the panel for a new row
    virtual void startEdit(const documents::Row& stored) = 0;      // the panel for a stored row
    virtual long long save(long long idpers) = 0;                  // the panel's row saved; throws
    virtual void remove(long long id) = 0;
    virtual void print(const documents::Row& document, const documents::Row& employee) = 0;
    virtual QWidget* firstField() const = 0;
    virtual void opened() {}

    // The list reopened on the current employee (and, given an id, on that row).
    void reopenList(long long locateId = 0);
    // The company row, the installation's template folder.
    documents::Row company();
    std::filesystem::path dataFolder() const;
    // Watches a field of the panel for Enter and Esc.
    void watchField(QWidget* field);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setEditing(bool on);
    bool hasDocument() const;
    long long currentEmployee() const;

    rr::data::Tdm& dm_;
    rr::data::Query& list_;
    rr::controls::VeskoGrid* dbg_ = nullptr;
    rr::controls::VeskoGrid* documents_ = nullptr;
    QWidget* bar_ = nullptr;
    QWidget* panel_ = nullptr;
    QVBoxLayout* panelLayout_ = nullptr;
    long long editedId_ = 0;
    bool editing_ = false;
};

} // namespace rr::personnel
