#pragma once
// "Serii tichete": the range of ticket numbers of one pass of the bulk series distribution,
// "De la" and "Pana la" (texts the caller presets and reads). The focus starts on "De la";
// Enter moves to the next control; "&De acord" ends with OK, "Re&nunta" and Esc with Cancel.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfSerii; }

namespace rr::payschemes {

class TfSerii : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSerii(QWidget* parent = nullptr);
    ~TfSerii() override;

    QString dela() const;
    QString panala() const;
    void setDela(const QString& text);
    void setPanala(const QString& text);

    Ui::TfSerii* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::TfSerii> ui_;
};

} // namespace rr::payschemes
