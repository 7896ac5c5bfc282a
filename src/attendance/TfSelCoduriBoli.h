#pragma once
// The disease-code picker "Coduri boli ...": the codes of one family of public.coduriboli, each
// in its version valid for the working month (a code whose valid version is named "yyy" is
// hidden), ordered by code. Enter picks the current code, Esc cancels.

#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <string>

namespace rr::data { class Tdm; }
namespace Ui { class TfSelCoduriBoli; }

namespace rr::attendance {

class TfSelCoduriBoli : public rr::BaseDialog {
    Q_OBJECT
public:
    // The families of codes.
    static constexpr int kEmergency = 1;
    static constexpr int kInfectious = 2;
    static constexpr int kInfectiousIsolation = 3;   // for allowance code 51

    explicit TfSelCoduriBoli(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelCoduriBoli() override;

    int tipCoduri = kEmergency;   // set by the caller before the show

    // Opens the list for tipCoduri and the working month (done at every show).
    void LoadCodes();
    // The code of the current row ("" without one).
    std::string SelectedCode() const;

    Ui::TfSelCoduriBoli* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelCoduriBoli> ui_;
};

} // namespace rr::attendance
