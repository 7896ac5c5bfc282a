#pragma once
// The signature texts: who signs the printed statements (mode 0) or who is named responsible
// in the declarations, with the declaration folder (mode 1). Mode 0 edits the text of this
// company (alteconfigurari semnaturiState, four lines at most), the text of every company
// (text_stat.txt in the installation folder, copied without commas and apostrophes into the
// working month's parametri row that the parameters window holds) and the chosen persons
// (responsabili with declaratie 0). Mode 1 edits the typed responsible person
// (responsabilDeclaratie), the chosen one (responsabili with declaratie 1) and the folder
// (d112Dir, backslashes stored as "^"). The form has no cancel: every close stores all of it.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <functional>
#include <memory>

namespace Ui { class TfTextStat; }
namespace rr::data { class Tdm; class Textra_dm; }

namespace rr::admin {

class TfTextStat : public rr::BaseDialog {
    Q_OBJECT
public:
    TfTextStat(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent = nullptr);
    ~TfTextStat() override;

    // Set by the opener before the show: 0 statement signatures, 1 declaration.
    int modDeclaratie = 0;

    Ui::TfTextStat* ui() const { return ui_.get(); }

    void j2Click();                    // ">>": the selected employee becomes a chosen person
    void JvgExtSpeedButton1Click();    // "<<": the selected chosen person is removed
    void JvgExtSpeedButton2Click();    // "?": the example
    void JvgExtSpeedButton4Click();    // ">": the declaration folder

    // The folder dialog of ">" (starting folder in, chosen folder out, empty when abandoned);
    // tests put their own.
    std::function<QString(const QString&)> chooseFolder;

    void done(int result) override;

    static constexpr const char* kExample =
        "Exemplu de completare:\n\r        randul 1: Certificam corectitudinea si exactitatea datelor,\n\r"
        "        randul 2: ADMINISTRATOR        CONTABIL SEF          INTOCMIT\n\r"
        "        randul 3: Nume X                        Nume Y                     Nume Z\n\r"
        "        randul 4: ........                              ........                            ........";

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormClose();
    void reopenLists();
    void limitCompanyText();

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
    std::unique_ptr<Ui::TfTextStat> ui_;
    // The list the mouse (or the keyboard focus) was last over: the employees list at first.
    QObject* lastList_ = nullptr;
    bool stored_ = true;
    bool limiting_ = false;
};

} // namespace rr::admin
