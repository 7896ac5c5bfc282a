#pragma once
// The two pickers of one row that the pay run's lists ask: TfSelProiect "Selecteaza proiect"
// (the company's projects, sNoteTavrel, by `denumire`) and TfSelPunctLucru (the work points,
// sPuncteLucru). The list is read again and on its first row at every show; Enter or a double
// click answers OK with the chosen row current, Esc Cancel.

#include "shell/ui/BaseDialog.h"

#include <string>

class QKeyEvent;
namespace rr::data { class Tdm; class DataSource; }
namespace rr::controls { class VeskoGrid; }

namespace rr::payroll {

class RowPicker : public rr::BaseDialog {
    Q_OBJECT
public:
    RowPicker(rr::data::DataSource& source, const QString& caption, QWidget* parent);

    long long chosenId() const { return chosenId_; }
    std::string chosenName() const { return chosenName_; }
    rr::controls::VeskoGrid* dbg() const { return dbg_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void listKey(QKeyEvent* event);

    rr::data::DataSource& source_;
    rr::controls::VeskoGrid* dbg_;
    long long chosenId_ = 0;
    std::string chosenName_;
};

class TfSelProiect : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelProiect(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

class TfSelPunctLucru : public RowPicker {
    Q_OBJECT
public:
    explicit TfSelPunctLucru(rr::data::Tdm& dm, QWidget* parent = nullptr);
};

} // namespace rr::payroll
