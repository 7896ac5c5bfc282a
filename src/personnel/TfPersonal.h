#pragma once
// The employee record (personal, through tPersonal): the employees of the section the opener
// chose, by name and personnel number, and the record of the current one: identity and CNP,
// the contract and its dates, the job with its COR code, the health-insurance house, the
// insured-person category and tax exemption, who pays which contribution, the seniority and
// the co-insured persons (coasigurati). Opened in list mode by "Salariati" of the maintenance
// menu (where employees are hired) and in single-person mode by the per-employee window.
//
// The record rules of tPersonal give a new employee its defaults, personnel number, first pay
// line and calculation base, check a personnel number against the other employees and delete
// everything that belongs to a deleted employee; the window only adds the checks of what is
// typed (name, CNP, dates) and keeps the job title with the chosen job.

#include "reference/ReferenceEditor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QPushButton;

namespace Ui { class TfPersonal; }

namespace rr::reference { class TfCataCor; }

namespace rr::personnel {

class DateFieldBinding;

class TfPersonal : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfPersonal(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPersonal() override;

    Ui::TfPersonal* ui() const { return ui_.get(); }

    // Single-person mode, set by the per-employee window before it shows the record: the list
    // is disabled, the current employee opens in edit and the title names him.
    void setSinglePerson(bool on) { singlePerson_ = on; }
    bool singlePerson() const { return singlePerson_; }

    // The editors that take a job typed in the job lookup and missing from its list: the salary
    // grid under the pay regimes 1 and 2, the jobs editor under the others.
    void setJobEditors(rr::reference::ReferenceEditor* functii, rr::reference::ReferenceEditor* grila);
    // The editor that takes a health-insurance house missing from the house lookup.
    void setHealthHouseEditor(rr::reference::ReferenceEditor* caseSanatate);
    // The COR picker of "&Cauta Cor".
    void setCorForm(rr::reference::TfCataCor* corForm);

    // Windows of other parts of the program, set by whoever creates the record; a button whose
    // opener is not set is disabled.
    std::function<std::optional<int>()> pickInsuredCategory;   // "...": the chosen category
    std::function<void()> openSchedule;                        // "Program de lucru"
    std::function<void()> openSecondment;                      // "Detasare"
    // Tells the buttons that the openers above changed.
    void openersChanged() { updateButtons(); }

    // The job lookup's list for the record opened from the maintenance menu: under the pay
    // regimes 1 and 2 the jobs with their studies and grade in one text, otherwise the jobs
    // table; resetJobLookup puts the jobs table back after the record closed.
    void prepareJobLookup();
    void resetJobLookup();

    // The buttons' handlers.
    void btnCautaCorClick();     // "&Cauta Cor"
    void JvXPButton2Click();     // "Program de lucru"
    void JvXPButton3Click();     // "..." of the insured-person category
    void btndetasareClick();     // "Detasare"
    void coAdd();
    void coChange();
    void coDelete();
    void coPost();
    void coCancel();

    // What is wrong with a CNP ("" when it is a valid one).
    static QString cnpProblem(const QString& cnp);

protected:
    void beforeAction(QAbstractButton*) override;
    void afterEditStart(QAbstractButton*) override;
    void beforePost() override;
    void afterPost() override;
    void afterAction(QAbstractButton*) override;
    void onShow() override;
    bool fieldEnter(QWidget* w) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void bindFields();
    void jobNotInList();
    void followJob();
    void filterCoInsured();
    void updateButtons();
    bool writeRefused();
    bool cnpTyped();
    bool inCoPanel(QWidget* w) const;
    void coNextField(QWidget* from);
    // Shows the message, puts the focus on the field and stops the post.
    [[noreturn]] void refuse(const QString& message, QWidget* field);

    std::unique_ptr<Ui::TfPersonal> ui_;
    std::vector<std::unique_ptr<DateFieldBinding>> dates_;
    std::vector<std::unique_ptr<DateFieldBinding>> coDates_;
    rr::reference::ReferenceEditor* functiiEditor_ = nullptr;
    rr::reference::ReferenceEditor* grilaEditor_ = nullptr;
    rr::reference::TfCataCor* corForm_ = nullptr;
    bool singlePerson_ = false;
    bool gridJobs_ = false;   // the job lookup lists qManevra2
    std::string syncedJobId_;   // the job whose name the title last took
    QWidget* refusedField_ = nullptr;
};

} // namespace rr::personnel
