#pragma once
// The deductions and net rights of the pay lines of one section in the working month: the list
// of the section's pay lines (qSalarizare, opened on the current one) and, for the current
// person, the month's rows of persoaneretineri (the kind, "Procent", "Suma", "Suma totala:" and
// the monthly instalment), added, changed and deleted here.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfPersoanaRetineri; }

namespace rr::personnel {

class DetailRows;

class TfPersoanaRetineri : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfPersoanaRetineri(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPersoanaRetineri() override;

    Ui::TfPersoanaRetineri* ui() const { return ui_.get(); }
    DetailRows& deductions() { return *rows_; }

    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    long long currentPerson() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfPersoanaRetineri> ui_;
    DetailRows* rows_ = nullptr;
};

} // namespace rr::personnel
