// The rules of the pay lines (qSalarizare, the section's employees with their line of the
// working month; tSalarizare, the lines of the last twelve months) and of their meal tickets.

#include "data/Tdm.h"
#include "data/rules/RuleSupport.h"

namespace rr::data {

using namespace rules;

namespace {

// The pay line's own id in the joined row of qSalarizare: its second "id" column, the one
// that comes from salarizare.
std::optional<long long> payLineId(Tdm& dm, Dataset& q)
{
    if (q.hasField("id_1")) return currentId(q, "id_1");
    if (!q.active() || q.isEmpty()) return std::nullopt;
    const Oid salarizare = dm.db.tableOid(dm.prefixSchema + "salarizare");
    const auto& defs = q.fieldDefs();
    for (int i = 0; i < int(defs.size()); ++i)
        if (defs[i].name == "id" && salarizare && defs[i].table == salarizare) {
            Field f = q.field(i);
            if (f.isNull()) return std::nullopt;
            return f.asLargeInt();
        }
    return currentId(q, "idsal");
}

} // namespace

void Tdm::qSalarizareAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    const Value p = currentValue(qSalarizare, "idpers");
    const std::string_view form = forms.firstActive({"fPersonalDrepturiBanesti", "fPersoanaRetineri", "fPontajSalarizare"});

    if (form == "fPersonalDrepturiBanesti") {
        reopen(qPersoaneSporuri, {{"idpers", p}, {"luna", lunaCurenta}, {"anul", anulCurent}});
        reopen(qPersoaneNote, {{"idpers", p}});
        reopen(qPersoaneConturi, {{"idpers", p}, {"luna", lunaCurenta}, {"anul", anulCurent}});
    } else if (form == "fPersoanaRetineri") {
        reopen(qPersoaneRetineri, {{"idpers", p}, {"luna", lunaCurenta}, {"anul", anulCurent}});
    } else if (form == "fPontajSalarizare") {
        // The timesheet's employee is the row that moved (the current employee when the
        // timesheet has none), so its pay line is always the one positioned and created.
        std::optional<long long> who = currentId(qSalarizare, "idpers");
        if (!who) who = currentId(tPersonal);
        if (who) {
            auto locate = [&] { return tSalarizare.locate("idpers;luna;anul", {*who, lunaCurenta, anulCurent}); };
            if (!locate()) {
                tSalarizare.refresh();
                if (!locate()) {
                    appendPayLineFor(*who);
                    locate();
                }
            }
        }
        forms.call("fPontajSalarizare", "ShowMedicalLeaveSummary");
        const bool uneven = valueIsTrue(currentValue(qSalarizare, "norma_inegala"));
        forms.call("fPontajSalarizare", "Label73.Visible", {uneven});
        forms.call("fPontajSalarizare", "DBEdit61.Visible", {uneven});
    }
}

void Tdm::qSalarizareAfterPost(Dataset&)
{
    // The columns are those of tSalarizare, already open; with it closed nothing is done.
    if (!tSalarizare.active()) return;
    if (auto id = payLineId(*this, qSalarizare)) zeroEmptyColumns("salarizare", tSalarizare, *id, false);
}

void Tdm::big_tSalarizareBeforeDelete(Dataset& ds)
{
    const auto id = currentId(ds);
    if (!id) return;
    // The tickets of both kinds and the pay line go together.
    Transaction tx(db);
    deleteWhere(db, prefixSchema, "tichete", "idsalarizare", *id);
    deleteWhere(db, prefixSchema, "salarizare", "id", *id);
    tx.commit();
}

void Tdm::qTicheteAfterInsert(Dataset&)
{
    // Callers position tSalarizare on the pay line first.
    if (auto line = currentId(tSalarizare)) qTichete.field("idsalarizare") = *line;
}

} // namespace rr::data
