#pragma once
// The hierarchy steps of the salary grid (trepte_ierarhice): the steps each job belongs to.
// Opened from the modules menu ("Tipuri personal") and, in the add mode, by the step lookups
// of the jobs editor and of the salary grid.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfTrepteIerarhice; }

namespace rr::reference {

class TfTrepteIerarhice : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfTrepteIerarhice(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfTrepteIerarhice() override;

    Ui::TfTrepteIerarhice* ui() const { return ui_.get(); }

private:
    std::unique_ptr<Ui::TfTrepteIerarhice> ui_;
};

} // namespace rr::reference
