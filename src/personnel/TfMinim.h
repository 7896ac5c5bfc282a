#pragma once
// The minimum gross pay by level of training that the national collective labour agreement
// sets (the minimum wage of the month times the minimum hierarchy coefficient), as a page in
// the viewer `html`, built from the month's parameters each time the window is shown. Opened by
// "Info sal minim" of the money-rights window; Esc closes it.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfMinim; }

namespace rr::personnel {

class TfMinim : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfMinim(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfMinim() override;

    Ui::TfMinim* ui() const { return ui_.get(); }

    // The page for a minimum wage of salminim lei.
    static QString Page(long long salminim);

protected:
    void showEvent(QShowEvent* event) override;

private:
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfMinim> ui_;
};

} // namespace rr::personnel
