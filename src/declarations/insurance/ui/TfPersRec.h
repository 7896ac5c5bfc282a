#pragma once
// The picker "Persoane de rectificat" of the corrections of filed declarations: the chosen
// section's employees on the left, every person to rectify on the right. "&>>" (or Enter on the
// left list) opens the record "Rectificare" of the chosen employee, "&<<" (or Enter on the right
// list) takes the chosen person off the list. A visitor sees the list and changes nothing.

#include "declarations/insurance/Rectifications.h"

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

class QPushButton;
class QTableWidget;

namespace Ui { class TfPersRec; }

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

class TfRectificativa;

class TfPersRec : public rr::BaseDialog {
    Q_OBJECT
public:
    TfPersRec(rr::data::Tdm& dm, TfRectificativa* record, QWidget* parent = nullptr);
    ~TfPersRec() override;
    void b1Click();            // "&>>"
    void JvXPButton1Click();   // "&<<"
    void reload();

    Ui::TfPersRec* ui() const { return ui_.get(); }

    // The form's controls (set from its layout).
    QTableWidget* DBLookupListBox1 = nullptr;   // the section's employees (tPersonal)
    QTableWidget* DBLookupListBox2 = nullptr;   // the persons to rectify
    QPushButton *b1 = nullptr, *JvXPButton1 = nullptr, *j4 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfPersRec> ui_;
    rr::data::Tdm& dm_;
    TfRectificativa* record_;
    std::vector<std::pair<long long, std::string>> employees_;   // id, "nume prenume"
    std::vector<Rectification> rows_;
};

} // namespace rr::declarations::insurance
