#include "declarations/insurance/ui/RectificationForms.h"

#include <QString>
#include <QTableWidgetItem>

namespace rr::declarations::insurance {

QTableWidgetItem* ReadOnlyCell(const std::string& text)
{
    auto* i = new QTableWidgetItem(QString::fromStdString(text));
    i->setFlags(i->flags() & ~Qt::ItemIsEditable);
    return i;
}

} // namespace rr::declarations::insurance
