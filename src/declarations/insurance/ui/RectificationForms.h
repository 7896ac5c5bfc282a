#pragma once
// The corrections of filed declarations: the choice "Selectare concedii de rectificat" of the
// person's medical leaves of the working month (opened from the record TfRectificativa, itself
// opened from the picker TfPersRec). A visitor sees them and changes nothing.

#include "declarations/insurance/Rectifications.h"

#include "shell/ui/BaseDialog.h"

#include <functional>
#include <string>

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

// A grid cell showing text the user cannot edit.
QTableWidgetItem* ReadOnlyCell(const std::string& text);

class TfConcediiRectificate : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfConcediiRectificate(rr::data::Tdm& dm, QWidget* parent = nullptr);
    // Lists the person's leaves (called before the dialog is shown).
    void load(long long idpers);
    void JvXPButton1Click();   // "De &acord"

    QTableWidget* JvDBGrid1 = nullptr;
    QPushButton* JvXPButton1 = nullptr;

private:
    rr::data::Tdm& dm_;
    std::vector<LeaveMark> leaves_;
};

} // namespace rr::declarations::insurance
