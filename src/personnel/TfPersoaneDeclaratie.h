#pragma once
// "Persoane declaratie": the employees of the month's Ord.4/2017 declarations, each with a tick;
// "Listeaza !" fills declaratie.rtf for every ticked one in list order, each reviewed and
// printed (a cancel skips that one); the key * inverts every tick. A missing template is told
// before the first declaration.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "personnel/PersonnelDocuments.h"
#include "ground/ui/BaseDialog.h"

#include <filesystem>
#include <functional>
#include <vector>

class QListWidget;
class QPushButton;

namespace rr::data { class Tdm; }

namespace rr::personnel {

class TfPersoaneDeclaratie : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfPersoaneDeclaratie(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // The list, all unticked, one item per person ("nume prenume") in the order given.
    void Load(std::vector<documents::Row> people);
    // "Listeaza !"; the number of declarations that went to the preview.
    int Listeaza();
    // Where declaratie.rtf is looked for (the program's data folder unless told otherwise).
    std::filesystem::path dataFolder;

    QListWidget* persoane = nullptr;
    QPushButton* listeaza = nullptr;
    QPushButton* inchide = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void invert();

    rr::data::Tdm& dm_;
    std::vector<documents::Row> people_;
};

// "Declaratii Ord.4/2017" of the personnel menu: the month's people, or the message that there
// is none.
void OpenDeclarations(rr::data::Tdm& dm, TfPersoaneDeclaratie& window);

} // namespace rr::personnel
