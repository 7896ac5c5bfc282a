#pragma once
// The months picker of the family-doctor certificate ("Selectie"): "Ultimele", the list of
// 12 and 24, "luni." and "De acord", which closes it with OK. Closed otherwise it cancels.
// The choice stays for the next showing.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

class QComboBox;
class QPushButton;

namespace Ui { class TfSelCateLuni; }

namespace rr::personnel {

class TfSelCateLuni : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelCateLuni(QWidget* parent = nullptr);
    ~TfSelCateLuni() override;

    Ui::TfSelCateLuni* ui() const { return ui_.get(); }

    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button1 = nullptr;
    // The months of the chosen item: 12 or 24.
    int months() const;
    void Button1Click();

private:
    std::unique_ptr<Ui::TfSelCateLuni> ui_;
};

} // namespace rr::personnel
