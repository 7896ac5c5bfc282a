#pragma once
// "Compartimente": the name of one compartment of the teams form, as typed (no upper case, no
// test). The caller fills the name, shows it and on OK stores what was typed.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfCompartimente; }

namespace rr::reference {

class TfCompartimente : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCompartimente(QWidget* parent = nullptr);
    ~TfCompartimente() override;
    void setName(const QString& name);
    QString name() const;
    Ui::TfCompartimente* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfCompartimente> ui_;
};

} // namespace rr::reference
