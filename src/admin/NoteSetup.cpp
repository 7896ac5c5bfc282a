#include "admin/NoteSetup.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"

namespace rr::admin {

bool NotesSplit(rr::data::Tdm& dm)
{
    const rr::data::Result r = dm.db.execParams(
        "select coalesce(notedefalcate, false) from " + dm.prefixSchema + "parametri where luna = $1 and anul = $2",
        {dm.lunaCurenta, dm.anulCurent});
    return r.rows() > 0 && rr::data::isBooleanTrueText(r.text(0, 0));
}

std::optional<long long> SaveNoteType(rr::data::Tdm& dm, std::optional<long long> id, const std::string& cod,
                                      const std::string& denumire)
{
    if (rr::data::RefusedToVisitor(dm)) return std::nullopt;
    const std::string& px = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    if (id) {
        dm.db.execParams("update " + px + "note set cod = $1, denumire = $2 where id = $3", {cod, denumire, *id});
    } else {
        const rr::data::Result r = dm.db.execParams(
            "insert into " + px + "note (cod, denumire) values ($1, $2) returning id", {cod, denumire});
        id = std::stoll(r.text(0, 0));
    }
    if (NotesSplit(dm))
        dm.db.execParams("insert into " + px + "note_cont (contd, contc, id_oblig, id_sectie, suma)"
                         " select o.contd, o.contc, o.id, $1, 0 from " + px + "obligatii as o"
                         " where not exists (select 1 from " + px + "note_cont as n where n.id_oblig = o.id and n.id_sectie = $1)"
                         " order by o.id",
                         {*id});
    tx.commit();
    return id;
}

bool DeleteNoteType(rr::data::Tdm& dm, long long id)
{
    if (rr::data::RefusedToVisitor(dm)) return false;
    const std::string& px = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("delete from " + px + "proiecte_intervale where id_persoane_note in (select id from " + px +
                     "persoane_note where idnota = $1)", {id});
    dm.db.execParams("delete from " + px + "persoane_note where idnota = $1", {id});
    dm.db.execParams("delete from " + px + "note_cont where id_sectie = $1", {id});
    dm.db.execParams("delete from " + px + "note where id = $1", {id});
    tx.commit();
    return true;
}

} // namespace rr::admin
