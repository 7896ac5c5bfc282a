#pragma once
// The initial-certificate window "Certificat initial": links the continuation certificate being
// edited in the certificate window to its initial certificate. It lists the person's initial
// certificates; "<<" (or a double click) copies the chosen one's average, base and months into
// the certificate; "Determina baza" fills the months from the person's rolling base, the months
// before the month the initial certificate was recorded in. The certificate stays in its insert
// or edit state; "Determina baza" saves it as it stands and puts it back into edit.

#include <QString>

#include "ground/Decimal.h"
#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfCertificatInitial; }

namespace rr::attendance {

class TfCertificatInitial : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfCertificatInitial(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCertificatInitial() override;

    // The daily average of the initial certificate last copied, with all its decimals; 0 at
    // every show of this window and of the certificate window.
    rr::Decimal medieInitial;

    // "<<": the chosen initial certificate into the certificate (nothing without one).
    void CopyInitial();
    // "Determina baza": false when nothing changed (no base row, no such certificate, or no
    // month before it in the base).
    bool DetermineBase();

    Ui::TfCertificatInitial* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMonths();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfCertificatInitial> ui_;
};

} // namespace rr::attendance
