#pragma once
// The per-employee window "Cauta Salariat" (F11): all persons of tPersonal in a grid with
// incremental search, a lookup by personnel number, and the bar "Operatiuni" whose items open
// the per-person editors for the chosen person (each limited to the person while this window
// shows), plus the detail sheet "Detalii salariat".
//
// Enter in the grid selects the person (SelectedPersonId, the section located, the bar
// expanded); a second Enter opens the detail sheet of the current row. Every operation
// prepares the shared datasets the way its editor expects (section located, tPersonal
// restricted to the section, the section's pay lines positioned on the person...), calls the
// editor's opener, and afterwards returns tPersonal to the selected person.
//
// The editors belong to other parts of the program: each item is given by an opener that the
// start-up wires; an item whose opener is unset is shown disabled.

#include <QImage>
#include <QString>

#include "ground/ui/BaseDialog.h"
#include "data/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QKeyEvent;
class QPushButton;

namespace rr::data { class Tdm; class DataSource; }
namespace Ui { class TfMeniuPersonal; }

namespace rr::personnel {

class TfArataPersoana;

class TfMeniuPersonal : public rr::BaseDialog {
    Q_OBJECT
public:
    // The editors opened by the items, each shown modally on the person prepared here.
    struct Openers {
        // "Date &salarizare": the employee record; its function lookup takes this list source
        // and list field (the functions with studies and grade under pay regime 1).
        std::function<void(rr::data::DataSource& functionList, const std::string& listField)> datesalarizare;
        // "Date &personale": the personal data; the person's photo (null when none or unreadable).
        std::function<void(const QImage& photo)> cv;
        std::function<void()> drepturiBanesti;   // "Drepturi &banesti"
        std::function<void()> pontaj;            // "&Pontaj" (runs the medical-leave summary first)
        std::function<void()> avans;             // "&Avans"
        std::function<void()> prime;             // "Pri&me"
        std::function<void()> alteDrepturi;      // "Alte &drepturi salariale"
        std::function<void()> schimbaSectia;     // "&Transfer"
        std::function<void()> retineri;          // "&Retineri"
    };
    Openers openers;

    explicit TfMeniuPersonal(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfMeniuPersonal() override;

    // The id of the person chosen by the last Enter in the grid (0 before the first one).
    long long SelectedPersonId() const { return selectedPersonId_; }
    bool PersonSelected() const { return personSelected_; }
    // Whether the window is showing: the editors then work on the current person only.
    bool IsShowing() const { return isVisible(); }
    bool BarExpanded() const;
    // The detail sheet "Detalii salariat" (none: the window makes its own at the first use).
    void setDetailSheet(TfArataPersoana* sheet) { sheet_ = sheet; }

    // The personnel-number lookup of Edit1 (Enter in it, or SpeedButton1).
    void LookupMarca();
    // The items of the bar by index (0 "Date &salarizare" ... 8 "&Retineri"), as a click.
    void RunOperation(int index);
    QPushButton* item(int index) const;
    // Enables the items whose openers are set (done at every show as well).
    void UpdateItems();

    Ui::TfMeniuPersonal* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void gridKey(QKeyEvent* event);
    void setBarExpanded(bool on);
    void showDetails();
    bool refusedBySalaryRight();
    bool refusedVisitor();
    void locateSection();
    void sectionFilter();
    void sectionPayLines();
    void returnToSelected();
    void unfilter();
    rr::data::Value formMember(const std::string& member, const std::vector<rr::data::Value>& args);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfMeniuPersonal> ui_;
    std::vector<QPushButton*> items_;
    TfArataPersoana* sheet_ = nullptr;
    std::unique_ptr<TfArataPersoana> ownSheet_;
    long long selectedPersonId_ = 0;
    bool personSelected_ = false;
};

} // namespace rr::personnel
