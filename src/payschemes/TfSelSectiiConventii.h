#pragma once
// "Sectii conventii": the convention-section picker of the modules menu. Enter or a double
// click chooses the current section (OK), Esc cancels.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }
namespace Ui { class TfSelSectiiConventii; }

namespace rr::payschemes {

class TfSelSectiiConventii : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelSectiiConventii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelSectiiConventii() override;

    Ui::TfSelSectiiConventii* ui() const { return ui_.get(); }

    rr::controls::VeskoGrid* DBGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelSectiiConventii> ui_;
};

} // namespace rr::payschemes
