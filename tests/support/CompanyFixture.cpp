#include "support/CompanyFixture.h"

#include "admin/UserAdministration.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "support/PreparedServer.h"

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <set>
#include <stdexcept>
#include <unistd.h>

using namespace rr::data;

namespace rr::test {

namespace {
// Reference tables a new company is given.
const std::set<std::string> kKept = {"parametri", "alteconfigurari", "impozitar", "valori_legale",
                                     "coduri_indemnizatie", "causale", "transev", "judete", "tari",
                                     "trepte_ierarhice", "tip_act_identitate", "casesanatate"};

std::string replaceSchema(std::string sql, const std::string& prefix)
{
    for (size_t at = sql.find(":schema."); at != std::string::npos; at = sql.find(":schema.", at + prefix.size()))
        sql.replace(at, 8, prefix);
    return sql;
}

rr::admin::UserRights rightsOf(UserKind kind)
{
    rr::admin::UserRights r;
    r.guest = kind == UserKind::Visitor;
    r.personal = kind == UserKind::PersonnelClerk;
    r.salarizare = kind == UserKind::PayrollClerk;
    r.administrare = kind == UserKind::Administrator;
    return r;
}

const char* tagOf(UserKind kind)
{
    switch (kind) {
    case UserKind::Visitor: return "viz";
    case UserKind::PersonnelClerk: return "pers";
    case UserKind::PayrollClerk: return "sal";
    case UserKind::Administrator: return "adm";
    case UserKind::Superuser: break;
    }
    return "su";
}

void dropRole(const std::string& role)
{
    try {
        rr::data::Connection admin;
        admin.open(serverParams("postgres"));
        admin.exec("DROP ROLE IF EXISTS " + admin.quoteIdentifier(role));
    } catch (const std::exception& e) {
        std::cerr << "could not drop role " << role << ": " << e.what() << '\n';
    }
}
} // namespace

OpenCompany::OpenCompany(const std::string& stem, const std::string& appIni, UserKind kind) : kind_(kind)
{
    database_ = std::make_unique<PreparedDatabase>(stem);
    server_ = database_->params();
    install_ = std::make_unique<InstallationFolder>(stem, appIni);
    // The superuser makes the company and brings it to the program's version.
    openAs("");
    if (kind_ == UserKind::Superuser) return;

    static std::atomic<int> counter{0};
    role_ = std::string("rrt_") + tagOf(kind_) + "_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
    try {
        monitor_.reset();
        modules_->dm().xmlSalarii.discardChanges();
        modules_.reset();
        setup_ = std::make_unique<Connection>();
        setup_->open(server_);
        setup_->exec("DROP ROLE IF EXISTS " + setup_->quoteIdentifier(role_));
        rr::admin::UserAdministration(*setup_, true).createUser(role_, kRolePassword, rightsOf(kind_));
        openAs(role_);
    } catch (...) {
        release();
        throw;
    }
}

OpenCompany::OpenCompany(SameDatabase, const rr::data::ConnectionParams& params, const std::string& stem,
                         const std::string& appIni)
    : kind_(UserKind::Superuser), server_(params)
{
    install_ = std::make_unique<InstallationFolder>(stem, appIni);
    openAs("");
}

std::unique_ptr<OpenCompany> OpenCompany::addSecondCompany(const std::string& stem)
{
    return std::unique_ptr<OpenCompany>(
        new OpenCompany(SameDatabase{}, server_, stem, "[Configurari]\nfirma=0\nid_firma=0\n"));
}

void OpenCompany::openAs(const std::string& role)
{
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    const auto path = install_->path();
    // The user's working files of this test program stay in a folder of its own.
    if (!std::getenv("RIRADUR_USER_DIR")) ::setenv("RIRADUR_USER_DIR", (path / "user").string().c_str(), 1);
    modules_ = std::make_unique<DataModules>(path.string());
    Tdm& d = modules_->dm();
    d.versiuneMajor = rr::kVersionMajor;
    d.versiuneMinor = rr::kVersionMinor;
    d.db.open(userParams());
    rr::shell::PrepareServer(d);
    monitor_ = std::make_unique<rr::shell::CompanyMonitor>(*modules_, (path / "app.ini").string(),
                                                           (path / "update.xml").string());
    monitor_->show();
    if (role.empty()) {
        quiet.answer({true});
        if (!monitor_->add()) {
            std::string said;
            for (const auto& t : quiet.texts()) said += t + "\n";
            throw std::runtime_error("the company could not be made:\n" + said);
        }
    }
    if (!monitor_->open()) {
        std::string said;
        for (const auto& t : quiet.texts()) said += t + "\n";
        throw std::runtime_error("the company could not be opened" + (role.empty() ? "" : " as " + role) + ":\n" + said);
    }
    rr::shell::PrepareWorkingMonth(*modules_);
}

OpenCompany::~OpenCompany() { release(); }

void OpenCompany::release()
{
    monitor_.reset();
    if (modules_) modules_->dm().xmlSalarii.discardChanges();
    modules_.reset();
    setup_.reset();
    install_.reset();
    database_.reset();
    if (!role_.empty()) dropRole(role_);
    role_.clear();
}

Connection& OpenCompany::setupDb() { return setup_ ? *setup_ : dm().db; }

rr::data::ConnectionParams OpenCompany::userParams() const
{
    auto p = server_;
    if (!role_.empty()) p.user = role_;
    return p;
}

std::string OpenCompany::folder() const { return install_->path().string(); }

std::string OpenCompany::scalar(const std::string& sql, const std::vector<Value>& params)
{
    return setupDb().execParams(replaceSchema(sql, prefix()), params).scalar().value_or("");
}

long long OpenCompany::count(const std::string& table, const std::string& where, const std::vector<Value>& params)
{
    return std::stoll(scalar("select count(*) from " + prefix() + table + " where " + where, params));
}

void OpenCompany::exec(const std::string& sql) { setupDb().exec(replaceSchema(sql, prefix())); }

long long OpenCompany::addSection(const std::string& name, int tip)
{
    return std::stoll(scalar("insert into :schema.sectii (denumire, tip, intraoug144) values ($1, $2, false) returning id",
                             {name, tip}));
}

std::vector<long long> OpenCompany::addEmployees(long long section, int n)
{
    Tdm& d = dm();
    const long long start = std::stoll(scalar("select count(*) from :schema.personal"));
    auto ids = setupDb().execParams(
        "insert into " + prefix() +
            "personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie) "
            "select 'NUME' || i, 'PRENUME' || i, (i)::text, $1, (1800101000000 + i)::text, -1, -1 "
            "from generate_series($2::int, $3::int) as i order by i returning id",
        {section, int(start + 1), int(start + n)});
    std::vector<long long> out;
    for (int i = 0; i < ids.rows(); ++i) out.push_back(std::stoll(ids.text(i, 0)));
    setupDb().execParams("insert into " + prefix() +
                        "salarizare (idpers, luna, anul) select id, $1, $2 from " + prefix() +
                        "personal where idsectie = $3 and id not in (select idpers from " + prefix() +
                        "salarizare where luna = $1 and anul = $2)",
                    {d.lunaCurenta, d.anulCurent, section});
    return out;
}

// The pay cases, by the person's place i (1, 2, ...) among the people of the call:
// - salary 3 500 to 9 400 lei (3 500 + (i * 397 mod 60) * 100); four hours a day when i is a
//   multiple of 7, else eight; employed since 15 January 2020;
// - the month's norm worked, half of it when i is a multiple of 5, less 3 days of holiday leave
//   when i mod 6 = 2 and less 5 working days of ordinary sickness (code 01, an initial
//   certificate from the first Monday on or after the 8th, at a daily average of 120 lei)
//   when i mod 8 = 3;
// - varied bonuses: a fixed 200 lei ("SPOR FIX") for even i, a permanent 10 % ("SPOR
//   VECHIME") when i is a multiple of 3, 25 % on 10 overtime hours ("ORE SUPLIMENTARE") when
//   i is a multiple of 4; with bonusesEach n, n kinds "SPOR k" for everyone (even k a fixed
//   100 + 10k lei, odd k 5 %);
// - varied deductions: 150 lei ("CHIRIE") when i mod 3 = 1, an instalment of 300 lei on 1 200
//   left ("RATA CAR") when i mod 4 = 1; with deductionsEach n, n kinds "RETINERE k" for
//   everyone (even k 100 lei, odd k an instalment of 200 on 1 000);
// - meal tickets of 40 lei for every day worked when i is odd; an advance of 1 000 lei when i
//   is a multiple of 3; a card account when i is not a multiple of 4, in "BANCA UNU" for even
//   i and "BANCA DOI" for odd;
// - more sick leave: 10 working days of ordinary sickness (employer and fund) when i mod 10 =
//   6, 10 working days of a work accident (code 02: employer and fund) when i mod 10 = 4, both
//   from the first Monday on or after the 15th at a daily average of 150 lei;
// - 16 night hours when i mod 9 = 1; a holiday-pay advance of 400 lei when i mod 12 = 2 (on
//   holiday leave); a bonus of 300 lei gross entered as "Prime in luna" does, its net of 175
//   lei paid to the card apart, when i mod 5 = 1; a court-decision sum of 2 000 lei for the
//   year before ("Sume alte perioade", kind 10) when i mod 25 = 7;
// - the other amounts typed on the pay line: a thirteenth salary of 1 000 (i mod 5 = 2), a
//   holiday bonus of 500 (i mod 7 = 3), company aid of 300 (i mod 6 = 5), a bonus of the 8th
//   of 150 (i mod 4 = 2), an output bonus of 250 (i mod 9 = 4), 600 minutes of time work and
//   120 of pause (i mod 11 = 5), a meal-ticket compensation of 80 (i mod 8 = 5), a technical-
//   unemployment allowance of 900 with a supplement of 100 (i mod 13 = 6), per diem differences
//   of 90 (i mod 7 = 4), an increase amount of 60 (i mod 8 = 6), typed overtime of 220 lei for 4
//   hours (i mod 10 = 9) and 320 lei for 8 weekend hours (i mod 11 = 2), 2 days of leave not
//   taken (i mod 14 = 3), a death grant of 2 000 (i mod 13 = 2), taxable gift tickets of 150
//   (i mod 6 = 1); a 6 000 lei garnishment ("POPRIRE", above half the net) when i mod 15 = 8;
//   a four-hour contract at 1 000 lei (i mod 14 = 7), below the minimum wage, makes the
//   employer pay the contributions of the minimum base;
// - the card accounts of i mod 4 = 1 and 2 filled as the cards menu fills them (the rest to
//   pay on the first account); those of i mod 4 = 3 are left empty, so their rest is cash.
// With everyKind, on top of these (the places chosen so that nobody has two certificates):
// - 5 working days of maternity (code 08) when i mod 17 = 5, of maternal risk (15) when i mod
//   17 = 9, of child care (09) when i mod 17 = 13, from the first Monday on or after the 8th at
//   a daily average of 180 lei;
// - the thirteenth salary of i mod 10 = 2 validated (its net stored as the validation stores
//   it), so paid apart; that of the other i mod 5 = 2 typed, paid with the pay;
// - a full-time minimum wage of the month on the base function, no bonus, no tickets, when
//   i mod 23 = 1: the tax-free slice of the period;
// - a leaver on the 15th of the month when i mod 10 = 5 (half the month worked);
// - a second contract of the second person: the same CNP, not the base function, 2 hours a
//   day at 2 000 lei, the whole month worked (PayCompany::secondContract).
PayCompany OpenCompany::addPayCompany(const PayCompanyShape& shape)
{
    Tdm& d = dm();
    PayCompany out;
    const int luna = d.lunaCurenta, anul = d.anulCurent;
    const std::string days = scalar("select zilelucratoare::int from :schema.parametri where luna = $1 and anul = $2",
                                    {luna, anul});
    const int zile = days.empty() || std::stoi(days) <= 0 ? 21 : std::stoi(days);

    for (const char* bank : {"BANCA UNU", "BANCA DOI"})
        out.banks.push_back(std::stoll(scalar(
            "insert into :schema.banci (denumire, ordine) values ($1, (select count(*) + 1 from :schema.banci)) "
            "returning id", {std::string(bank)})));
    const long long sectionsBefore = count("sectii");
    long long firstId = -1;
    for (int s = 0; s < shape.sections; ++s) {
        const long long section = addSection("SECTIA " + std::to_string(sectionsBefore + s + 1));
        out.sections.push_back(section);
        for (long long id : addEmployees(section, shape.perSection)) {
            if (firstId < 0) firstId = id;
            out.people.push_back(id);
        }
    }
    if (out.people.empty()) return out;

    const std::string people = "with m as (select id, (row_number() over (order by id))::int as i from " + prefix() +
                               "personal where id >= $1) ";
    auto run = [&](const std::string& sql, const std::vector<Value>& params) {
        std::vector<Value> all;
        all.reserve(params.size() + 1);
        all.emplace_back(firstId);
        for (const Value& v : params) all.push_back(v);
        setupDb().execParams(replaceSchema(people + sql, prefix()), all);
    };
    run("update :schema.personal p set orepezi = case when m.i % 7 = 0 then 4 else 8 end, "
        "dataangajarii = date '2020-01-15' from m where p.id = m.id", {});

    // The certificate's days first: the pay line's hours take them off.
    run("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, "
        "medie, loc_pres) select m.id, $2, $3, 'CCMAM', 'F' || m.i, '01', true, k.dela, k.dela + 4, "
        ":schema.zile_lucratoare(k.dela, k.dela + 4), 120, '1' from m "
        "cross join lateral (select make_date($3, $2, 8) + ((8 - extract(isodow from make_date($3, $2, 8))::int) % 7) "
        "as dela) k where m.i % 8 = 3",
        {luna, anul});
    run("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, "
        "medie, loc_pres) select m.id, $2, $3, 'CCMAM', 'L' || m.i, case when m.i % 10 = 4 then '02' else '01' end, true, k.dela, "
        "k.dela + 11, :schema.zile_lucratoare(k.dela, k.dela + 11), 150, '1' from m "
        "cross join lateral (select make_date($3, $2, 15) + ((8 - extract(isodow from make_date($3, $2, 15))::int) % 7) "
        "as dela) k where m.i % 10 in (4, 6)",
        {luna, anul});
    if (shape.everyKind)
        run("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile, "
            "medie, loc_pres) select m.id, $2, $3, 'CCMAM', 'M' || m.i, case m.i % 17 when 5 then '08' when 9 then '15' else '09' end, "
            "true, k.dela, k.dela + 4, :schema.zile_lucratoare(k.dela, k.dela + 4), 180, '1' from m "
            "cross join lateral (select make_date($3, $2, 8) + ((8 - extract(isodow from make_date($3, $2, 8))::int) % 7) "
            "as dela) k where m.i % 17 in (5, 9, 13) and m.i % 8 <> 3 and m.i % 10 not in (4, 6)",
            {luna, anul});
    run("update :schema.salarizare s set tarifar = case when m.i % 14 = 7 then 1000 else 3500 + (m.i * 397 % 60) * 100 end, "
        "zileco = case when m.i % 6 = 2 then 3 else 0 end, "
        "orelucrate = greatest(0, (case when m.i % 5 = 0 then $4 / 2 else $4 end "
        "  - case when m.i % 6 = 2 then 3 else 0 end - coalesce(c.nrzile, 0)) * p.orepezi), "
        "numartichete = case when m.i % 2 = 1 then greatest(0, (case when m.i % 5 = 0 then $4 / 2 else $4 end "
        "  - case when m.i % 6 = 2 then 3 else 0 end - coalesce(c.nrzile, 0))) else 0 end, "
        "valoare_tichet = case when m.i % 2 = 1 then 40 else 0 end, "
        "avans = case when m.i % 3 = 0 then 1000 else 0 end, "
        "orenoapte = case when m.i % 9 = 1 then 16 else 0 end, "
        "avansco = case when m.i % 12 = 2 then 400 else 0 end, "
        "primabruta = case when m.i % 5 = 1 then 300 else 0 end, "
        "prima_cas = case when m.i % 5 = 1 then 75 else 0 end, "
        "prima_sanatate = case when m.i % 5 = 1 then 30 else 0 end, "
        "prima_impozit = case when m.i % 5 = 1 then 20 else 0 end, "
        "primaneta = case when m.i % 5 = 1 then 175 else 0 end, "
        // the other amounts a clerk types on the pay line, each for a few people
        "salariul13 = case when m.i % 5 = 2 then 1000 else 0 end, "
        "primavacanta = case when m.i % 7 = 3 then 500 else 0 end, "
        "ajutorunitate = case when m.i % 6 = 5 then 300 else 0 end, "
        "prima8 = case when m.i % 4 = 2 then 150 else 0 end, "
        "bonus = case when m.i % 9 = 4 then 250 else 0 end, "
        "min_regie = case when m.i % 11 = 5 then 600 else 0 end, "
        "min_pauza = case when m.i % 11 = 5 then 120 else 0 end, "
        "suma_tichete_compensate = case when m.i % 8 = 5 then 80 else 0 end, "
        "suma_st = case when m.i % 13 = 6 then 900 else 0 end, "
        "suma_st_suplim = case when m.i % 13 = 6 then 100 else 0 end, "
        "diferentediurna = case when m.i % 7 = 4 then 90 else 0 end, "
        "suma_majorare_15 = case when m.i % 8 = 6 then 60 else 0 end, "
        "oresup1 = case when m.i % 10 = 9 then 4 else 0 end, "
        "sumaoresuplimentare = case when m.i % 10 = 9 then 220 else 0 end, "
        "oresd = case when m.i % 11 = 2 then 8 else 0 end, "
        "sumaoresd = case when m.i % 11 = 2 then 320 else 0 end, "
        "zileconeefectuat = case when m.i % 14 = 3 then 2 else 0 end, "
        "ajutordeces = case when m.i % 13 = 2 then 2000 else 0 end, "
        "tichete_cadou_impo = case when m.i % 6 = 1 then 150 else 0 end "
        "from m join :schema.personal p on p.id = m.id "
        "left join :schema.concediimedicale c on c.idpers = m.id and c.luna = $2 and c.anul = $3 "
        "where s.idpers = m.id and s.luna = $2 and s.anul = $3",
        {luna, anul, zile});

    if (shape.everyKind) {
        // the minimum wage with the slice: nothing else that would lift the gross over the ceiling
        run("update :schema.salarizare s set tarifar = p.salminim, numartichete = 0, valoare_tichet = 0, primabruta = 0, "
            "prima_cas = 0, prima_sanatate = 0, prima_impozit = 0, primaneta = 0, salariul13 = 0, primavacanta = 0, "
            "ajutorunitate = 0, prima8 = 0, bonus = 0, min_regie = 0, min_pauza = 0, suma_tichete_compensate = 0, "
            "suma_st = 0, suma_st_suplim = 0, diferentediurna = 0, suma_majorare_15 = 0, oresup1 = 0, "
            "sumaoresuplimentare = 0, oresd = 0, sumaoresd = 0, orenoapte = 0, tichete_cadou_impo = 0 "
            "from m join :schema.parametri p on p.luna = $2 and p.anul = $3 "
            "where s.idpers = m.id and s.luna = $2 and s.anul = $3 and m.i % 23 = 1",
            {luna, anul});
        run("update :schema.personal pe set orepezi = 8, orenormale = 8, arefunctiedebaza = true from m "
            "where pe.id = m.id and m.i % 23 = 1", {});
        run("update :schema.personal pe set dataplecarii = make_date($3, $2, 15) from m where pe.id = m.id and m.i % 10 = 5",
            {luna, anul});
        // the validated thirteenth salaries: the net of the amount alone, as the validation stores it
        run("update :schema.salarizare s set salariul13net = s.salariul13 - (select r.somaj + r.pensii + r.sanatate + r.impozit "
            "from :schema.personal pe join :schema.parametri p on p.luna = s.luna and p.anul = s.anul cross join lateral "
            ":schema.sal13_retineri(s.salariul13, pe.platestesomaj, pe.platestecas, pe.platestecass, pe.platesteimpozit, "
            "p.procentsomajangajat, p.procentcasangajat, p.procentcassangajat, p.procentimpozit, p.mod_rotunjire) r "
            "where pe.id = s.idpers) from m where s.idpers = m.id and s.luna = $2 and s.anul = $3 and m.i % 10 = 2 "
            "and s.salariul13 <> 0",
            {luna, anul});
    }

    auto kind = [&](const std::string& table, const std::string& columns, const std::vector<Value>& values) {
        std::string marks;
        for (size_t k = 0; k < values.size(); ++k) marks += (k ? ", $" : "$") + std::to_string(k + 1);
        return std::stoll(scalar("insert into :schema." + table + " (" + columns + ") values (" + marks + ") returning id",
                                 values));
    };
    // A bonus of a kind for the people whose place satisfies the condition.
    auto bonus = [&](long long idspor, const std::string& procent, int suma, int nrore, const std::string& when) {
        run("insert into :schema.persoanesporuri (idpers, idspor, luna, anul, procent, suma, nrore) "
            "select m.id, $2, $3, $4, $5::numeric, $6, $7 from m where " + when,
            {idspor, luna, anul, procent, suma, nrore});
    };
    if (shape.bonusesEach < 0) {
        bonus(kind("sporuri", "denumire, modcalcul, permanent", {std::string("SPOR FIX"), 2, false}), "0", 200, 0,
              "m.i % 2 = 0");
        bonus(kind("sporuri", "denumire, modcalcul, permanent", {std::string("SPOR VECHIME"), 0, true}), "10", 0, 0,
              "m.i % 3 = 0");
        bonus(kind("sporuri", "denumire, modcalcul, permanent", {std::string("ORE SUPLIMENTARE"), 1, false}), "25", 0,
              10, "m.i % 4 = 0");
    } else {
        for (int k = 0; k < shape.bonusesEach; ++k) {
            const bool fixed = k % 2 == 0;
            bonus(kind("sporuri", "denumire, modcalcul, permanent",
                       {"SPOR " + std::to_string(k + 1), fixed ? 2 : 0, !fixed}),
                  fixed ? "0" : "5", fixed ? 100 + 10 * k : 0, 0, "true");
        }
    }

    auto deduction = [&](long long idretinere, int suma, int ramasa, int rata, const std::string& when) {
        run("insert into :schema.persoaneretineri (idpers, idretinere, luna, anul, suma, sumaramasa, sumaesalonataluna) "
            "select m.id, $2, $3, $4, $5, $6, $7 from m where " + when,
            {idretinere, luna, anul, suma, ramasa, rata});
    };
    if (shape.deductionsEach < 0) {
        deduction(kind("retineri", "denumire", {std::string("CHIRIE")}), 150, 0, 0, "m.i % 3 = 1");
        deduction(kind("retineri", "denumire, esalonat", {std::string("RATA CAR"), true}), 300, 1200, 300,
                  "m.i % 4 = 1");
        // more than half the net: withheld to half of it
        deduction(kind("retineri", "denumire", {std::string("POPRIRE")}), 6000, 0, 0, "m.i % 15 = 8");
    } else {
        for (int k = 0; k < shape.deductionsEach; ++k) {
            const bool plain = k % 2 == 0;
            const long long id = plain ? kind("retineri", "denumire", {"RETINERE " + std::to_string(k + 1)})
                                       : kind("retineri", "denumire, esalonat", {"RETINERE " + std::to_string(k + 1), true});
            deduction(id, plain ? 100 : 200, plain ? 0 : 1000, plain ? 0 : 200, "true");
        }
    }

    if (shape.everyKind && out.people.size() > 1) {
        // the second contract of the second person, in the person's section; after the cases
        // above, which number the people from firstId
        out.secondContract = std::stoll(scalar(
            "insert into :schema.personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie, orepezi, "
            "orenormale, arefunctiedebaza, dataangajarii) select nume, prenume, marca || '-2', idsectie, cnp, -1, -1, 2, 8, "
            "false, date '2020-01-15' from :schema.personal where id = $1 returning id",
            {out.people[1]}));
        setupDb().execParams("insert into " + prefix() + "salarizare (idpers, luna, anul, tarifar, orelucrate) values "
                             "($1, $2, $3, 2000, $4)",
                             {out.secondContract, luna, anul, zile * 2});
    }
    run("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, nr_cont, sumalichidare, sumaavans) "
        "select m.id, $2, $3, case when m.i % 2 = 0 then $4::int else $5::int end, "
        "'RO49AAAA' || lpad(m.i::text, 16, '0'), 0, 0 from m where m.i % 4 <> 0",
        {luna, anul, out.banks[0], out.banks[1]});
    run("insert into :schema.alte_sume (idpers, luna, anul, tip, luna_start, an_start, luna_sfarsit, an_sfarsit, suma) "
        "select m.id, $2, $3, 10, 1, $3 - 1, 12, $3 - 1, 2000 from m where m.i % 25 = 7",
        {luna, anul});
    // the cards filled from the pay calculation, as the cards menu does (the tables just
    // written analysed first: the pay calculation's plans need their sizes)
    exec("analyze :schema.personal, :schema.salarizare, :schema.persoanesporuri, :schema.persoaneretineri, "
         ":schema.concediimedicale, :schema.conturilabanci, :schema.alte_sume");
    run("update :schema.conturilabanci c set sumalichidare = :schema.rotunjire_lei(st.restplata) "
        "from m join :schema.calcul_stat(0, $2, $3, 0, 0, 1) st on st.idpers = m.id "
        "where c.idpers = m.id and c.luna = $2 and c.anul = $3 and m.i % 4 in (1, 2)",
        {luna, anul});

    for (Dataset* ds : std::initializer_list<Dataset*>{&d.tSectii, &d.tPersonal})
        if (ds->active()) ds->refresh();
    return out;
}

// The convention persons, each with a payment of the working month (gross, card part):
//   type 1  "POPESCU" "ION"          section A, CAS and CASS          2 000, card 500
//   type 2  "IONESCU" "ANA MARIA"    section A, CAS and CASS, 40 %    6 000, card 0
//   type 8  "ARENDASU" "VASILE"      section B, CASS at 12 minimum    3 000, card 1 000
//   type 14 "ZILIERU" "GHEORGHE"     section B, CAS only               150, card 0
//   type 15 "SPORTIVU" "DAN"         section A, CAS at 3 000 and CASS  5 000, card 2 000
//   type 16 "OUG" "ELENA"            section B, CAS and CASS, hours    1 200, card 0
// all at tax 10 %, final tax, their own bank "BANCA CONVENTII" and the house "CJ".
ConventionCompany OpenCompany::addConventionPersons()
{
    Tdm& d = dm();
    ConventionCompany out;
    for (const char* name : {"CONVENTII A", "CONVENTII B"})
        out.sections.push_back(std::stoll(scalar("insert into :schema.sectii_conventii (denumire) values ($1) returning id", {name})));
    out.bank = std::stoll(scalar("insert into :schema.banci (denumire, ordine, cont_banca, comision) values "
                                 "('BANCA CONVENTII', 9, 'RO49AAAA1B31007593840000', 1) returning id"));
    const std::string house = scalar("select id from :schema.casesanatate where abreviere = 'CJ' order by id limit 1");
    out.house = house.empty() ? std::stoll(scalar("insert into :schema.casesanatate (denumire, abreviere) values "
                                                  "('CAS CLUJ', 'CJ') returning id"))
                              : std::stoll(house);
    struct Person {
        int tip;
        const char *nume, *prenume, *cnp;
        int section;
        bool somaj, pensie, sanatate;
        int plafonPensie, sumaPensie, plafonSanatate, deducere;
        int venit, card;
    };
    const Person people[] = {
        {1, "POPESCU", "ION", "1800101221144", 0, false, true, true, 0, 0, 0, 0, 2000, 500},
        {2, "IONESCU", "ANA MARIA", "2850202330012", 0, false, true, true, 0, 0, 0, 40, 6000, 0},
        {8, "ARENDASU", "VASILE", "1700303440011", 1, false, false, true, 0, 0, 3, 40, 3000, 1000},
        {14, "ZILIERU", "GHEORGHE", "1900404550012", 1, false, true, false, 0, 0, 0, 0, 150, 0},
        {15, "SPORTIVU", "DAN", "1950505660011", 0, false, true, true, 3, 3000, 0, 0, 5000, 2000},
        {16, "OUG", "ELENA", "2960606770011", 1, false, true, true, 0, 0, 0, 0, 1200, 0},
    };
    for (const Person& p : people) {
        const long long id = std::stoll(scalar(
            "insert into :schema.dda (tip, nume, prenume, cnp, idsectie, idbanca, cont, idcasaasigurari, platestesomaj, "
            "platestepensie, platestesanatate, plafon_pensie, suma_plafon_pensie, plafon_sanatate, deducere, "
            "procentimpozit, tip_plata, dataangajarii) values ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, "
            "$15, 10, 2, make_date($16, $17, 1)) returning id",
            {p.tip, p.nume, p.prenume, p.cnp, out.sections[size_t(p.section)], out.bank,
             std::string("RO09BANC00000000000000") + std::to_string(p.tip % 10) + std::to_string(p.tip / 10), out.house,
             p.somaj, p.pensie, p.sanatate, p.plafonPensie, p.sumaPensie, p.plafonSanatate, p.deducere, d.anulCurent,
             d.lunaCurenta}));
        out.persons.push_back(id);
        setupDb().execParams("insert into " + prefix() +
                                 "sdda (idpers, luna, anul, zile, venit, suma_card, luna_venit, debit_impozit) values "
                                 "($1, $2, $3, $4, $5, $6, $7, 0)",
                             {id, d.lunaCurenta, d.anulCurent, p.tip == 16 ? 40 : 5, p.venit, p.card,
                              p.tip == 16 ? Value(d.lunaCurenta == 1 ? 12 : d.lunaCurenta - 1) : Value()});
    }
    return out;
}

void OpenCompany::reset()
{
    Tdm& d = dm();
    auto tables = setupDb().execParams("select table_name from information_schema.tables where table_schema = $1 and "
                                  "table_type = 'BASE TABLE' order by 1",
                                  {d.numeSchema});
    std::string list;
    for (int i = 0; i < tables.rows(); ++i)
        if (!kKept.count(tables.text(i, 0))) list += (list.empty() ? "" : ", ") + d.prefixSchema + tables.text(i, 0);
    setupDb().exec("truncate table " + list + " restart identity");
    d.persoanaNoua = d.sectieNoua = d.ajutorNou = false;
    for (DataModule* module : {static_cast<DataModule*>(&d), static_cast<DataModule*>(&modules_->extra_dm())})
        for (Dataset* ds : module->datasets()) {
            if (!ds->active() || ds->kind() == DatasetKind::Memory || ds->name() == "tMonitor") continue;
            if (ds->isEditing()) ds->cancel();
            ds->setFiltered(false);
            ds->refresh();
        }
}

} // namespace rr::test
