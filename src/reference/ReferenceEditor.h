#pragma once
// The reference editor pattern: one modal form around the record navigator over a reference
// table of the company, with the list of its rows (`dbg`) and the panel of the row's fields
// (`panel`, name field first). An editor is a small class over this one: its table, its
// columns and its checks.
//
// Browsing: the list is enabled and has the focus, the panel is disabled. "Adauga",
// "Modifica" (buttons, Insert or Enter in the list): the panel is enabled, the list disabled,
// the focus in the name field. "De acord", "Renunta" or "Sterge": back to browsing. Enter in a
// field moves to the next one and, from the last field of the panel, posts the row; while a
// new row is being added Enter first tests its name against the table (letter case ignored)
// when the editor has a duplicate test. Esc in a field cancels the pending row; Esc in the list
// closes the form (only while browsing).
//
// AddNew(name) is the entry of the lookup edits of other forms: the form opens on a new row
// named so, and the first "De acord", "Renunta" or "Sterge" closes it; it returns the name as
// posted, or the name given when nothing was posted. AddMissingEntry does the lookup's part.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"
#include "data/Value.h"
#include "reference/TNav.h"

#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QKeyEvent;

namespace rr::data { class Tdm; class Dataset; }
namespace rr::controls { class VeskoGrid; class DbEdit; class TODBAutoCompletitionEdit; }

namespace rr::reference {

struct DuplicateTest {
    std::string table;     // of the company schema
    std::string column;
    std::string message;   // "Sectia introdusa mai exista !!!"
};

class ReferenceEditor : public rr::BaseDialog {
    Q_OBJECT
public:
    // formName is the form's global name ("fActualizareSectii"): the record rules know the
    // form by it while it is in front. logName is the dataset's name in the usage log.
    ReferenceEditor(rr::data::Tdm& dm, rr::data::Dataset& dataset, std::string formName, std::string logName,
                    QWidget* parent = nullptr);
    ~ReferenceEditor() override;

    QString AddNew(const QString& name);

    TNav& nav() { return *nav_; }
    rr::data::Tdm& dm() { return dm_; }
    rr::data::Dataset& dataset() { return dataset_; }
    bool addMode() const { return addMode_; }
    const QString& nameText() const { return nameText_; }
    const std::string& formName() const { return formName_; }
    QWidget* fieldsPanel() const { return panel_; }
    rr::controls::VeskoGrid* list() const { return list_; }

    void reject() override;

protected:
    // Called by the editor's constructor once its layout is set up: the list, the fields panel,
    // the name field and the column it edits (copied into the name text before a post).
    void setupPattern(rr::controls::VeskoGrid* list, QWidget* panel, QWidget* nameEdit, std::string nameField);

    // Options of the show and of the add mode.
    bool refreshOnShow = false;       // read the rows again on every show
    bool firstOnShow = false;         // and move to the first row
    bool rereadLastInAddMode = false; // add mode: read the rows again and go to the last before closing
    std::optional<DuplicateTest> duplicateTest;

    // The editor's own steps; the pattern's steps run around them.
    virtual void beforeAction(QAbstractButton*) {}       // after the panel was enabled
    virtual void afterEditStart(QAbstractButton*) {}
    virtual void beforePost() {}                         // defaults of empty fields; may throw
    // Why the current row cannot be deleted, told before any question; nullopt lets the delete ask.
    virtual std::optional<std::string> deleteRefusal() { return std::nullopt; }
    virtual bool confirmDelete() { return true; }
    virtual void afterPost() {}
    virtual void afterAction(QAbstractButton*) {}        // after the panel was disabled
    virtual void onShow() {}                             // before the add mode or the list's focus
    // Enter in a field of the panel, after the duplicate test: false keeps the focus there.
    virtual bool fieldEnter(QWidget*) { return true; }
    // What the form answers to the record rules ("cb1.Visible"...).
    virtual rr::data::Value formMember(const std::string&, const std::vector<rr::data::Value>&) { return {}; }

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Moves the focus from a field of the panel to the next one; from the last, posts.
    void nextField(QWidget* from);
    // The name field's text tested against the table; true when it is free.
    bool nameIsFree();

private:
    void listKey(QKeyEvent* event);
    bool inPanel(QWidget* w) const;

    rr::data::Tdm& dm_;
    rr::data::Dataset& dataset_;
    std::string formName_;
    TNav* nav_ = nullptr;
    rr::controls::VeskoGrid* list_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* nameEdit_ = nullptr;
    std::string nameField_;
    bool addMode_ = false;
    QString nameText_;
};

// A lookup edit's typed text is not in its list: the editor's AddNew is offered the text, the
// returned name is found in the lookup's list (letter case ignored) and shown, or the last
// typed character is taken back; the edit then resolves the text to its key, and the calling
// form's caption goes back to the main window's scrolling text.
void AddMissingEntry(rr::controls::TODBAutoCompletitionEdit& edit, ReferenceEditor& editor, QWidget* callingForm);

// Ties a lookup edit's not-in-list event to AddMissingEntry with the editor given; a later call
// replaces the tie and a null editor removes it (the lookup then only completes from its list:
// it raises the event only while someone listens).
void OfferAddNew(rr::controls::TODBAutoCompletitionEdit& edit, ReferenceEditor* editor, QWidget* callingForm);

} // namespace rr::reference
