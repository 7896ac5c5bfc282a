#pragma once
// The period pickers: the other periods of the same company before or after the working
// month (TfSelLunaPrecedenta), and the months of the open company's parameters with the
// deletion of one (Tfselluna).

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfSelLunaPrecedenta; class Tfselluna; }
namespace rr::data { class Tdm; }
namespace rr::controls { class VeskoGrid; }

namespace rr {

class TfSelLunaPrecedenta : public BaseDialog {
    Q_OBJECT
public:
    TfSelLunaPrecedenta(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelLunaPrecedenta() override;
    // Set by the caller before every showing: later periods, or earlier ones.
    bool perioadeUlterioare = false;
    rr::controls::VeskoGrid* dbg() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelLunaPrecedenta> ui;
};

class Tfselluna : public BaseDialog {
    Q_OBJECT
public:
    Tfselluna(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~Tfselluna() override;
    int lunaAleasa = 1;
    int anulAles = 2021;
    rr::controls::VeskoGrid* DBGrid1() const;
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::Tfselluna> ui;
};

} // namespace rr
