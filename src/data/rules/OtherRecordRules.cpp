// The rules of the other company records: sections and their accounting-note lines, social
// aid and its statement rows, the defaults of new medical certificates, insurance houses,
// co-insured persons, jobs and corrections, and the refresh of the form in front for the
// accounting notes, bank accounts, other-income persons, other sums and secondments.

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "data/rules/RuleSupport.h"
#include "ground/Dialogs.h"

namespace rr::data {

using namespace rules;

namespace {

std::string trimmed(std::string s)
{
    auto blank = [](unsigned char c) { return c <= ' '; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    size_t b = 0;
    while (b < s.size() && blank(s[b])) ++b;
    return s.substr(b);
}

} // namespace

// ---------------------------------------------------------------- sections

void Tdm::big_tSectiiAfterInsert(Dataset& ds)
{
    sectieNoua = true;
    ds.field("tip") = 1;
    ds.field("intraoug144") = false;
    // The work point of the company itself: the one whose fiscal code is the company's.
    const std::string cui = trimmed(currentValue(tMonitor, "cui").toParamText().value_or(""));
    auto point = db.execParams("select id from " + prefixSchema + "punctelucru where trim(codfiscal) = $1 limit 1", {cui});
    ds.field("id_punctlucru") = point.rows() > 0 ? Value(point.text(0, 0)) : Value(0);
}

// A new section gets no note lines: the note's lines are the company's (id_sectie -1) or a note
// type's (id_sectie = note.id); nothing computes lines keyed by a section, and a section's id
// would meet a note type's.
void Tdm::big_tSectiiBeforePost(Dataset&) {}

void Tdm::big_tSectiiAfterPost(Dataset&) { sectieNoua = false; }

void Tdm::big_tSectiiBeforeCancel(Dataset& ds)
{
    if (ds.state() == DatasetState::Insert) sectieNoua = false;
}

void Tdm::big_tSectiiAfterScroll(Dataset& ds)
{
    auto& forms = activeForms();
    if (forms.isActive("fActualizareSectii"))
        forms.call("fActualizareSectii", "cb1.Visible", {valueAsInteger(currentValue(ds, "tip")) == 2});
    if (forms.isActive("fBrask") && extra_dm) {
        // The departments of the section, and their teams with their foremen.
        const Value section = currentValue(ds, "id");
        Query& departments = extra_dm->qCompartimente;
        departments.close();
        departments.setSql("select * from " + prefixSchema + "compartimente where idsectie = :idsectie order by denumire");
        reopen(departments, {{"idsectie", section}});
        Query& teams = extra_dm->qFormatii;
        teams.close();
        teams.setSql("select cast((case when f.tip = 0 then 'directi' else 'indirecti' end) as character varying) as "
                     "tips, f.*, c.denumire as compartiment, cast((select null2text(nume||' '||prenume) as denumire "
                     "from " +
                     prefixSchema + "personal as p where p.id = f.idsef) as character varying) as maistru from " +
                     prefixSchema + "formatii as f, " + prefixSchema +
                     "compartimente as c where f.idcompartiment = c.id and f.idcompartiment in (select id from " +
                     prefixSchema + "compartimente where idsectie = :idsectie) order by idcompartiment, denumire");
        reopen(teams, {{"idsectie", section}});
    }
}

// ---------------------------------------------------------------- social aid

void Tdm::tAjutorAfterInsert(Dataset&)
{
    tAjutor.field("plateste_sanatate") = false;
    tAjutor.field("procent_impozit") = 0;
    ajutorNou = true;
}

void Tdm::tAjutorBeforePost(Dataset& ds)
{
    // A new aid record is stored with its statement row in one transaction.
    if (ds.state() == DatasetState::Insert && ajutorNou) beginRowTransaction(ds);
}

void Tdm::tAjutorAfterPost(Dataset& ds)
{
    const bool newRecord = ajutorNou && holdsRowTransaction(ds);
    ajutorNou = false;
    if (!newRecord) return;
    try {
        // One statement row per aid record and month, whatever posted it before.
        if (auto id = currentId(tAjutor))
            db.execParams("insert into " + prefixSchema + "stat_social (idpers, luna, anul) select $1, $2, $3 where not "
                                                          "exists (select 1 from " +
                              prefixSchema + "stat_social where idpers = $1 and luna = $2 and anul = $3)",
                          {*id, lunaCurenta, anulCurent});
        commitRowTransaction(ds);
    } catch (...) {
        abandonRowTransaction(ds, true);
        throw;
    }
}

void Tdm::tAjutorBeforeCancel(Dataset& ds)
{
    if (ds.state() == DatasetState::Insert) ajutorNou = false;
    if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
}

void Tdm::tAjutorBeforeDelete(Dataset&)
{
    const auto id = currentId(tAjutor);
    if (!id) return;
    Transaction tx(db);
    deleteWhere(db, prefixSchema, "stat_social", "idpers", *id);
    deleteWhere(db, prefixSchema, "coasigurati_sociali", "idpers", *id);
    deleteWhere(db, prefixSchema, "ajutor_social", "id", *id);
    tx.commit();
}

void Tdm::tAjutorAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    const Value id = currentValue(tAjutor, "id");
    if (forms.isActive("fStatSocial") && tStat.active()) {
        tStat.refresh();
        tStat.locate("idpers;luna;anul", {id, lunaCurenta, anulCurent});
    }
    if (forms.isActive("fAjutorSocial")) {
        // Left open: the form's grid of co-insured persons shows it.
        qManevra.close();
        qManevra.setSql("select * from " + prefixSchema + "coasigurati_sociali where idpers = :idpers order by nume, prenume");
        reopen(qManevra, {{"idpers", id}});
    }
}

// ---------------------------------------------------------------- defaults of new rows

void Tdm::tConcediiMedicaleAfterInsert(Dataset&)
{
    setAll(tConcediiMedicale, {"numar", "serie"}, std::string());
    tConcediiMedicale.field("initial") = true;
    setAll(tConcediiMedicale, {"dela", "panala", "data_acord"}, firstOfMonth(anulCurent, lunaCurenta));
}

void Tdm::tCaseAsigurariAfterInsert(Dataset&)
{
    tCaseAsigurari.field("casigvirat") = true;
    tCaseAsigurari.field("sediu") = false;
    tCaseAsigurari.field("data_contract") = firstOfMonth(anulCurent, lunaCurenta);
}

void Tdm::tCoasiguratiAfterInsert(Dataset&)
{
    tCoasigurati.field("seraporteazalacass") = false;
    tCoasigurati.field("esteinintretinere") = true;
}

void Tdm::tFunctiiAfterInsert(Dataset&) { tFunctii.field("conducere") = false; }

void Tdm::tRecAfterInsert(Dataset&)
{
    setAll(tRec, {"rectsomaj", "rectpensii", "rectsanatate", "rectconcedii", "rectfiscala"}, false);
}

// ---------------------------------------------------------------- accounting notes

void Tdm::tNoteAfterPost(Dataset&)
{
    if (qNote.active()) qNote.refresh();
}

void Tdm::tNoteAfterDelete(Dataset&)
{
    if (qNote.active()) qNote.refresh();
}

void Tdm::qNoteAfterScroll(Dataset&)
{
    if (!activeForms().isActive("fNote")) return;
    // The edit tables stand on the line picked in the joined list.
    if (tNote.active()) tNote.first();
    if (tObligatii.active()) tObligatii.locate("id", {currentValue(qNote, "id_oblig")});
    if (tNote.active()) tNote.locate("id;id_sectie", {currentValue(qNote, "id"), currentValue(qNote, "id_sectie")});
}

// ---------------------------------------------------------------- other refreshes

void Tdm::qPersoaneConturiAfterScroll(Dataset&)
{
    if (activeForms().isActive("fTransferPeCard") && tConturiLaBanci.active())
        tConturiLaBanci.locate("id", {currentValue(qPersoaneConturi, "id")});
}

void Tdm::tddaAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    if (!forms.isActive("fdda")) return;
    const bool found = tsdda.active() && tsdda.locate("luna;anul;idpers", {lunaCurenta, anulCurent, currentValue(tdda, "id")});
    if (found) {
        forms.call("fdda", "Panel3.Visible", {true});
        forms.call("fdda", "ApplyIncomeType");
    } else if (forms.ask("fdda", "Panel2.Enabled")) {
        forms.call("fdda", "Panel3.Visible", {false});
        rr::dialogs().information("Eroare localizare venituri pt aceasta persoana din luna curenta");
    }
}

void Tdm::qPersonalAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    if (!forms.isActive("fAlteSume")) return;
    // The person's other sums of the month, each with its period and the label of its kind.
    qAlteSume.close();
    qAlteSume.setSql(
        "select cast(ass.luna_start as varchar(2)) || ' - ' || cast(ass.an_start as varchar(4)) as start, "
        "cast(ass.luna_sfarsit as varchar(2)) || ' - ' || cast(ass.an_sfarsit as varchar(4)) as sfarsit, "
        "cast((case ass.tip when 10 then 'Hotarare Judecatoreasca' when 20 then 'Prima/Bonus de natura ocazionala' "
        "when 30 then 'Sume din profitul net' when 40 then 'Prima/Bonus prevazuta prin CCM si/sau CIM' "
        "when 50 then 'Al 13-lea salariu' when 60 then 'Restante de plata din perioade anterioare' "
        "when 100 then 'Altele' end) as character varying) as tip_suma, ass.* from " +
        prefixSchema + "alte_sume as ass where ass.idpers = :idpers and ass.luna = :luna and ass.anul = :anul order by ass.tip");
    // Opening on a row runs the rule of qAlteSume for it.
    reopen(qAlteSume, {{"idpers", currentValue(qPersonal, "id")}, {"luna", lunaCurenta}, {"anul", anulCurent}});
    const bool any = !qAlteSume.isEmpty();
    forms.call("fAlteSume", "jxbf2.Enabled", {any});
    forms.call("fAlteSume", "jxbf3.Enabled", {any});
    forms.call("fAlteSume", "Panel3.Visible", {any});
}

void Tdm::qAlteSumeAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    if (!forms.isActive("fAlteSume")) return;
    const Value id = currentValue(qAlteSume, "id");
    long long tip = valueAsInteger(currentValue(qAlteSume, "tip"));
    if (tAlteSume.active() && !id.isNull() && tAlteSume.locate("id", {id})) tip = valueAsInteger(currentValue(tAlteSume, "tip"));
    // A court decision shows its four contributions; a contractual bonus, whether it is holiday pay.
    for (const char* c : {"DBEdit3.Visible", "DBEdit4.Visible", "DBEdit5.Visible", "DBEdit6.Visible", "Label8.Visible",
                          "Label9.Visible", "Label10.Visible", "Label11.Visible"})
        forms.call("fAlteSume", c, {tip == 10});
    forms.call("fAlteSume", "DBCheckBox1.Visible", {tip == 40});
}

void Tdm::qdetasatAfterScroll(Dataset&) { activeForms().call("fdetasati", "ShowDetachmentPanel"); }

} // namespace rr::data
