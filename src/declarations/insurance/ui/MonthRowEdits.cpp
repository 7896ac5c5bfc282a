#include "declarations/insurance/ui/MonthRowEdits.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "ground/Dialogs.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <vector>

namespace rr::declarations::insurance {

void ShowMonthRow(rr::data::Tdm& dm, const MonthRowTable& row, const MonthRowEditMap& edits, const QString& nullText)
{
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const bool visitor = rr::data::IsVisitor(dm);
    if (!visitor) rr::declarations::d112::EnsureDeclarationMonthRows(dm, luna, anul);
    const rr::data::Result r = dm.db.execParams("select * from " + dm.prefixSchema + row.table + " where " + row.monthColumn +
                                                    " = $1 and " + row.yearColumn + " = $2 order by id limit 1",
                                                {luna, anul});
    for (const auto& [column, edit] : edits) {
        const int c = r.columnIndex(column);
        edit->setText(r.empty() || c < 0 ? QString("0") : r.isNull(0, c) ? nullText : QString::fromStdString(r.text(0, c)));
        edit->setReadOnly(visitor);
    }
}

bool StoreMonthRow(rr::data::Tdm& dm, const MonthRowTable& row, const MonthRowEditMap& edits)
{
    if (rr::data::IsVisitor(dm)) return true;
    std::string set;
    std::vector<rr::data::Value> params;
    params.reserve(edits.size() + 2);
    params.emplace_back(dm.lunaCurenta);
    params.emplace_back(dm.anulCurent);
    for (const auto& [column, edit] : edits) {
        const QString t = edit->text().trimmed();
        bool ok = true;
        const long long v = t.isEmpty() ? 0 : t.toLongLong(&ok);
        if (!ok) {
            rr::dialogs().error("Introduceti doar valori intregi !!!");
            edit->setFocus();
            return false;
        }
        params.emplace_back(v);
        set += (set.empty() ? "" : ", ") + column + " = $" + std::to_string(params.size());
    }
    dm.db.execParams("update " + dm.prefixSchema + row.table + " set " + set + " where " + row.monthColumn + " = $1 and " +
                         row.yearColumn + " = $2",
                     params);
    return true;
}

std::function<void(const std::string&)> RunProgressOn(QLabel* label)
{
    return [label](const std::string& name) {
        label->setText(QString::fromStdString(name));
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
}

MonthRowForm::MonthRowForm(rr::data::Tdm& dm, const MonthRowTable& row, QWidget* parent)
    : BaseDialog(parent), dm_(dm), row_(row)
{
}

void MonthRowForm::setBusy(bool busy)
{
    busy_ = busy;
    for (QPushButton* b : {JvXPButton1, JvXPButton2, JvXPButton3, JvgButton1}) b->setEnabled(!busy);
}

} // namespace rr::declarations::insurance
