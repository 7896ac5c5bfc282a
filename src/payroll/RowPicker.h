#pragma once
// The pickers of one row that the pay run asks: a grid over a data source with its `denumire`,
// read again and on its first row at every show; Enter or a double click answers OK with the
// chosen row current (its id and name kept), Esc Cancel.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <string>

class QKeyEvent;

namespace rr::data { class DataSource; }
namespace rr::controls { class VeskoGrid; }

namespace rr::payroll {

class RowPicker : public rr::BaseDialog {
    Q_OBJECT
public:
    RowPicker(rr::data::DataSource& source, const QString& caption, QWidget* parent);

    long long chosenId() const { return chosenId_; }
    std::string chosenName() const { return chosenName_; }
    rr::controls::VeskoGrid* dbg() const { return dbg_; }
    // Insert in the list (none: nothing); the picker stays open after it.
    std::function<void()> onInsert;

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

} // namespace rr::payroll
