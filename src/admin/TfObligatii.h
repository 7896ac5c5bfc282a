#pragma once
// "Obligatii" ("Conturi - note" of the settings): the debit and credit accounts of the existing
// obligations; none is added, deleted or renamed here. Enter in the list puts the current
// obligation into edit, Esc closes; in the edits Enter moves on, Esc drops the change. On
// close any filter a caller put on tObligatii goes.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfObligatii; }

namespace rr::admin {

class TfObligatii : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfObligatii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfObligatii() override;

    Ui::TfObligatii* ui() const { return ui_.get(); }
    void StartEdit();
    void jx1Click();   // "De acord"
    void jx2Click();   // "Renunta"
    bool editing() const { return editing_; }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setEditing(bool on);
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfObligatii> ui_;
    bool editing_ = false;
};

} // namespace rr::admin
