#pragma once
// "Erori declaratie 112": the error and warning lines the tax authority's validator gave for a
// declaration, one per line of the list. It has no logic of its own: a caller clears it, adds
// the lines, sets the caption and shows it modally. Esc in the list closes it; Enter does
// nothing. Created once at start-up and reused; it keeps its last caption and lines.

#include "ground/ui/BaseDialog.h"

#include <string>
#include <vector>

class QListWidget;

namespace rr::declarations::d112 {

class TfErori : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfErori(QWidget* parent = nullptr);

    QListWidget* erori() const { return erori_; }
    // Clears the list, adds the lines and sets the caption.
    void fill(const std::string& caption, const std::vector<std::string>& lines);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QListWidget* erori_;
};

} // namespace rr::declarations::d112
