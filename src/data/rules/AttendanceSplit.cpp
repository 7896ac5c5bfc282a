// The post of a row of the daily attendance sheet (tPrezenta of the report module): the
// justification of the day just edited is kept in step with the day's cell, and the month
// totals of the row are counted again from its 31 day cells.

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "data/rules/AttendanceTotals.h"
#include "data/rules/RuleSupport.h"
#include "ground/Dialogs.h"


namespace rr::data {

using namespace rules;

namespace {

constexpr const char* kSheet = "fPontajPrezenta";

constexpr const char* kParts[] = {"lucr", "suplim1", "suplim2", "nem", "noapte", "ivr", "stp"};

// Hours as the sheet keeps them: exact decimals (a person of 7.5 hours a day); empty is 0.
rr::Decimal number(Dataset& ds, const std::string& column) { return ds.field(column).asDecimal(); }

// The split of the justifications and the totals of the attendance row; true when a day's
// split was changed to match its hours.
bool splitAndCount(Tdm& dm, Dataset& row, bool manualDayEdit, int position)
{
    Dataset& just = dm.tJustificari;
    auto code = [&](int d) { return row.field("causal_" + std::to_string(d)).asString(); };
    auto hours = [&](int d) { return number(row, "minute_" + std::to_string(d)); };
    auto set = [&](const std::string& column, const Value& v) {
        row.edit();
        row.field(column) = v;
    };
    const Value idpers = currentValue(row, "idpers");
    // The employee's daily norm (his exact hours a day), nothing when the employee no longer exists.
    auto norm = [&]() -> std::optional<rr::Decimal> {
        if (idpers.isNull() || !dm.tPersonal.active() || !dm.tPersonal.lookup("id", {idpers}, "id")) return std::nullopt;
        auto v = dm.tPersonal.lookup("id", {idpers}, "orepezi");
        auto d = v ? rr::Decimal::parse(*v) : std::nullopt;
        return d.value_or(rr::Decimal());
    };
    auto sums = [&](const std::string& columns) {
        return dm.db.execParams("select " + columns + " from " + dm.prefixSchema + "justificari where idpers = $1", {idpers});
    };
    auto sumOf = [](const Result& r, const char* column) {
        auto v = r.value(0, r.columnIndex(column));
        auto d = v ? rr::Decimal::parse(*v) : std::nullopt;
        return Value(d.value_or(rr::Decimal()));
    };
    bool changed = false;

    if (position % 2 == 1 && position >= 3 && position <= 63) {
        // The hours of a day.
        const int d = (position - 3) / 2 + 1;
        const auto n = norm();
        const std::string c = code(d);
        if (n && (c == "LUC" || c == "REC")) {
            const rr::Decimal h = hours(d);
            if (just.locate("idpers;ziua", {idpers, d})) {
                const rr::Decimal parts = number(just, "lucr") + number(just, "suplim1") + number(just, "suplim2") +
                                        number(just, "stp");
                if (parts != h) {
                    just.edit();
                    setAll(just, {"suplim2", "noapte", "stp"}, 0);
                    just.field("lucr") = h >= *n ? *n : h;
                    just.field("suplim1") = h >= *n ? h - *n : rr::Decimal();
                    just.post();
                    changed = true;
                    if (!manualDayEdit) {
                        Result r = sums("sum(lucr) as lucr, sum(suplim1) as suplim1, sum(suplim2) as suplim2, sum(noapte) "
                                        "as noapte, null2numeric(sum(stp)) as stp, sum(nem) as nem, sum(ivr) as ivr");
                        set("suplim1", sumOf(r, "suplim1"));
                        set("suplim2", sumOf(r, "suplim2"));
                        set("noapte", sumOf(r, "noapte"));
                        set("stopproductie", sumOf(r, "stp"));
                    }
                }
            } else {
                // The whole day within the norm, also above it.
                just.append();
                just.field("idpers") = idpers;
                just.field("ziua") = d;
                for (const char* part : kParts) just.field(part) = 0;
                just.field("lucr") = h;
                just.post();
            }
            if (c == "LUC" && h == rr::Decimal()) set("causal_" + std::to_string(d), "NL");
        }
    } else if (position % 2 == 0 && position >= 4 && position <= 64) {
        // The code of a day: a day that is not worked has no parts.
        const int d = (position - 3) / 2 + 1;
        const std::string c = code(d);
        if (c != "LUC" && c != "REC" && norm()) {
            if (just.locate("idpers;ziua", {idpers, d})) {
                just.edit();
            } else {
                just.append();
                just.field("idpers") = idpers;
                just.field("ziua") = d;
            }
            for (const char* part : kParts) just.field(part) = 0;
            just.post();
        }
    }

    // The totals, from every day cell whatever the length of the month.
    AttendanceDays days;
    for (std::size_t d = 1; d <= 31; ++d) {
        days.codes[d] = code(int(d));
        days.hours[d] = hours(int(d));
    }
    days.suplim1 = number(row, "suplim1");
    days.stop = number(row, "stopproductie");
    days.suplim2 = number(row, "suplim2");
    const AttendanceNorm dayNorm{norm(), !idpers.isNull() && dm.tPersonal.active() &&
                                             isBooleanTrueText(dm.tPersonal.lookup("id", {idpers}, "norma_inegala").value_or(""))};
    std::optional<rr::Decimal> byNorm;
    if (manualDayEdit) {
        auto v = sums("sum(lucr) as lucr").value(0, 0);
        byNorm = v ? rr::Decimal::parse(*v).value_or(rr::Decimal()) : rr::Decimal();
    }
    const int luna = int(number(row, "luna").raw() / rr::Decimal::kOne), anul = int(number(row, "anul").raw() / rr::Decimal::kOne);
    row.edit();
    for (const auto& [column, v] : CountAttendanceTotals(days, anul, luna, dayNorm, byNorm)) row.field(column) = v;
    row.post();
    return changed;
}

} // namespace

void Textra_dm::hookRecordRules()
{
    dm_.extra_dm = this;
    tPrezenta.afterPost = [this](Dataset& ds) { tPrezentaAfterPost(ds); };
}

Textra_dm::~Textra_dm()
{
    if (dm_.extra_dm == this) dm_.extra_dm = nullptr;
}

void Textra_dm::tPrezentaAfterPost(Dataset&)
{
    auto& forms = activeForms();
    // Only a row posted on the sheet in front with "recalculeaza totaluri" ticked; the posts
    // this rule makes itself find the sheet disarmed.
    if (!forms.isActive(kSheet) || !forms.ask(kSheet, "CheckBox1.Checked") || !forms.ask(kSheet, "RecalcArmed")) return;
    forms.call(kSheet, "RecalcArmed", {false});
    const bool manualDayEdit = forms.ask(kSheet, "ManualDayEdit");
    const int position = int(valueAsInteger(forms.call(kSheet, "dbg1.Col")));
    Dataset& row = tPrezenta;
    bool changed = false;
    try {
        // The day's justification and the row's totals are stored together.
        Transaction tx(dm_.db);
        changed = splitAndCount(dm_, row, manualDayEdit, position);
        tx.commit();
    } catch (...) {
        // Undone on the server: the two datasets are read again to show what it holds, and the
        // sheet is armed for the next post.
        for (Dataset* ds : {static_cast<Dataset*>(&row), static_cast<Dataset*>(&dm_.tJustificari)}) {
            try {
                if (ds->isEditing()) ds->cancel();
                if (ds->active()) ds->refresh();
            } catch (const std::exception&) {
            }
        }
        forms.call(kSheet, "RecalcArmed", {true});
        throw;
    }
    forms.call(kSheet, "RecalcArmed", {true});
    if (changed) rr::dialogs().information("S-a modificat automat defalcarea pe zi!");
}

} // namespace rr::data
