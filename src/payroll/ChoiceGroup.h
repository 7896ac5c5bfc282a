#pragma once
// The option group of the small choice dialogs of the pay run: the option buttons inside the
// group box `rg1`, one of them selected, read back by index; Enter on an option gives OK and
// Esc gives Cancel.

#include <QObject>
#include <QStringList>

class QButtonGroup;
class QDialog;
class QGroupBox;
class QRadioButton;

namespace rr::payroll {

class ChoiceGroup : public QObject {
    Q_OBJECT
public:
    // The group takes the option buttons already inside the box, in their order.
    ChoiceGroup(QDialog& dialog, QGroupBox& box);

    // Replaces the options by these captions (the first selected).
    void setItems(const QStringList& captions);
    int count() const;
    QRadioButton* item(int index) const;
    // The selected option (-1: none).
    int itemIndex() const;
    void setItemIndex(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QRadioButton* button);

    QDialog& dialog_;
    QGroupBox& box_;
    QButtonGroup* group_;
};

} // namespace rr::payroll
