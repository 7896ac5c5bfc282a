#pragma once
// The occupation classification (COR, the table cor shared by every company): the list to pick
// the code of the employee being edited (current row of the employees, in edit or insert), the
// code with a job of the same name, and the reload of the classification from the script of
// the installation's data folder (cor.sql), all of it in one transaction: a line that fails is
// told with its number and the server's message, and the classification stays as it was.
// Opened by "&Cauta Cor" of the employee record.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfCataCor; }
namespace rr::data { class Tdm; }

namespace rr::reference {

class TfCataCor : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCataCor(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCataCor() override;

    Ui::TfCataCor* ui() const { return ui_.get(); }

    // The reload script: data/cor.sql of the installation folder unless set otherwise.
    QString scriptPath;

    void j1Click();             // "&Adauga cor"
    void j2Click();             // "Adauga cor si &functie"
    void JvXPButton2Click();    // "Actualizeaza nomenclator COR"
    void JvXPButton1Click();    // "A&nuleaza"

    // The grid's columns searched when a digit (the code) or a letter (the name) is typed.
    static constexpr int kCodeColumn = 1;
    static constexpr int kNameColumn = 2;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool refused();
    bool currentCode(std::string& cod, std::string& denumire);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCataCor> ui_;
};

} // namespace rr::reference
