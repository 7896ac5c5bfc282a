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
    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    database_ = std::make_unique<PreparedDatabase>(stem);
    install_ = std::make_unique<InstallationFolder>(stem, appIni);
    const auto path = install_->path();
    modules_ = std::make_unique<DataModules>(path.string());
    Tdm& d = modules_->dm();
    d.versiuneMajor = rr::kVersionMajor;
    d.versiuneMinor = rr::kVersionMinor;
    d.db.open(database_->params());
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
