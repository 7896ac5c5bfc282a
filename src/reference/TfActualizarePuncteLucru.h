#pragma once
// The work points of the company (punctelucru), also used as funding sources: each with its
// own fiscal code and the tax amounts of the monthly declaration entered for it. Every section
// names its work point. Opened from the maintenance menu and, in the add mode, by the
// work-point lookup of the sections editor. A fiscal code that fails its check is told
// ("C.U.I. incorect!!") when the focus leaves it, but it is kept and the row may be confirmed.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfActualizarePuncteLucru; }

namespace rr::reference {

class TfActualizarePuncteLucru : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizarePuncteLucru(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizarePuncteLucru() override;

    Ui::TfActualizarePuncteLucru* ui() const { return ui_.get(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fiscalCodeLeft();

    std::unique_ptr<Ui::TfActualizarePuncteLucru> ui_;
};

} // namespace rr::reference
