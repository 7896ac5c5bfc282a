#pragma once
// The connection settings dialog: host, port and database name in salarii.xml (in memory).

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class SalariiDocument; }
namespace Ui { class TfRetea; }

namespace rr {

class TfRetea : public BaseDialog {
    Q_OBJECT
public:
    TfRetea(rr::data::SalariiDocument& settings, QWidget* parent = nullptr);
    ~TfRetea() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void VeskoButton2Click();   // "Accepta"
    void VeskoButton1Click();   // "Renunta"

    rr::data::SalariiDocument& settings_;
    std::unique_ptr<Ui::TfRetea> ui;
};

} // namespace rr
