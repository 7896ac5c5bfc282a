#pragma once
// The bonus-type picker: a list of the bonus types (tSporuri) in which moving moves tSporuri.
// Enter chooses the current type (the result is OK and the type stays current in tSporuri),
// Esc gives up, Ins adds a new type through the bonus types editor and shows it in the list.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

class QKeyEvent;

namespace rr::data { class Tdm; }
namespace Ui { class TfSelSporuri; }

namespace rr::reference {

class TfActualizareSporuri;

class TfSelSporuri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelSporuri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelSporuri() override;

    Ui::TfSelSporuri* ui() const { return ui_.get(); }

    // The editor that Ins adds a bonus type through.
    void setBonusTypesEditor(TfActualizareSporuri* editor) { editor_ = editor; }
    // The id of the bonus type chosen by the last Enter; 0 after Esc or before any choice.
    long long chosenId() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listKey(QKeyEvent* event);
    void choose();
    void addNew();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelSporuri> ui_;
    TfActualizareSporuri* editor_ = nullptr;
    long long chosen_ = 0;
};

} // namespace rr::reference
