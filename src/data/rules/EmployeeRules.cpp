// The rules of the employee dataset tPersonal: the new employee's defaults, personnel number,
// first pay line and calculation base; empty columns after a post; the delete of everything
// that belongs to the employee; and the refresh of the form in front when the employee changes.

#include "data/Tdm.h"
#include "data/rules/RuleSupport.h"
#include "ground/Base64.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <filesystem>
#include <fstream>

namespace rr::data {

using namespace rules;

namespace {

// The columns of a pay line that AppendPayLine sets to 0.
constexpr const char* kAppendedPayLineZeros[] = {
    "orelucrate", "oreinvoire", "orenemotivate", "orenoapte", "orestopproductie", "zileco", "zilecmu",
    "zilecmbfunass", "zilecmfambp", "zileconeefectuat", "zilecfs", "tarifar", "zilecmriscu", "primabruta",
    "primaneta", "salariul13", "salariul13net", "diferente", "avans", "zi_avans", "avansco", "cardlichidare",
    "cardavans", "cardavansco", "cardprime", "cardsalariul13", "sumaacord", "numartichete", "participarelaprofit",
    "primaneimpozabila", "ajutordeces", "ajutorunitate", "pensiiocupationale", "diferentediurna", "ziledelegatie",
    "sumaco", "suma_cmu", "suma_cma", "suma_cmr", "salbrut", "somaj", "cas", "cass", "venitnet", "deducere",
    "venitdebaza", "impozit", "salnet", "sporuri", "retineri", "restplata", "seflucrat", "salbaza", "oresup1",
    "oresup2", "oresd", "sumaoresuplimentare", "sumaoresd", "zilecmneplatit", "zilecmfarasomaj", "drepturibrute",
    "zilenel", "cassperantd", "cassperantv", "suma_cmru", "stimulente",
    // the first pay line of a new employee stops here (66 columns) ...
    "debit_impozit", "stimulente_sanatate", "stimulente_impozit", "stimulente_nete", "penalizari_procent",
    "penalizari_suma", "normalunii"};
constexpr size_t kSharedWithFirstPayLine = 66;
// ... and goes on with these, all 0 but profesorconsultant, which is false.
constexpr const char* kFirstPayLineMore[] = {
    "zile_cml", "suma_cml", "oreplora", "sumaplora", "bazaplora", "orecumul", "sumacumul", "bazacumul", "proccumul",
    "sumanoapte", "spor1", "spor2", "sumastopproducetie", "oregarda1", "oregarda2", "sumagarda1", "sumagarda2",
    "sumacercetare", "oremasterat", "sumamasterat", "orepsiho", "sumapsiho", "venituriproprii", "indprofconsultanti",
    "valoarecuponpensie", "prima8", "prima10", "sumacursuri", "profesorconsultant", "sumacercetareacordata",
    "sumacursuriacordata", "debit_urmator", "debit_anterior", "baza2009", "altededuceri", "scutireog6"};

std::string firstPayLineSql(const std::string& prefix)
{
    std::string cols = "idpers, luna, anul", vals = "$1, $2, $3";
    for (size_t i = 0; i < kSharedWithFirstPayLine; ++i) {
        cols += std::string(", ") + kAppendedPayLineZeros[i];
        vals += ", 0";
    }
    for (const char* c : kFirstPayLineMore) {
        cols += std::string(", ") + c;
        vals += std::string(c) == "profesorconsultant" ? ", false" : ", 0";
    }
    return "insert into " + prefix + "salarizare (" + cols + ") values (" + vals + ")";
}

// The tables whose rows belong to an employee (idpers = personal.id), in the order they are
// emptied: first the eight of the employee record, then the medical certificates, piece work,
// decisions, attendance and justifications, and the employee's other records.
constexpr const char* kEmployeeTables[] = {
    "salarizare", "persoaneretineri", "persoanesporuri", "coasigurati", "bazacalcul", "studii", "conturilabanci",
    "responsabili",
    "concediimedicale", "acord", "personal_decizii", "prezenta", "justificari",
    "personal_acte_aditionale", "rectificari", "detasat", "cercetare", "cumulsialtele", "alte_sume", "stimulente",
    "persoane_note", "repartizare_centre", "exceptii_og4", "modificari20172018", "perseval"};

// The next personnel number: the largest one plus 1, or nothing when the table is empty or
// holds a number that is not a whole number. A failure never disturbs a transaction in course.
std::optional<std::string> nextMarca(Connection& db, const std::string& prefix)
{
    try {
        Transaction savepoint(db);
        auto max = db.exec("select max(cast(marca as integer)) as marca from " + prefix + "personal").scalar();
        savepoint.commit();
        if (!max || max->empty()) return std::nullopt;
        return std::to_string(std::stoll(*max) + 1);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// The employee's photo (Base64 text) on the personal-data form, through a file of the user's
// temporary folder that lives only while the form reads it.
void showPhoto(const std::string& base64)
{
    auto& forms = activeForms();
    std::string bytes;
    try {
        bytes = base64.empty() ? std::string() : rr::Base64DecodeText(base64);
    } catch (const std::exception&) {
        bytes.clear();
    }
    if (bytes.empty()) {
        forms.call("fCV", "poza.Clear");
        return;
    }
    namespace fs = std::filesystem;
    const std::string file = rr::TempFileName();
    std::error_code ec;
    if (!fs::path(file).is_absolute() || !fs::exists(file, ec)) {
        // No temporary file could be made (already reported): no other person's photo stays
        // shown, and the fallback name, which may be anybody's file, is left alone.
        forms.call("fCV", "poza.Clear");
        return;
    }
    struct Remove {
        std::string path;
        ~Remove()
        {
            std::error_code e;
            fs::remove(path, e);
        }
    } remove{file};
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        if (!out) return;
    }
    forms.call("fCV", "poza.LoadFromFile", {file});
}

} // namespace

// ---------------------------------------------------------------- before a post

void Tdm::tPersonalBeforePost(Dataset&)
{
    Dataset& p = tPersonal;
    if (activeForms().isActive("fPersonal")) {
        // The section chosen on screen; a tax-paying employee has no exemption reason.
        if (auto section = currentId(tSectii)) p.field("idsectie") = *section;
        if (p.field("platesteimpozit").asBoolean()) p.field("motiv_scutire_impozit") = 0;
    }
    // A personnel number belongs to one employee. A typed one is checked here (the proposed
    // one of a new employee is worked out again under its lock below); the company's unique
    // index refuses what a check of another workstation could still let through.
    const std::string marca = p.field("marca").asString();
    const bool proposal = p.state() == DatasetState::Insert && !marcaPropusa_.empty() && marca == marcaPropusa_;
    if (!marca.empty() && !proposal &&
        (p.state() == DatasetState::Insert || p.field("marca").oldText().value_or("") != marca)) {
        const auto id = currentId(p);
        // "marca <> ''" (the number is not empty here) lets the statement's generic plan use the
        // unique index, which holds only numbers that are not empty; without it every save read
        // the whole staff, and a takeover of 10,000 employees read it 10,000 times.
        auto other = db.execPrepared("select trim(coalesce(nume, '') || ' ' || coalesce(prenume, '')) from " +
                                         prefixSchema +
                                         "personal where marca = $1 and marca <> '' and id is distinct from $2 limit 1",
                                     {marca, id ? Value(*id) : Value()});
        if (other.rows() > 0) {
            rr::dialogs().warning("Marca " + marca + " este data deja salariatului " + other.text(0, 0) +
                                      "! Alegeti alta marca.",
                                  "ATENTIE!");
            throw Abort();
        }
    }
    if (p.state() != DatasetState::Insert || !persoanaNoua) return;

    // A new employee is stored with its pay line and base in one transaction. Its proposed
    // personnel number is checked again under a lock of the company's numbers, held until the
    // transaction ends, so two workstations never store the same proposal.
    beginRowTransaction(p);
    try {
        if (!marcaPropusa_.empty() && p.field("marca").asString() == marcaPropusa_) {
            db.execParams("select pg_advisory_xact_lock(hashtext($1))", {prefixSchema + "personal.marca"});
            if (auto next = nextMarca(db, prefixSchema); next && *next != marcaPropusa_) p.field("marca") = *next;
        }
    } catch (...) {
        abandonRowTransaction(p, false);
        throw;
    }
}

// ---------------------------------------------------------------- a new row

void Tdm::tPersonalAfterInsert(Dataset&)
{
    Dataset& p = tPersonal;
    setAll(p, {"orepezi", "orenormale", "i1"}, 8);
    p.field("s1") = 16;
    setAll(p, {"luni", "marti", "miercuri", "joi", "vineri", "arefunctiedebaza", "platestesomaj", "platestecas",
               "platestecass", "platesteimpozit", "sedepuneff", "plateste_cci", "plateste_garantare", "plateste_fambp"},
           true);
    setAll(p, {"sambata", "duminica", "pensionar", "efunctionarpublic", "engleza", "franceza", "germana", "italiana",
               "rusa", "permisa", "permisb", "permisc", "permisd", "permise", "starecivila", "handicapat",
               "angajatperioadadeterminata", "angajatextern", "tarifarlamedie", "inacord", "bonus_dublu", "norma_inegala"},
           false);
    p.field("grupamunca") = 3;
    p.field("tipcadru") = 3;
    p.field("tasca") = 1;
    if (valueIsTrue(currentValue(tSectii, "intraoug144"))) p.field("tip_asigurat") = 25;
    p.field("dataangajarii") = firstOfMonth(anulCurent, lunaCurenta);
    // Insured, until the clerk chooses another, at the house marked as the company's seat
    // ("Casa de baza"): the monthly declaration names every person's house. A takeover brings
    // its own.
    if (preluareInCurs == 0) {
        try {
            const Result seat = db.exec("select id from " + prefixSchema + "casesanatate where sediu order by id limit 1");
            if (seat.rows() > 0) p.field("idcasaasigurari") = std::stoll(seat.text(0, 0));
        } catch (const std::exception&) {
            // no house proposed: the clerk chooses it in the record
        }
    }

    // The proposed personnel number; none while data is taken over, none when it cannot be
    // worked out (the user types it).
    marcaPropusa_.clear();
    if (preluareInCurs == 0)
        if (auto next = nextMarca(db, prefixSchema)) {
            p.field("marca") = *next;
            marcaPropusa_ = *next;
        }
    persoanaNoua = true;
}

// ---------------------------------------------------------------- after a post

void Tdm::tPersonalAfterPost(Dataset&)
{
    Dataset& p = tPersonal;
    const bool newEmployee = persoanaNoua && holdsRowTransaction(p);
    persoanaNoua = false;
    marcaPropusa_.clear();
    try {
        if (auto id = currentId(p)) {
            zeroEmptyColumns("personal", p, *id, true, &p);
            if (newEmployee) {
                // Its own id, never the largest of the table: an employee stored meanwhile on
                // another workstation gets nothing of these. Both go in one round trip.
                db.execParamsTogether(
                    {{firstPayLineSql(prefixSchema), {*id, lunaCurenta, anulCurent}, true},
                     {"insert into " + prefixSchema + "bazacalcul (idpers) values ($1)", {*id}, true}});
            }
        }
        if (holdsRowTransaction(p)) commitRowTransaction(p);
    } catch (...) {
        abandonRowTransaction(p, true);
        throw;
    }
}

void Tdm::tPersonalBeforeCancel(Dataset& ds)
{
    if (ds.state() == DatasetState::Insert) {
        persoanaNoua = false;
        marcaPropusa_.clear();
    }
    if (holdsRowTransaction(ds)) abandonRowTransaction(ds, false);
}

// ---------------------------------------------------------------- delete

void Tdm::tPersonalBeforeDelete(Dataset&)
{
    const auto id = currentId(tPersonal);
    if (!id) return;
    // The dataset's own delete then finds the row gone.
    DeleteEmployees("id = $1", {Value(*id)});
}

void Tdm::DeleteEmployees(const std::string& where, const std::vector<Value>& params)
{
    const std::string who = "(select id from " + prefixSchema + "personal where " + where + ")";
    Transaction tx(db);
    db.execParams("delete from " + prefixSchema + "tichete where idsalarizare in (select id from " + prefixSchema +
                      "salarizare where idpers in " + who + ")",
                  params);
    for (const char* table : kEmployeeTables) {
        if (std::string_view(table) == "persoane_note")
            db.execParams("delete from " + prefixSchema + "proiecte_intervale where id_persoane_note in (select id from " +
                              prefixSchema + "persoane_note where idpers in " + who + ")",
                          params);
        db.execParams("delete from " + prefixSchema + table + " where idpers in " + who, params);
    }
    db.execParams("delete from " + prefixSchema + "personal where " + where, params);
    tx.commit();
}

// ---------------------------------------------------------------- the employee changed

void Tdm::tPersonalAfterScroll(Dataset&)
{
    auto& forms = activeForms();
    Dataset& p = tPersonal;
    // A new row not stored yet has no id: the lists show nothing for it and no row is made for it.
    const auto id = currentId(p);
    const Value who = id ? Value(*id) : Value();

    if (forms.isActive("fPersonalDecizii")) reopen(qDecizii, {{"id", who}});
    if (forms.isActive("fActe_aditionale")) reopen(qActe_aditionale, {{"id", who}});
    // The pay-rights form is served by the pay-line refresh.
    if (forms.isActive("fPersonalDrepturiBanesti")) return;

    const std::string_view form =
        forms.firstActive({"fPersonal", "fPontajSalarizare", "fAcord", "fActualizareAvans", "fBazaCm", "fBazaCo", "fCV",
                           "fTichete", "fTransferPeCard", "fMeniuPersonal"});
    auto locatePayLine = [&] { return tSalarizare.locate("idpers;luna;anul", {who, lunaCurenta, anulCurent}); };

    if (form == "fPersonal") {
        const std::string cor = p.field("cor").asString();
        if (tCor.active() && !cor.empty()) tCor.locate("cod", {cor});
        tCoasigurati.setFilter("idpers = '" + (id ? std::to_string(*id) : std::string()) + "'");
        tCoasigurati.setFiltered(true);
        if (id && p.state() == DatasetState::Edit) {
            auto lines = db.execParams("select count(id) as cati from " + prefixSchema +
                                           "salarizare where idpers = $1 and luna = $2 and anul = $3",
                                       {who, lunaCurenta, anulCurent});
            if (valueAsInteger(Value(lines.scalar())) < 1) AppendPayLine();
        }
    } else if (form == "fPontajSalarizare") {
        if (!forms.ask("fConcediiMedicale", "Open")) forms.call("fPontajSalarizare", "ShowMedicalLeaveSummary");
    } else if (form == "fAcord") {
        qAcord.close();
        qAcord.setSql("select a.bucati as cantitate, o.denumire as operatia, a.* from " + prefixSchema +
                      "acord as a inner join " + prefixSchema +
                      "operatii as o on a.idoperatie = o.id where a.idpers = :idpers and a.luna = :luna and a.anul = "
                      ":anul order by a.ziua");
        reopen(qAcord, {{"idpers", who}, {"luna", lunaCurenta}, {"anul", anulCurent}});
    } else if (form == "fActualizareAvans" && id) {
        if (!locatePayLine()) {
            tSalarizare.refresh();
            if (!locatePayLine()) {
                appendPayLineFor(*id);
                locatePayLine();
            }
        }
    } else if ((form == "fBazaCm" || form == "fBazaCo") && id) {
        // Every employee has one calculation-base row.
        if (!tBazaCm.locate("idpers", {who})) {
            tBazaCm.refresh();
            if (!tBazaCm.locate("idpers", {who})) {
                tBazaCm.append();
                try {
                    tBazaCm.field("idpers") = who;
                    tBazaCm.post();
                } catch (...) {
                    if (tBazaCm.isEditing()) tBazaCm.cancel();
                    throw;
                }
            }
        }
    } else if (form == "fCV") {
        reopen(studii, {{"id", who}});
        showPhoto(p.field("poza").asString());
    } else if (form == "fTichete") {
        // Without a pay line of the month the form gets none, never another employee's.
        const bool found = id && locatePayLine();
        forms.call("fTichete", "LoadTicketSeries", {found ? currentValue(tSalarizare, "id") : Value()});
    } else if (form == "fTransferPeCard") {
        reopen(qPersoaneConturi, {{"idpers", who}, {"luna", lunaCurenta}, {"anul", anulCurent}});
    } else if (form == "fMeniuPersonal") {
        forms.call("fMeniuPersonal", "Edit1.Text", {p.field("marca").asString()});
    }
}

// ---------------------------------------------------------------- the month's pay line

void Tdm::AppendPayLine()
{
    if (auto id = currentId(tPersonal)) appendPayLineFor(*id);
}

void Tdm::appendPayLineFor(long long idpers)
{
    tSalarizare.append();
    try {
        tSalarizare.field("idpers") = idpers;
        tSalarizare.field("luna") = lunaCurenta;
        tSalarizare.field("anul") = anulCurent;
        for (const char* c : kAppendedPayLineZeros) tSalarizare.field(c) = 0;
        tSalarizare.post();
    } catch (...) {
        if (tSalarizare.isEditing()) tSalarizare.cancel();
        throw;
    }
    tSalarizare.refresh();
}

// ---------------------------------------------------------------- recruits

void Tdm::tPersonalRecrutatAfterInsert(Dataset&)
{
    setAll(tPersonalRecrutat,
           {"engleza", "franceza", "germana", "italiana", "rusa", "permisa", "permisb", "permisc", "permisd", "permise",
            "casatorit"},
           false);
    tPersonalRecrutat.field("data") = firstOfMonth(anulCurent, lunaCurenta);
}

} // namespace rr::data
