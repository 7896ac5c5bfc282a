#include "admin/NoteSetup.h"

#include "admin/ObligationsRebuild.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Settings.h"
#include "data/Tdm.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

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

namespace {

void ReplaceAll(std::string& s, const std::string& from, const std::string& to)
{
    for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

// The company type of the company row (0 "Altele").
int CompanyType(rr::data::Tdm& dm)
{
    const rr::data::Result r =
        dm.db.execParams("select coalesce(prefix, 0)::text from public.scheme_salarii where id = $1", {dm.idFirma});
    return r.rows() ? std::stoi(r.text(0, 0)) : -1;
}

void BudgetLines(rr::data::Tdm& dm, NoteInitialisation& out)
{
    const std::string& px = dm.prefixSchema;
    std::string schema;
    if (!dm.installationFolder.empty())
        schema = rr::data::IniFile(dm.installationFolder + "/app.ini").readString("Configurari", "schemacontabilitate", "");
    dm.db.execParams("delete from " + px + "note_bugetare", {});
    if (schema.empty()) return;
    const rr::data::Result found = dm.db.execParams(
        "select (select count(*) from pg_namespace where nspname = $1),"
        " (select count(*) from information_schema.tables where table_schema = $1"
        "  and table_name in ('capitole', 'clasificatii_economice'))", {schema});
    if (found.text(0, 0) == "0") return;   // no accounting schema on this server
    if (found.text(0, 1) != "2") {
        out.messages.push_back("Schema de contabilitate " + schema + " nu are tabelele capitole si clasificatii_economice.");
        return;
    }
    const std::string s = dm.db.quoteIdentifier(schema);
    dm.db.execParams("insert into " + px + "note_bugetare (id_capitol, denumire_capitol, id_clasificatie, "
                     "denumire_clasificatie, cod_clasificatie, contd, contc) "
                     "select c.id, c.capitol, e.id, e.nume, e.cod, e.cod, e.cod from " + s + ".capitole c cross join " + s +
                     ".clasificatii_economice e order by c.id, e.id", {});
}

} // namespace

std::string InitialisationSummary(const NoteInitialisation& done)
{
    std::string text = "Initializarea notelor contabile s-a incheiat: ";
    if (done.obligationsMade > 0)
        text += "firma nu avea obligatii, au fost create cele " + std::to_string(done.obligationsMade) +
                " obligatii standard (conturile lor se pot schimba in \"Configurari aplicatie\"); ";
    text += std::to_string(done.lines) + (done.lines == 1 ? " linie" : " linii") + " de nota contabila";
    if (done.split)
        text += " (" + std::to_string(done.noteTypes) + " tipuri de note x " + std::to_string(done.obligations) +
                " obligatii).";
    else
        text += " din " + std::to_string(done.obligations) + " obligatii.";
    if (done.split && done.noteTypes == 0)
        text += "\nNotele lunii sunt defalcate pe tipuri de note, dar nu exista niciun tip: adaugati tipurile in "
                "\"Tipuri note contabile\" si initializati din nou.";
    else if (done.lines == 0)
        text += "\nNu exista nicio obligatie: adaugati obligatiile in \"Configurari aplicatie\" si initializati din nou.";
    return text;
}

std::string NoteCarLine(std::string line, const std::string& schema, int luna, int anul)
{
    ReplaceAll(line, ":schema.", schema + ".");
    ReplaceAll(line, ":schema,", schema);
    ReplaceAll(line, ":luna", std::to_string(luna));
    ReplaceAll(line, ":anul", std::to_string(anul));
    return line;
}

NoteInitialisation InitialiseNotes(rr::data::Tdm& dm)
{
    NoteInitialisation out;
    if (rr::data::RefusedToVisitor(dm)) return out;
    const std::string& px = dm.prefixSchema;
    const rr::data::Result p = dm.db.execParams(
        "select coalesce(tipsalarizare, 0), coalesce(notedefalcate, false), coalesce(neplatitor_tva, false) from " + px +
            "parametri where luna = $1 and anul = $2", {dm.lunaCurenta, dm.anulCurent});
    const int regime = p.rows() ? std::stoi(p.text(0, 0)) : 0;
    const bool split = p.rows() && rr::data::isBooleanTrueText(p.text(0, 1));
    const bool notVatPayer = p.rows() && rr::data::isBooleanTrueText(p.text(0, 2));

    // A company without obligations (a new one) gets the standard ones first, as "Configurari
    // aplicatie" rebuilds them: the note's lines are made from them.
    const auto count = [&](const std::string& table) {
        return std::stoi(dm.db.execParams("select count(*) from " + px + table, {}).text(0, 0));
    };
    rr::data::Transaction tx(dm.db);
    if (count("obligatii") == 0) {
        RebuildObligations(dm);
        out.obligationsMade = count("obligatii");
    }
    dm.db.execParams("delete from " + px + "note_cont", {});
    if (regime == 9) {
        const std::filesystem::path script = std::filesystem::path(dm.installationFolder) / "note_car.sql";
        std::ifstream in(script, std::ios::binary);
        if (!in) throw std::runtime_error("Fisierul " + script.string() + " nu poate fi citit.");
        const std::string schema = px.empty() ? std::string() : px.substr(0, px.size() - 1);
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (n == 1) continue;
            const std::string sql = NoteCarLine(line, schema, dm.lunaCurenta, dm.anulCurent);
            if (sql.size() <= 1) continue;
            try {
                dm.db.exec(sql);
            } catch (const std::exception& e) {
                throw std::runtime_error("note_car.sql, linia " + std::to_string(n) + ": " + e.what());
            }
        }
        // The deduction kinds without an obligation get one, after the largest identificator.
        dm.db.execParams(
            "insert into " + px + "obligatii (nume, id_retinere, contd, contc, identificator) "
            "select r.denumire, r.id, '421', '4282', "
            " (select coalesce(max(identificator) + 1, 0) from " + px + "obligatii) + row_number() over (order by r.id) - 1 "
            "from " + px + "retineri r where not exists (select 1 from " + px + "obligatii o where o.id_retinere = r.id) "
            "order by r.id", {});
        // Their lines of note types 1 and 2, pointing at the obligation's id.
        dm.db.execParams(
            "insert into " + px + "note_cont (contd, contc, id_oblig, id_sectie, suma) "
            "select o.contd, o.contc, o.id, t.tip, 0 from " + px + "obligatii o cross join (values (1), (2)) as t(tip) "
            "where o.id_retinere in (select id from " + px + "retineri) and not exists (select 1 from " + px +
            "note_cont n where n.id_oblig = o.id and n.id_sectie = t.tip) order by o.id, t.tip", {});
        // Every employee a share of 100 % once: type 2 for a section of kind 2, else type 1.
        dm.db.execParams(
            "insert into " + px + "persoane_note (idpers, idnota, procent, baza) "
            "select p.id, case when s.tip = 2 then 2 else 1 end, 100, true from " + px + "personal p left join " + px +
            "sectii s on s.id = p.idsectie where not exists (select 1 from " + px + "persoane_note n where n.idpers = p.id "
            "and n.idnota in (1, 2)) order by p.id", {});
    } else {
        if (split)
            dm.db.execParams("insert into " + px + "note_cont (contd, contc, id_oblig, id_sectie, suma) "
                             "select o.contd, o.contc, o.id, t.id, 0 from " + px + "note t cross join " + px +
                             "obligatii o order by t.id, o.id", {});
        else
            dm.db.execParams("insert into " + px + "note_cont (contd, contc, id_oblig, id_sectie, suma) "
                             "select contd, contc, id, -1, 0 from " + px + "obligatii order by id", {});
        if (notVatPayer && CompanyType(dm) == 0) BudgetLines(dm, out);
    }
    out.lines = count("note_cont");
    out.obligations = count("obligatii");
    out.split = split && regime != 9;
    if (out.split) out.noteTypes = count("note");
    tx.commit();
    out.done = true;
    out.messages.push_back(InitialisationSummary(out));
    return out;
}

} // namespace rr::admin
