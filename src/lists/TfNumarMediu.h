#pragma once
// The average head count of the working year "Numar mediu salariati": one row per month from
// January to the working month ("Luna", "Numar salariati", "Tip valoare": the month's saved
// figure " << salvata", or the figure of its pay lines " = determinata", ReadHeadCount) and the
// last row "Numar mediu salariati" with their mean to two decimals. "Ok" or Esc closes it.

#include "ground/ui/BaseDialog.h"

class QTableWidget;

namespace rr::data { class Tdm; }

namespace rr::lists {

class TfNumarMediu : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfNumarMediu(rr::data::Tdm& dm, QWidget* parent = nullptr);

    QTableWidget* grid() const { return grid_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill();

    rr::data::Tdm& dm_;
    QTableWidget* grid_;
};

} // namespace rr::lists
