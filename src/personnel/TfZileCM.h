#pragma once
// The leave-days prompt of the employee certificates: the number of days of annual leave and
// the date the leave starts from, handed to the caller as the two texts typed (the date with
// its separators). It stores and checks nothing; the fields keep their texts from one use to
// the next. Enter in the days moves to the date, Enter in the date or the button closes it.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace Ui { class TfZileCM; }

namespace rr::personnel {

class TfZileCM : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfZileCM(QWidget* parent = nullptr);
    ~TfZileCM() override;

    Ui::TfZileCM* ui() const { return ui_.get(); }

    // What the caller reads after the dialog closes.
    QString days() const;
    QString startDate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<Ui::TfZileCM> ui_;
};

} // namespace rr::personnel
