#include "support/CompanyFixture.h"

#include "shell/CompanyMonitor.h"
#include "shell/Dialogs.h"
#include "shell/Startup.h"
#include "shell/Version.h"
#include "support/PreparedServer.h"

#include <set>
#include <stdexcept>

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
} // namespace

OpenCompany::OpenCompany(const std::string& stem, const std::string& appIni)
{
    database_ = std::make_unique<PreparedDatabase>(stem);
    openCompany(database_->params(), stem, appIni);
}

OpenCompany::OpenCompany(SameDatabase, const rr::data::ConnectionParams& params, const std::string& stem,
                         const std::string& appIni)
{
    openCompany(params, stem, appIni);
}

std::unique_ptr<OpenCompany> OpenCompany::addSecondCompany(const std::string& stem)
{
    return std::unique_ptr<OpenCompany>(
        new OpenCompany(SameDatabase{}, dm().db.params, stem, "[Configurari]\nfirma=0\nid_firma=0\n"));
}

void OpenCompany::openCompany(const rr::data::ConnectionParams& params, const std::string& stem, const std::string& appIni)
{
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    install_ = std::make_unique<InstallationFolder>(stem, appIni);
    const auto path = install_->path();
    modules_ = std::make_unique<DataModules>(path.string());
    Tdm& d = modules_->dm();
    d.versiuneMajor = rr::kVersionMajor;
    d.versiuneMinor = rr::kVersionMinor;
    d.db.open(params);
    rr::shell::PrepareServer(d);
    monitor_ = std::make_unique<rr::shell::CompanyMonitor>(*modules_, (path / "app.ini").string(),
                                                           (path / "update.xml").string());
    monitor_->show();
    quiet.answer({true});
    if (!monitor_->add() || !monitor_->open()) {
        std::string said;
        for (const auto& t : quiet.texts()) said += t + "\n";
        throw std::runtime_error("the company could not be opened:\n" + said);
    }
    rr::shell::PrepareWorkingMonth(*modules_);
}

OpenCompany::~OpenCompany()
{
    monitor_.reset();
    if (modules_) modules_->dm().xmlSalarii.discardChanges();
    modules_.reset();
    install_.reset();
    database_.reset();
}

std::string OpenCompany::folder() const { return install_->path().string(); }

std::string OpenCompany::scalar(const std::string& sql, const std::vector<Value>& params)
{
    return dm().db.execParams(replaceSchema(sql, prefix()), params).scalar().value_or("");
}

long long OpenCompany::count(const std::string& table, const std::string& where, const std::vector<Value>& params)
{
    return std::stoll(scalar("select count(*) from " + prefix() + table + " where " + where, params));
}

void OpenCompany::exec(const std::string& sql) { dm().db.exec(replaceSchema(sql, prefix())); }

long long OpenCompany::addSection(const std::string& name, int tip)
{
    return std::stoll(scalar("insert into :schema.sectii (denumire, tip, intraoug144) values ($1, $2, false) returning id",
                             {name, tip}));
}

std::vector<long long> OpenCompany::addEmployees(long long section, int n)
{
    Tdm& d = dm();
    const long long start = std::stoll(scalar("select count(*) from :schema.personal"));
    auto ids = d.db.execParams(
        "insert into " + prefix() +
            "personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie) "
            "select 'NUME' || i, 'PRENUME' || i, (i)::text, $1, (1800101000000 + i)::text, -1, -1 "
            "from generate_series($2::int, $3::int) as i order by i returning id",
        {section, int(start + 1), int(start + n)});
    std::vector<long long> out;
    for (int i = 0; i < ids.rows(); ++i) out.push_back(std::stoll(ids.text(i, 0)));
    d.db.execParams("insert into " + prefix() +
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
//   certificate from the first Monday on or after the 8th) when i mod 8 = 3;
// - varied bonuses: a fixed 200 lei ("SPOR FIX") for even i, a permanent 10 % ("SPOR
//   VECHIME") when i is a multiple of 3, 25 % on 10 overtime hours ("ORE SUPLIMENTARE") when
//   i is a multiple of 4; with bonusesEach n, n kinds "SPOR k" for everyone (even k a fixed
//   100 + 10k lei, odd k 5 %);
// - varied deductions: 150 lei ("CHIRIE") when i mod 3 = 1, an instalment of 300 lei on 1 200
//   left ("RATA CAR") when i mod 4 = 1; with deductionsEach n, n kinds "RETINERE k" for
//   everyone (even k 100 lei, odd k an instalment of 200 on 1 000);
// - meal tickets of 40 lei for every day worked when i is odd; an advance of 1 000 lei when i
//   is a multiple of 3; a card account when i is not a multiple of 4, in "BANCA UNU" for even
//   i and "BANCA DOI" for odd.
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
        d.db.execParams(replaceSchema(people + sql, prefix()), all);
    };
    run("update :schema.personal p set orepezi = case when m.i % 7 = 0 then 4 else 8 end, "
        "dataangajarii = date '2020-01-15' from m where p.id = m.id", {});

    // The certificate's days first: the pay line's hours take them off.
    run("insert into :schema.concediimedicale (idpers, luna, anul, serie, numar, cod, initial, dela, panala, nrzile) "
        "select m.id, $2, $3, 'CCMAM', 'F' || m.i, '01', true, k.dela, k.dela + 4, "
        ":schema.zile_lucratoare(k.dela, k.dela + 4) from m "
        "cross join lateral (select make_date($3, $2, 8) + ((8 - extract(isodow from make_date($3, $2, 8))::int) % 7) "
        "as dela) k where m.i % 8 = 3",
        {luna, anul});
    run("update :schema.salarizare s set tarifar = 3500 + (m.i * 397 % 60) * 100, "
        "zileco = case when m.i % 6 = 2 then 3 else 0 end, "
        "orelucrate = greatest(0, (case when m.i % 5 = 0 then $4 / 2 else $4 end "
        "  - case when m.i % 6 = 2 then 3 else 0 end - coalesce(c.nrzile, 0)) * p.orepezi), "
        "numartichete = case when m.i % 2 = 1 then greatest(0, (case when m.i % 5 = 0 then $4 / 2 else $4 end "
        "  - case when m.i % 6 = 2 then 3 else 0 end - coalesce(c.nrzile, 0))) else 0 end, "
        "valoare_tichet = case when m.i % 2 = 1 then 40 else 0 end, "
        "avans = case when m.i % 3 = 0 then 1000 else 0 end "
        "from m join :schema.personal p on p.id = m.id "
        "left join :schema.concediimedicale c on c.idpers = m.id and c.luna = $2 and c.anul = $3 "
        "where s.idpers = m.id and s.luna = $2 and s.anul = $3",
        {luna, anul, zile});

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
    } else {
        for (int k = 0; k < shape.deductionsEach; ++k) {
            const bool plain = k % 2 == 0;
            const long long id = plain ? kind("retineri", "denumire", {"RETINERE " + std::to_string(k + 1)})
                                       : kind("retineri", "denumire, esalonat", {"RETINERE " + std::to_string(k + 1), true});
            deduction(id, plain ? 100 : 200, plain ? 0 : 1000, plain ? 0 : 200, "true");
        }
    }

    run("insert into :schema.conturilabanci (idpers, luna, anul, idbanca, nr_cont, sumalichidare, sumaavans) "
        "select m.id, $2, $3, case when m.i % 2 = 0 then $4::int else $5::int end, "
        "'RO49AAAA' || lpad(m.i::text, 16, '0'), 0, 0 from m where m.i % 4 <> 0",
        {luna, anul, out.banks[0], out.banks[1]});

    for (Dataset* ds : std::initializer_list<Dataset*>{&d.tSectii, &d.tPersonal})
        if (ds->active()) ds->refresh();
    return out;
}

void OpenCompany::reset()
{
    Tdm& d = dm();
    auto tables = d.db.execParams("select table_name from information_schema.tables where table_schema = $1 and "
                                  "table_type = 'BASE TABLE' order by 1",
                                  {d.numeSchema});
    std::string list;
    for (int i = 0; i < tables.rows(); ++i)
        if (!kKept.count(tables.text(i, 0))) list += (list.empty() ? "" : ", ") + d.prefixSchema + tables.text(i, 0);
    d.db.exec("truncate table " + list + " restart identity");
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
