#pragma once
// The options of the split statement, "Defalcare stat": the list `ListBox1` of the components
// (filled by the caller), the first one selected and focused when it shows, the check box `cb1`
// "grupat pe banci", and "De acord". "De acord" or Enter close it with OK, Esc with Cancel.

#include "ground/ui/BaseDialog.h"

#include <string>
#include <vector>

class QCheckBox;
class QListWidget;
class QPushButton;

namespace rr::lists {

class TfSelDefalcareStat : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelDefalcareStat(QWidget* parent = nullptr);

    void setItems(const std::vector<std::string>& items);
    int itemIndex() const;
    std::string itemText() const;
    bool byBank() const;

    QListWidget* ListBox1() const { return list_; }
    QCheckBox* cb1() const { return byBank_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* list_;
    QCheckBox* byBank_;
    QPushButton* ok_;
};

} // namespace rr::lists
