// The rules of the bonus kinds (tSporuri), the deduction kinds (tRetineri) with their
// obligations, and the calculation bases of bonuses (tBazeSporuri).

#include "data/ClosedMonth.h"
#include "data/Tdm.h"
#include "data/rules/RuleSupport.h"

namespace rr::data {

using namespace rules;

void Tdm::tSporuriAfterInsert(Dataset&)
{
    setAll(tSporuri, {"permanent", "intralaco"}, true);
    setAll(tSporuri, {"intralaplora", "intralacumul", "innouabaza", "labaza2009", "sume_nete"}, false);
}

void Tdm::tSporuriAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    if (forms.firstActive({"fPontajSalarizare", "fOreSporuri"}).empty()) return;
    // Whether the timesheet's person has the current bonus in the working month: only then
    // the bonus-hours dialog shows and edits its row.
    bool found = false;
    const auto who = currentId(qSalarizare, "idpers");
    const auto bonus = currentId(tSporuri);
    if (who && bonus && tPersoaneSporuri.active())
        found = tPersoaneSporuri.locate("idpers;idspor;luna;anul", {*who, *bonus, lunaCurenta, anulCurent});
    forms.call("fOreSporuri", "gasitSpor", {found});
    for (const char* edit : {"DBEdit1.Visible", "DBEdit2.Visible", "DBEdit3.Visible"}) forms.call("fOreSporuri", edit, {found});
}

std::optional<std::string> Tdm::tSporuriDeleteRefusal()
{
    const auto id = currentId(tSporuri);
    if (!id) return std::nullopt;
    // A kind given in a closed month stays: those months are not changed.
    if (const auto use = FindClosedMonthUse(*this, {"persoanesporuri"}, "idspor = $1", {Value(*id)}))
        return "Sporul \"" + tSporuri.field("denumire").asString() + "\" nu poate fi sters: este acordat in lunile inchise, " +
               use->account();
    return std::nullopt;
}

void Tdm::tSporuriBeforeDelete(Dataset&)
{
    const auto id = currentId(tSporuri);
    if (!id) return;
    if (const auto why = tSporuriDeleteRefusal()) throw std::runtime_error(*why);
    // Out of every base and every person's month, with the kind itself.
    Transaction tx(db);
    deleteWhere(db, prefixSchema, "bazelasporuri", "idspor", *id);
    deleteWhere(db, prefixSchema, "persoanesporuri", "idspor", *id);
    deleteWhere(db, prefixSchema, "sporuri", "id", *id);
    tx.commit();
}

void Tdm::tRetineriAfterInsert(Dataset&)
{
    setAll(tRetineri, {"edesindicat", "dinavans", "einprocent", "dreptnet"}, false);
    setAll(tRetineri, {"sepastreaza", "apare"}, true);
}

void Tdm::tRetineriBeforePost(Dataset&)
{
    // The kind and its obligation are stored together.
    beginRowTransaction(tRetineri);
}

void Tdm::tRetineriAfterPost(Dataset&)
{
    // Every kind not taken from the advance keeps one obligation with its current name; the
    // kinds taken from the advance keep none. The obligation is found by the kind's id, so a
    // kind that shares its name with another never takes or renames the other's.
    try {
        if (auto id = currentId(tRetineri)) {
            const Value name = currentValue(tRetineri, "denumire");
            const Value kind(*id);
            auto existing = db.execParams("select id from " + prefixSchema + "obligatii where id_retinere = $1", {kind});
            if (existing.rows() == 0)
                db.execParams("insert into " + prefixSchema +
                                  "obligatii (nume, id_retinere, contd, contc) values ($1, $2, '421', '4281')",
                              {name, kind});
            db.execParams("update " + prefixSchema + "obligatii set nume = $1 where id_retinere = $2", {name, kind});
            db.exec("delete from " + prefixSchema + "obligatii where id_retinere in (select id from " + prefixSchema +
                    "retineri as re where re.dinavans = 't')");
        }
        commitRowTransaction(tRetineri);
    } catch (...) {
        abandonRowTransaction(tRetineri, true);
        throw;
    }
    if (tObligatii.active()) tObligatii.refresh();
}

void Tdm::tRetineriBeforeCancel(Dataset& ds)
{
    if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
}

std::optional<std::string> Tdm::tRetineriDeleteRefusal()
{
    const auto id = currentId(tRetineri);
    if (!id) return std::nullopt;
    if (const auto use = FindClosedMonthUse(*this, {"persoaneretineri"}, "idretinere = $1", {Value(*id)}))
        return "Retinerea \"" + tRetineri.field("denumire").asString() +
               "\" nu poate fi stearsa: este folosita in lunile inchise, " + use->account();
    return std::nullopt;
}

void Tdm::tRetineriBeforeDelete(Dataset&)
{
    const auto id = currentId(tRetineri);
    if (!id) return;
    if (const auto why = tRetineriDeleteRefusal()) throw std::runtime_error(*why);
    Transaction tx(db);
    deleteWhere(db, prefixSchema, "persoaneretineri", "idretinere", *id);
    deleteWhere(db, prefixSchema, "obligatii", "id_retinere", *id);
    deleteWhere(db, prefixSchema, "retineri", "id", *id);
    tx.commit();
    if (tObligatii.active()) tObligatii.refresh();
}

void Tdm::tBazeSporuriAfterScroll(Dataset&)
{
    if (!activeForms().isActive("fBazeCalcul")) return;
    // The bonus kinds that can still be added to the base, and the links it already has.
    const Value base = currentValue(tBazeSporuri, "id");
    reopen(qSporuri, {{"idbaza", base}, {"idspor", currentValue(tSporuri, "id")}});
    tBazeLaSporuri.setFilter("idBaza = '" + (base.isNull() ? std::string() : *base.toParamText()) + "'");
    tBazeLaSporuri.setFiltered(true);
}

void Tdm::tBazeSporuriBeforeDelete(Dataset&)
{
    const auto id = currentId(tBazeSporuri);
    if (!id) return;
    Transaction tx(db);
    deleteWhere(db, prefixSchema, "bazelasporuri", "idbaza", *id);
    deleteWhere(db, prefixSchema, "bazesporuri", "id", *id);
    tx.commit();
}

} // namespace rr::data
