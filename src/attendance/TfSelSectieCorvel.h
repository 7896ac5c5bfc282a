#pragma once
// The site picker of the attendance sheet under the Corvela switch: one grid of the outside
// time system's sites (tContrateCercetare, column numar). Enter or a double click chooses the
// current site (chosenId() its id), Esc cancels (chosenId() 0).

#include "ground/ui/BaseDialog.h"

class QKeyEvent;

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }

namespace rr::attendance {

class TfSelSectieCorvel : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelSectieCorvel(rr::data::Tdm& dm, QWidget* parent = nullptr);

    long long chosenId() const { return chosenId_; }
    rr::controls::VeskoGrid* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void listKey(QKeyEvent* event);

    rr::data::Tdm& dm_;
    rr::controls::VeskoGrid* grid_;
    long long chosenId_ = 0;
};

} // namespace rr::attendance
