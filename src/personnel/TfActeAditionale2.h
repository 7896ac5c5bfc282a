#pragma once
// "Acte aditionale majorare salarii" (fActeAditionale2): the new-salary addenda of the
// employees of the section chosen before who have a pay line in the working month. The list
// `persoane` shows one line per employee (name, CNP, the date of the month's generated
// addendum); "Selectie persoane" ticks exactly those whose base pay, rounded, is the whole
// number of "cu salariul vechi"; "Genereaza acte!!!" writes the addendum of every ticked
// employee in one transaction (all or none, with progress; a refusal names the employee it
// stopped at), replacing the month's generated addendum of the employee and keeping its old
// salary, and, with "operez modificarea si in salarizare", sets the new base pay of the month;
// "Listeaza act aditional" prints the highlighted employee's generated addendum without the
// company header. "salariul nou" is a whole number above 0. A visitor lists and prints only.
// Keys in the list: the keypad's "*" ticks every line, its "-" clears every tick.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "personnel/PersonnelDocuments.h"
#include "ground/ui/BaseDialog.h"

#include <vector>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfActeAditionale2 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfActeAditionale2(rr::data::Tdm& dm, QWidget* parent = nullptr);

    QListWidget* persoane() const { return persoane_; }
    QDateEdit* jvdata1() const { return jvdata1_; }
    QDateEdit* jvdata2() const { return jvdata2_; }
    QLineEdit* sn() const { return sn_; }
    QLineEdit* sv() const { return sv_; }
    QLineEdit* edit1() const { return edit1_; }
    QCheckBox* cb2() const { return cb2_; }
    QPushButton* button(const char* name) const;   // JvXPButton1, jx1, JvXPButton3, jc3

    // The employees listed, line by line.
    const std::vector<documents::Row>& rows() const { return rows_; }

    void SelectiePersoane();
    void GenereazaActe();
    void ListeazaAct();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void checkNewSalary();
    long long section() const;

    rr::data::Tdm& dm_;
    QListWidget* persoane_;
    QDateEdit* jvdata1_;
    QDateEdit* jvdata2_;
    QLineEdit* sn_;
    QLineEdit* sv_;
    QLineEdit* edit1_;
    QCheckBox* cb2_;
    QProgressBar* progres_;
    std::vector<documents::Row> rows_;
};

} // namespace rr::personnel
