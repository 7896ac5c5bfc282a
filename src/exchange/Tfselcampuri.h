#pragma once
// The column chooser of the database export: one line per entry of export.ini that has a title
// (ticked = exported) and the export's five options. It reads the installation's export.ini
// when it shows (a copy of the shipped template when there is none yet) and writes the ticks
// back into section Valori whenever it closes, OK or not; the shipped template is never
// written. Enter on a selected line ticks it and answers OK, Esc cancels, the keypad's * and -
// tick and untick every line.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>
#include <vector>

class QCheckBox;

namespace Ui { class Tfselcampuri; }
namespace rr::data { class Tdm; }

namespace rr::exchange {

class Tfselcampuri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit Tfselcampuri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~Tfselcampuri() override;

    void done(int result) override;

    // Set when it shows: the file in use, the number of keys scanned, the key of each line.
    std::string fisierIni;
    int numarCampuri = 0;
    std::vector<std::string> cheiCampuri;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* option(int k) const;
    void setAll(bool ticked);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::Tfselcampuri> ui_;
};

} // namespace rr::exchange
