#pragma once
// The cumulation folders "Directoare cumulare declararii": the company schemas whose pay lines
// the monthly declaration cumulates with the open company's (table `directoare`, the run reads
// its first five rows), on the record navigator. The clerk types a schema in "Schema"; a name
// is stored only when it is a company schema of the database ("salarii" and four or more
// digits, existing), not the open company's own and not listed already; a blank one is kept
// (the row may hold only the folder of the summing of declaration files). "Director" holds that
// folder: typed, or chosen with the folder dialog of the button beside it while a row is edited.

#include "reference/ReferenceEditor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Ui { class TfDirectoareCumul; }

namespace rr::declarations::d112 {

class TfDirectoareCumul : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfDirectoareCumul(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfDirectoareCumul() override;

    Ui::TfDirectoareCumul* ui() const { return ui_.get(); }

    // The folder dialog, started at the row's folder (nothing: cancelled).
    std::function<std::optional<std::string>(const std::string& current)> askFolder;
    // The folder button: the chosen folder into the edited row's `denumire`.
    void bffdClick();

protected:
    void beforePost() override;

private:
    std::unique_ptr<Ui::TfDirectoareCumul> ui_;
};

} // namespace rr::declarations::d112
