#pragma once
// "Modificari salariu": the 2017 pay figures of a section's employees and their 2018
// equivalents (modificari20172018 joined to the employee record, in qManevra). Opened after the
// section picker; it offers to take the missing rows from the frozen December 2017 pay lines.
// "Calculeaza salariul 2018" computes every row in one transaction with its progress shown;
// those the search cannot serve keep their rows and are named. TfDateSalariu2017 corrects a
// row's 2017 figures; TqrModificari2018 lists the section; "Act aditional" prints the salary
// addendum (act_aditional2018.rtf). A visitor views and prints only.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "preview/Report.h"
#include "ground/ui/BaseDialog.h"

#include <filesystem>
#include <functional>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; class DbEdit; }

namespace rr::personnel {

class TqrModificari2018 : public rr::preview::Report {
public:
    TqrModificari2018(rr::data::Tdm& dm, rr::data::Dataset& list);
    std::string sectionLabel;

private:
    rr::data::Tdm& dm_;
};

class TfDateSalariu2017 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfDateSalariu2017(rr::data::Tdm& dm, QWidget* parent = nullptr);
    rr::controls::DbEdit* edits[7] = {};
    QPushButton* deAcord = nullptr;
    QPushButton* anuleaza = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class TfModificari20172018 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfModificari20172018(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfModificari20172018() override;

    // The section's rows, after offering the missing ones from December 2017.
    void OpenSection(long long idsectie, const std::string& denumire);

    void Calculeaza();        // "Calculeaza salariul 2018"
    void ModificaDate2017();  // "Modifica date 2017"
    void Recalculeaza();      // "Recalculeaza 2018 la aceasta persoana"
    void Sterge();            // "Sterge"
    void Listeaza();          // "Listeaza un raport"
    void ActAditional();      // "Act aditional"

    std::function<void(rr::preview::Report&)> preview;
    std::filesystem::path dataFolder;
    // The step between the computation and its write (tests inject a fault there).
    std::function<void(int written)> afterEachWrite;

    rr::controls::VeskoGrid* dbg_modificari = nullptr;
    QPushButton* buttons[6] = {};
    QProgressBar* progress = nullptr;
    TfDateSalariu2017* dateSalariu2017 = nullptr;
    TqrModificari2018& report() { return *report_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool refusedVisitor();
    void reopen(std::optional<long long> at = std::nullopt);
    std::optional<long long> current();

    rr::data::Tdm& dm_;
    long long idsectie_ = 0;
    std::unique_ptr<TqrModificari2018> report_;
};

} // namespace rr::personnel
