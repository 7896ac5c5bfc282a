#pragma once
// The splash window of the start-up: a picture and a progress bar with its percentage.

#include <QDialog>

class QLabel;
class QProgressBar;

namespace rr {

class TfSplash : public QDialog {
    Q_OBJECT
public:
    explicit TfSplash(QWidget* parent = nullptr);
    QProgressBar* bara() const { return bara_; }
    QLabel* label() const { return Label1_; }
    void setSteps(int maximum);
    void step(int position);

private:
    void baraChange();
    QLabel* Image1_;
    QProgressBar* bara_;
    QLabel* Label1_;
};

} // namespace rr
