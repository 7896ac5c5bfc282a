#pragma once
// The company monitor ("Monitor Firme"): the companies the role may see; Insert adds one,
// Delete deletes one, Enter (or a double-click, or the product label) opens one. OK means a
// company is open.

#include "shell/CompanyMonitor.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfMonitor; }
namespace rr::controls { class VeskoGrid; }

namespace rr {

class TfMonitor : public BaseDialog {
    Q_OBJECT
public:
    TfMonitor(rr::data::DataModules& modules, std::string appIniPath, std::string updateXmlPath, QWidget* parent = nullptr);
    ~TfMonitor() override;

    rr::shell::CompanyMonitor& logic() { return monitor_; }
    rr::controls::VeskoGrid* dbg() const;

    void j1Click();   // add
    void j2Click();   // open
    void j3Click();   // delete
    void j4Click();   // leave

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cover();
    void uncover();

    rr::shell::CompanyMonitor monitor_;
    std::unique_ptr<Ui::TfMonitor> ui;
};

} // namespace rr
