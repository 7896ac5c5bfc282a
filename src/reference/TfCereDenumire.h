#pragma once
// "Denumire ": the name prompt of the organisation tree: the name, "Cod" and "Cod directi" of a
// compartment or team (every letter turned to upper case) and its kind, "directi" (0) or
// "indirecti" (1). The caller sets the texts and the kind, shows it and reads them after OK;
// the prompt checks nothing.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfCereDenumire; }

namespace rr::reference {

class TfCereDenumire : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCereDenumire(QWidget* parent = nullptr);
    ~TfCereDenumire() override;

    void setTexts(const QString& name, const QString& cod, const QString& codc);
    QString name() const;
    QString cod() const;
    QString codc() const;
    // 0 "directi", 1 "indirecti"
    int kind() const;
    void setKind(int kind);

    Ui::TfCereDenumire* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfCereDenumire> ui_;
};

} // namespace rr::reference
