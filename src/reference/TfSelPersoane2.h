#pragma once
// "Selectare persoana": one person out of the list the caller prepared in the data module's
// person query qPersonal (at least id, denumire, functie, marca). The list opens where
// qPersonal stands; Enter (or a double click) gives OK with the chosen person current in
// qPersonal, Esc and closing give Cancel. Enter gives OK also on an empty list: the caller
// copes with no current person.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfSelPersoane2; }

namespace rr::reference {

class TfSelPersoane2 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelPersoane2(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelPersoane2() override;

    Ui::TfSelPersoane2* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void listKey(QKeyEvent* event);

    std::unique_ptr<Ui::TfSelPersoane2> ui_;
};

} // namespace rr::reference
