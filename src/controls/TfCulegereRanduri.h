#pragma once
// The row-entry form "Culegere randuri": one row per item of a position printer's layout, with
// the item's name and two edits for its position in millimetres (pozitiex, pozitiey). Leaving
// an edit writes its text into the layout held in memory; closing the form saves the layout
// over its file (atomically, so a failed save leaves the file as it was). A layout that cannot
// be read is reported, shows no rows and is never written back.
//
// The caller creates the form, sets the layout file, runs it modally and frees it; every
// showing reads the file again.

#include <QDialog>
#include <QLineEdit>

#include <pugixml.hpp>

#include <string>
#include <vector>

class QLabel;
class QScrollArea;

namespace rr::controls {

class TfCulegereRanduri;

// An edit bound to one attribute of one XML element. Enter and Down go to the next control of
// the form, Up to the previous one, Esc asks whether to leave the form. Leaving the edit writes
// its text, as typed, into the attribute (which is created when missing).
class xmlEdit : public QLineEdit {
    Q_OBJECT
public:
    // Shows the attribute's value, or nothing when the element lacks the attribute.
    xmlEdit(TfCulegereRanduri* form, pugi::xml_node element, std::string attribute, QWidget* parent);

    pugi::xml_node element() const { return element_; }
    const std::string& attribute() const { return attribute_; }

    // Writes the text into the attribute, when the edit is bound to an element.
    void store();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TfCulegereRanduri* form_;
    pugi::xml_node element_;
    std::string attribute_;
};

class TfCulegereRanduri : public QDialog {
    Q_OBJECT
public:
    explicit TfCulegereRanduri(QWidget* parent = nullptr);
    ~TfCulegereRanduri() override;

    // The layout file, set before the form is shown.
    void setLayoutFile(std::string path) { path_ = std::move(path); }
    const std::string& layoutFile() const { return path_; }

    // Reads the layout file and builds the rows anew (run by every showing of the form).
    void FormShow();

    // Moves the focus to the next (or previous) control of the form.
    void selectNext(bool forward);
    // Asks "Parasiti forma de culegere?" and closes the form on Yes.
    void askToLeave();

    // The layout as edited so far, and whether it was read (only then is it saved at close).
    const pugi::xml_document& document() const { return doc_; }
    bool loaded() const { return loaded_; }

    const std::vector<QLabel*>& rowLabels() const { return labels_; }
    const std::vector<xmlEdit*>& positionEdits() const { return edits_; }

    // The scroll box holding the headers and the rows.
    QScrollArea* sb = nullptr;

    // The geometry of the rows, in pixels of the scroll box.
    static constexpr int kFirstRowTop = 30;
    static constexpr int kRowHeight = 25;
    static constexpr int kRowStep = 35;

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    // Every way of closing the form ends here: the layout is saved.
    void done(int result) override;

private:
    void FormClose();
    void freeRows();

    std::string path_;
    pugi::xml_document doc_;
    bool loaded_ = false;
    QWidget* content_ = nullptr;
    std::vector<QLabel*> labels_;
    std::vector<xmlEdit*> edits_;
};

} // namespace rr::controls
