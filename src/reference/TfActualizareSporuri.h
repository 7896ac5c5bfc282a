#pragma once
// The bonus types of the company (sporuri): name, the switches the pay run reads, the
// calculation kind and the calculation base. Opened from the maintenance menu ("Sporuri") and,
// in the add mode, by the bonus-type picker (Ins). A fixed amount ("suma fixa") has no base:
// the base lookup is switched off while the row's kind is that one.

#include "reference/ReferenceEditor.h"

#include "controls/FieldDataLink.h"

#include <memory>

class QButtonGroup;
class QRadioButton;

namespace Ui { class TfActualizareSporuri; }

namespace rr::reference {

class TfBazeCalcul;

class TfActualizareSporuri : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareSporuri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareSporuri() override;

    Ui::TfActualizareSporuri* ui() const { return ui_.get(); }

    // The bases editor that a base name not in the lookup's list is added through.
    void setBasesEditor(TfBazeCalcul* editor) { bases_ = editor; }

    // The calculation kind changed (the user's choice or another row): the base lookup is on
    // unless the kind is the fixed amount.
    void rg1Change();
    // The base lookup's typed text matches no base.
    void ODBAutoCompletitionEdit1NotInListSource();

protected:
    void onShow() override;
    std::optional<std::string> deleteRefusal() override;
    bool fieldEnter(QWidget* w) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showKind();
    void kindChosen(int kind);
    QRadioButton* kindButton(int kind) const;

    std::unique_ptr<Ui::TfActualizareSporuri> ui_;
    QButtonGroup* rg1_ = nullptr;
    rr::controls::FieldDataLink kindLink_;
    TfBazeCalcul* bases_ = nullptr;
};

} // namespace rr::reference
