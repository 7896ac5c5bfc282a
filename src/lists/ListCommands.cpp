#include "lists/ListCommands.h"

#include "attendance/LeaveReports.h"
#include "data/Connection.h"
#include "data/DataModule.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/UsageLog.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRunRules.h"
#include "payroll/RunSupport.h"
#include "payschemes/BonusStatements.h"
#include "lists/LeaveWorkbook.h"
#include "preview/ReportTexts.h"
#include "statements/ListReports.h"
#include "statements/ListStatements.h"
#include "statements/TqrStatLichidare.h"
#include "statements/StatementLayouts.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace rr::lists {

using rr::data::Query;
using rr::data::Value;
using rr::payroll::BoundQuery;
using rr::payroll::ClosedAfter;
using rr::payroll::IdArray;
using rr::payroll::SectionFilter;

namespace {

void bindMonth(Query& q, const rr::data::Tdm& dm)
{
    q.paramByName("luna") = Value(dm.lunaCurenta);
    q.paramByName("anul") = Value(dm.anulCurent);
}

std::vector<long long> sectionIds(rr::data::Tdm& dm, const std::vector<long long>& chosen)
{
    std::vector<long long> ids;
    for (const auto& s : rr::payroll::SectionsOfRun(dm, chosen)) ids.push_back(s.id);
    return ids;
}

} // namespace

ListCommands::ListCommands(rr::data::Tdm& dm, rr::data::Textra_dm& extra) : dm_(dm), extra_(extra) {}

void ListCommands::show(rr::preview::Report& report)
{
    if (preview) preview(report);
}

void ListCommands::waiting(const std::function<void()>& step)
{
    if (underWaitWindow) underWaitWindow(step);
    else step();
}

int ListCommands::ListOrdering(int sortareliste) { return sortareliste != 0 ? 1 : 0; }

std::string ListCommands::PersonnelSql(const std::string& p)
{
    return "select c.* from unnest(:sectii::integer[]) with ordinality as s(id, n) cross join lateral " + p +
           "calcul_stat(s.id, :luna, :anul, 0, :ordonare, 1) with ordinality as c order by s.n, c.ordinality";
}

std::string ListCommands::LeaveRowsSql(const std::string& p)
{
    // The pay lines of the year by person and month, the certificates' days of each month as
    // the pay engine splits them (concedii_lunii_zile), the months side by side per person,
    // then one row per chosen person in the order chosen.
    std::string months;
    for (int m = 1; m <= 12; ++m) {
        const std::string n = std::to_string(m);
        for (const auto& k : rr::statements::kLeaveKinds)
            months += ", coalesce(sum(l." + std::string(k.column) + ") filter (where l.luna = " + n + "), 0)::integer as " +
                      k.column + n;
    }
    std::string columns;
    for (int m = 1; m <= 12; ++m)
        for (const auto& k : rr::statements::kLeaveKinds) {
            const std::string c = std::string(k.column) + std::to_string(m);
            columns += ", coalesce(a." + c + ", 0) as " + c;
        }
    return "with pers as (select o.id, o.n from unnest(:persoane::integer[]) with ordinality as o(id, n)),"
           " linii as (select s.idpers, s.luna, sum(coalesce(s.zileco, 0)) as zileco, sum(coalesce(s.zilecmu, 0)) as zilecmu,"
           " sum(coalesce(s.zilecmbfunass, 0)) as zilecmbfunass, sum(coalesce(s.zilecmfambp, 0)) as zilecmfambp,"
           " sum(coalesce(s.zileconeefectuat, 0)) as zileconeefectuat, sum(coalesce(s.zilecfs, 0)) as zilecfs,"
           " sum(coalesce(s.orenemotivate, 0)) as zilenem from " + p +
           "salarizare as s join pers as o on o.id = s.idpers where s.anul = :anul group by s.idpers, s.luna),"
           " certificate as (select m.luna, k.idpers, sum(k.zilecmu) as zilecmu, sum(k.zilecma) as zilecma, sum(k.zilecmr) as zilecmr"
           " from (select distinct luna from linii) as m cross join lateral " + p +
           "concedii_lunii_zile(m.luna, :anul) as k group by m.luna, k.idpers),"
           " ani as (select l.idpers" + months + " from (select li.idpers, li.luna, li.zileco::integer as zileco,"
           " coalesce(c.zilecmu, li.zilecmu)::integer as zilecmu, coalesce(c.zilecma, li.zilecmbfunass)::integer as zilecmbfunass,"
           " coalesce(c.zilecmr, li.zilecmfambp)::integer as zilecmfambp, li.zileconeefectuat::integer as zileconeefectuat,"
           " li.zilecfs::integer as zilecfs, li.zilenem::integer as zilenem from linii as li left join certificate as c"
           " on c.idpers = li.idpers and c.luna = li.luna) as l group by l.idpers)"
           // The working days of the year up to the working month, from each month a person can
           // start in: the month of hiring in the year, else January.
           " , zile_an as (select d.dela, (select coalesce(sum(pa.zilelucratoare), 0)::integer from " + p +
           "parametri as pa where pa.anul = :anul and pa.luna <= :luna and pa.luna >= d.dela) as zile"
           " from generate_series(1, 12) as d(dela))"
           " select pe.id as idpers, pe.dataangajarii, pe.orepezi, pe.vechime_aa, pe.vechime_ll,"
           " coalesce(pe.nume, '') || '  ' || coalesce(pe.prenume, '') as pers,"
           " greatest(coalesce(pe.zilecocuvenite, 0), 0) as zilecocuvenite,"
           " coalesce(z.zile, 0) as zilelucratoare_an" + columns +
           " from pers as o join " + p + "personal as pe on pe.id = o.id left join ani as a on a.idpers = pe.id"
           " left join zile_an as z on z.dela = case when extract(year from pe.dataangajarii) = :anul"
           " then extract(month from pe.dataangajarii) else 1 end order by o.n";
}

std::string ListCommands::DependantsSql(const std::string& p)
{
    return "select * from (select p.nume||' '||p.prenume as denumire, p.cnp, p.marca, i.nume||' '||i.prenume as intretinut,"
           " i.cnp as cnpi, i.startintretinere, (case when i.tip = 1 then 'Sot/Sotie' when i.tip = 2 then 'Copii'"
           " when i.tip = 0 then 'Alti intretinuti' end) as stip from " + p + "personal as p, " + p +
           "coasigurati as i where p.idsectie in (select id from " + p +
           "sectii where tip > 0) and i.idpers = p.id and i.esteinintretinere = 't' order by p.nume, p.prenume) as foo"
           " order by denumire";
}

// ---- "Lista personal"

void ListCommands::ListaPersonal()
{
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    const std::vector<long long> sections = sectionIds(dm_, *ticked);
    BoundQuery q(extra_, extra_.qCalcul, dm_, PersonnelSql(dm_.prefixSchema));
    q->paramByName("sectii") = Value(IdArray(sections));
    bindMonth(*q, dm_);
    q->paramByName("ordonare") = Value(ListOrdering(dm_.settings.sortareliste));
    waiting([&] { q->open(); });
    rr::statements::TqListaPersonal r(dm_, &*q);
    r.label("QRLabel2").text = rr::payroll::monthName(dm_);
    r.label("QRLabel13").text = "- " + std::to_string(dm_.anulCurent);
    if (rr::payroll::ReportsTranslated(dm_)) dm_.comutatorLimba = true;
    show(r);
}

// ---- "Lista concedii efectuate"

std::optional<std::vector<long long>> ListCommands::leavePersons()
{
    if (!prompts.sections) return std::nullopt;
    const auto ticked = prompts.sections();
    if (!ticked) return std::nullopt;
    const std::vector<long long> sections = sectionIds(dm_, *ticked);
    std::vector<long long> persons;
    if (sections.size() == 1) {
        std::optional<std::vector<long long>> chosen;
        {
            SectionFilter filter(dm_);
            filter.set(sections.front());
            if (prompts.persons) chosen = prompts.persons();
        }
        if (!chosen) return std::nullopt;
        // The ticked persons of the section, by name.
        auto r = dm_.db.execParams("select id from " + dm_.prefixSchema +
                                       "personal where id = any($1::integer[]) and idsectie = $2 order by nume, prenume, id",
                                   {Value(IdArray(*chosen)), Value(sections.front())});
        for (int i = 0; i < r.rows(); ++i) persons.push_back(std::stoll(r.text(i, 0)));
        return persons;
    }
    // Every person of each section, section by section, in the order of the employees' list.
    for (long long section : sections) {
        SectionFilter filter(dm_);
        filter.set(section);
        for (dm_.tPersonal.first(); !dm_.tPersonal.eof(); dm_.tPersonal.next())
            persons.push_back(dm_.tPersonal.field("id").asLargeInt());
    }
    return persons;
}

void ListCommands::ListaConcedii()
{
    const auto persons = leavePersons();
    if (!persons) return;
    Query rows(&dm_.db, "qListaConcediiRanduri", LeaveRowsSql(dm_.prefixSchema));
    ClosedAfter closed{rows};
    rows.paramByName("persoane") = Value(IdArray(*persons));
    bindMonth(rows, dm_);
    waiting([&] {
        // The twelve months of certificates give the plan a cost at which the server would
        // compile it first: seconds of compiling for a statement read once. The months side by
        // side (seven sums for each of twelve months a person) are summed and sorted in memory:
        // with the server's default work_mem both went to disk at 10,000 persons.
        rr::data::Transaction tx(dm_.db);
        dm_.db.execParams("set local jit = off", {});
        dm_.db.execParams("set local work_mem = '64MB'", {});
        rows.open();
        tx.commit();
    });
    rr::statements::TqListaConcedii r(dm_, &rows);
    r.label("an").text = std::to_string(dm_.anulCurent);
    r.DaysFromPresence = prompts.yesNo && prompts.yesNo(kPresenceQuestion);
    show(r);
}

// ---- "Concedii medicale asigurari"

void ListCommands::ConcediiMedicale()
{
    if (rr::payroll::ReportsTranslated(dm_)) dm_.comutatorLimba = true;
    const bool insuranceOnly = prompts.yesNo && prompts.yesNo(rr::attendance::kOnlyInsuranceQuestion);
    waiting([&] {
        rr::attendance::PrintSickPaySheet(dm_, extra_, insuranceOnly, [this](rr::preview::Report& r) {
            return preview ? preview(r) : 0;
        });
    });
}

// ---- "Persoane angajate/plecate"

void ListCommands::AngajatiPlecati()
{
    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    q.close();
    q.setSql(rr::statements::TqrAngajatiPlecati::sql(dm_.prefixSchema));
    bindMonth(q, dm_);
    q.open();
    rr::statements::TqrAngajatiPlecati r(dm_, &q);
    show(r);
}

// ---- "Persoane in intretinere"

void ListCommands::Intretinuti()
{
    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    q.close();
    q.setSql(DependantsSql(dm_.prefixSchema));
    q.open();
    rr::statements::TqrIntretinuti r(dm_, &q);
    r.label("QRLabel2").text = rr::statements::CompanyNameOf(dm_);
    r.label("QRLabel3").text = rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
    r.NextNumber = 1;
    show(r);
}

// ---- the average head count

HeadCount ReadHeadCount(rr::data::Tdm& dm)
{
    const std::string& p = dm.prefixSchema;
    auto r = dm.db.execParams(
        "select m.luna, coalesce(pa.nr_mediu, 0) >= 1 as salvat, coalesce(pa.nr_mediu, 0) as nr_mediu,"
        " coalesce((select round(sum(least(1, " + p + "zile_lucratoare(greatest(make_date($2, m.luna, 1), pe.dataangajarii),"
        " least((make_date($2, m.luna, 1) + interval '1 month - 1 day')::date, pe.dataplecarii))::numeric"
        " / nullif(pa.zilelucratoare, 0)) * least(1, coalesce(pe.orepezi, 0) / nullif(pe.orenormale, 0))), 2)"
        " from " + p + "salarizare as s join " + p + "personal as pe on pe.id = s.idpers"
        " where s.luna = m.luna and s.anul = $2), 0) as calculat"
        " from generate_series(1, $1::integer) as m(luna) left join " + p +
        "parametri as pa on pa.luna = m.luna and pa.anul = $2 order by m.luna",
        {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    HeadCount out;
    rr::Decimal total;
    for (int i = 0; i < r.rows(); ++i) {
        HeadCountMonth m;
        m.luna = std::stoi(r.text(i, 0));
        m.saved = r.text(i, 1) == "t";
        m.value = rr::Decimal::parse(r.text(i, m.saved ? 2 : 3)).value_or(rr::Decimal{});
        total += m.value;
        out.months.push_back(m);
    }
    if (!out.months.empty()) out.average = (total / rr::Decimal::fromInt(static_cast<std::int64_t>(out.months.size()))).round(2);
    return out;
}

// ---- The bonus statements

std::string ListCommands::PayLineBonusSql(const std::string& p)
{
    return "select p.id as idpers, p.idsectie, p.nume, p.prenume, p.marca, p.functia, s.primabruta as prima, s.prima_somaj,"
           " s.prima_cas, s.prima_sanatate, s.prima_impozit, s.primaneta as prima_nete, 0 as prima_card from " + p +
           "personal as p, " + p + "salarizare as s where p.id = s.idpers and s.luna = :luna and s.anul = :anul"
           " and p.idsectie = :idsectie and s.primabruta > 0 order by p.nume, p.prenume, p.id";
}

std::string ListCommands::PayLineBonusSummarySql(const std::string& p)
{
    return "select xx.denumire as denumire, sum(cast(xx.primabruta as numeric)) as prima,"
           " sum(cast(xx.prima_somaj as numeric)) as prima_somaj, sum(cast(xx.prima_cas as numeric)) as prima_cas,"
           " sum(cast(xx.prima_sanatate as numeric)) as prima_sanatate, sum(cast(xx.prima_impozit as numeric)) as prima_impozit,"
           " sum(cast(xx.primaneta as numeric)) as prima_nete, cast(0 as numeric) as prima_card from (select se.denumire,"
           " s.primabruta, s.prima_somaj, s.prima_cas, s.prima_sanatate, s.prima_impozit, s.primaneta from " + p +
           "personal as p, " + p + "salarizare as s, " + p + "sectii as se where p.id = s.idpers and s.luna = :luna"
           " and s.anul = :anul and s.primabruta > 0 and p.idsectie = se.id) as xx group by xx.denumire order by xx.denumire";
}

std::string ListCommands::WriteNetBonus(Query& rows)
{
    std::vector<long long> ids;
    std::string nets;
    std::vector<std::string> names, netTexts;
    for (rows.first(); !rows.eof(); rows.next()) {
        ids.push_back(rows.field("idpers").asLargeInt());
        netTexts.push_back(rows.field("prima_nete").asDecimal().round(0).toString(0));
        nets += (nets.empty() ? "{" : ",") + netTexts.back();
        names.push_back(rows.field("nume").asString() + " " + rows.field("prenume").asString());
    }
    if (ids.empty()) return {};
    nets += "}";
    const std::string p = dm_.prefixSchema;
    try {
        // The section's rows in one statement, in one transaction.
        rr::data::Transaction tx(dm_.db);
        dm_.db.execParams("update " + p + "salarizare as s set primaneta = t.net from unnest($1::integer[], $2::numeric[])"
                          " as t(idpers, net) where s.idpers = t.idpers and s.luna = $3 and s.anul = $4",
                          {Value(IdArray(ids)), Value(nets), Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
        tx.commit();
        return {};
    } catch (const std::exception& e) {
        // Nothing was written. The person whose line was refused: the rows again one by one in
        // a transaction that is rolled back whatever happens.
        std::string who;
        try {
            rr::data::Transaction replay(dm_.db);
            for (std::size_t i = 0; i < ids.size(); ++i) {
                who = names[i];
                dm_.db.execParams("update " + p + "salarizare set primaneta = $1::numeric where idpers = $2 and luna = $3 and anul = $4",
                                  {Value(netTexts[i]), Value(ids[i]), Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
            }
            who.clear();
        } catch (const std::exception&) {
        }
        return "Prima neta nu a fost transferata (nimic scris pentru sectie)" + (who.empty() ? std::string() : " la " + who) +
               ": " + e.what();
    }
}

void ListCommands::StatPrime()
{
    // A visitor gets the statement without the transfer (the server would refuse the write).
    const bool transfer = !rr::data::IsVisitor(dm_) && prompts.yesNo && prompts.yesNo(kTransferQuestion);
    BoundQuery q(extra_, extra_.qStatPrime, dm_);
    bool refresh = true;
    struct Refresh {
        rr::data::Tdm& dm;
        bool& on;
        ~Refresh()
        {
            if (!on) return;
            try {
                if (dm.tSalarizare.active()) dm.tSalarizare.refresh();
                if (dm.qSalarizare.active()) dm.qSalarizare.refresh();
            } catch (const rr::data::DbError&) {
            }
        }
    } refreshed{dm_, refresh};

    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    const std::optional<int> payment = prompts.payment ? prompts.payment() : std::optional<int>(0);
    if (!payment) {
        refresh = false;
        return;
    }
    std::string bound = q->sql();
    if (*payment == 1) bound += " and (prima_nete - prima_card) > 0";
    else if (*payment == 2) bound += " and prima_card > 0";
    const std::string suffix = *payment == 1 ? " - casierie" : *payment == 2 ? " - prin banca" : "";
    const bool fromEngine = dm_.settings.PrimeAvans;

    for (const auto& section : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        q->close();
        if (fromEngine) {
            q->setSql(bound);
        } else {
            q->setSql(PayLineBonusSql(dm_.prefixSchema));
            bindMonth(*q, dm_);
        }
        q->paramByName("idsectie") = Value(section.id);
        q->open();
        rr::payschemes::BonusStatement r(rr::payschemes::BonusKind::Prime, dm_, &*q);
        r.label("QRLabel2").text = "Sectia  " + section.denumire + suffix;
        r.label("QRLabel9").text = "pentru luna  " + rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
        show(r);
        if (transfer) {
            const std::string failure = WriteNetBonus(*q);
            if (!failure.empty() && prompts.error) prompts.error(failure);
        }
        q->close();
    }
}

void ListCommands::CentralizatorPrime()
{
    const bool fromEngine = dm_.settings.PrimeAvans;
    BoundQuery q(extra_, extra_.qCentralizatorPrime, dm_, fromEngine ? std::string() : PayLineBonusSummarySql(dm_.prefixSchema));
    if (!fromEngine) bindMonth(*q, dm_);
    waiting([&] { q->open(); });
    rr::payschemes::BonusSummary r(rr::payschemes::BonusKind::Prime, dm_, &*q);
    r.label("QRLabel9").text = rr::payroll::monthName(dm_) + " - " + std::to_string(dm_.anulCurent);
    show(r);
}

std::string ListCommands::ChosenBonusSql(const std::string& p)
{
    return "select * from " + p +
           "calcul_stat_suma(:idsectie,:luna_curenta,:anul_curent,0,0,0,0,0) where idpers = any(:persoane::integer[])";
}

void ListCommands::FluturasiPrime()
{
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    const auto sections = rr::payroll::SectionsOfRun(dm_, *ticked);
    const std::string period = rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
    BoundQuery q(extra_, extra_.qStatPrime, dm_);
    auto print = [&] {
        q->open();
        rr::payschemes::BonusPayslip r(rr::payschemes::BonusKind::Prime, dm_, &*q);
        r.label("QRLabel7").text = period;
        show(r);
        q->close();
    };
    if (sections.size() == 1) {
        std::optional<std::vector<long long>> chosen;
        {
            SectionFilter filter(dm_);
            filter.set(sections.front().id);
            if (prompts.persons) chosen = prompts.persons();
        }
        if (!chosen) return;
        q->setSql(ChosenBonusSql(dm_.prefixSchema));
        q->paramByName("idsectie") = Value(sections.front().id);
        q->paramByName("luna_curenta") = Value(dm_.lunaCurenta);
        q->paramByName("anul_curent") = Value(dm_.anulCurent);
        q->paramByName("persoane") = Value(IdArray(*chosen));
        print();
        return;
    }
    for (const auto& section : sections) {
        q->paramByName("idsectie") = Value(section.id);
        print();
    }
}

void ListCommands::StatStimulente()
{
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    BoundQuery q(extra_, extra_.qStatStimulente, dm_);
    for (const auto& section : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        q->paramByName("idsectie") = Value(section.id);
        q->open();
        rr::payschemes::BonusStatement r(rr::payschemes::BonusKind::Stimulente, dm_, &*q);
        r.label("QRLabel2").text = "Sectia  " + section.denumire;
        r.label("QRLabel9").text = "pentru luna  " + rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
        show(r);
        q->close();
    }
}

void ListCommands::CentralizatorStimulente()
{
    BoundQuery q(extra_, extra_.qCentralizatorStimulente, dm_);
    waiting([&] { q->open(); });
    rr::payschemes::BonusSummary r(rr::payschemes::BonusKind::Stimulente, dm_, &*q);
    r.label("QRLabel9").text = rr::payroll::monthName(dm_) + " - " + std::to_string(dm_.anulCurent);
    show(r);
}

void ListCommands::FluturasiStimulente()
{
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    BoundQuery q(extra_, extra_.qStatStimulente, dm_);
    // Only the persons whose incentive tax is above 0 get a payslip; the filter goes with the
    // command, on every way out.
    struct Unfiltered {
        rr::data::Query& q;
        ~Unfiltered()
        {
            q.setFiltered(false);
            q.setFilter({});
        }
    } unfiltered{*q};
    for (const auto& section : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        q->paramByName("idsectie") = Value(section.id);
        q->open();
        q->setFilter("stimulente_impozit > 0");
        q->setFiltered(true);
        rr::payschemes::BonusPayslip r(rr::payschemes::BonusKind::Stimulente, dm_, &*q);
        r.label("QRLabel7").text = rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
        show(r);
        q->close();
        q->setFiltered(false);
        q->setFilter({});
    }
}

std::string ListCommands::HolidayBonusSql(const std::string& p)
{
    return "select * from " + p + "calcul_stat_suma(:idsectie,:luna_curenta,:anul_curent,8,0,0,0,0) where (prima > 0)";
}

void ListCommands::StatPrimeVacanta()
{
    // The transfer question once asked here changed nothing of the statement: not asked.
    BoundQuery q(extra_, extra_.qStatPrime, dm_);
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    q->setSql(HolidayBonusSql(dm_.prefixSchema));
    for (const auto& section : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        q->paramByName("idsectie") = Value(section.id);
        q->paramByName("luna_curenta") = Value(dm_.lunaCurenta);
        q->paramByName("anul_curent") = Value(dm_.anulCurent);
        q->open();
        rr::payschemes::BonusStatement r(rr::payschemes::BonusKind::Prime, dm_, &*q);
        r.label("titlu").text = "Stat prime  de vacanta";
        r.label("QRLabel2").text = "Sectia  " + section.denumire;
        r.label("QRLabel9").text = "pentru luna  " + rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
        show(r);
        q->close();
    }
}

void ListCommands::ListaSporuriModificate()
{
    if (!prompts.bonusType) return;
    const auto bonus = prompts.bonusType();
    if (!bonus) return;
    Query rows(&dm_.db, "qListaVechime", rr::statements::TqrListaVechime::sql(dm_.prefixSchema));
    ClosedAfter closed{rows};
    const int lunaPrec = dm_.lunaCurenta == 1 ? 12 : dm_.lunaCurenta - 1;
    const int anulPrec = dm_.lunaCurenta == 1 ? dm_.anulCurent - 1 : dm_.anulCurent;
    rows.paramByName("idspor") = Value(bonus->id);
    bindMonth(rows, dm_);
    rows.paramByName("luna_prec") = Value(lunaPrec);
    rows.paramByName("anul_prec") = Value(anulPrec);
    rows.open();
    rr::statements::TqrListaVechime r(dm_, &rows);
    r.label("QRLabel2").text = bonus->denumire + "   -    " + rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
    show(r);
}

void ListCommands::StatPrimeNeimpozabile()
{
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    Query rows(&dm_.db, "qStatPrimeNeimpozabile", rr::statements::TqrStatPrimeNeimpozabile::sql(dm_.prefixSchema));
    ClosedAfter closed{rows};
    for (const auto& section : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        rows.close();
        rows.paramByName("idsectie") = Value(section.id);
        bindMonth(rows, dm_);
        rows.open();
        rr::statements::TqrStatPrimeNeimpozabile r(dm_, &rows);
        r.label("QRLabel2").text = "Sectia  " + section.denumire;
        r.label("QRLabel9").text = "pentru luna  " + rr::payroll::monthName(dm_) + " " + std::to_string(dm_.anulCurent);
        show(r);
    }
}

std::string ListCommands::SecondedSql(const std::string& p)
{
    // The month's first and last day from the bound month; the country's newest version.
    return "with luna as (select make_date(:anul, :luna, 1) as d1, (make_date(:anul, :luna, 1) + interval '1 month' - interval '1 day')::date as d2)"
           " select p.nume || ' ' || p.prenume as nume, p.cnp, d.detasat as tip_detasat, d.cif_detasat,"
           " to_char(d.datad1, 'DD-MM-YYYY') as datad1, to_char(d.datad2, 'DD-MM-YYYY') as datad2, d.stat_detasat,"
           " t.denumire as denumire_tara, s.zile_detasare, s.myjson from " + p + "detasat as d join " + p +
           "personal as p on p.id = d.idpers cross join luna join lateral (select sum(coalesce(x.zile_detasare, 0)) as zile_detasare,"
           " min(x.myjson) as myjson from " + p + "salarizare as x where x.idpers = p.id and x.luna = :luna and x.anul = :anul"
           " having count(*) > 0) as s on true"
           " left join lateral (select tt.denumire from public.tari as tt where tt.cod = d.stat_detasat order by tt.vers desc limit 1) as t on true"
           " where d.datad1 <= luna.d2 and d.datad2 >= luna.d1 order by p.nume, p.prenume, d.datad1, d.id";
}

void ListCommands::ListaDetasati()
{
    const auto flag = dm_.db.execParams("select coalesce(intraoug144, false) from " + dm_.prefixSchema +
                                            "parametri where luna = $1 and anul = $2",
                                        {Value(dm_.lunaCurenta), Value(dm_.anulCurent)});
    if (flag.empty() || !rr::data::isBooleanTrueText(flag.text(0, 0))) {
        if (prompts.message) prompts.message(kNotSecondingText);
        return;
    }
    Query& q = dm_.qManevra;
    q.close();
    ClosedAfter closed{q};
    q.setSql(SecondedSql(dm_.prefixSchema));
    bindMonth(q, dm_);
    q.open();
    if (q.isEmpty()) {
        if (prompts.message) prompts.message(kNoSecondedText);
        return;
    }
    rr::data::LogUsage(dm_, kSecondedReport, "ShowRaport");
    if (runReport) runReport(std::string(kSecondedReport) + ".fr3", &q, {});
}

void ListCommands::ListaDrepturiNete()
{
    // qRetineri lists the net rights for the run and its own rows again after it; the
    // deduction-sheet query has its bound text on every way out.
    Query& deductions = dm_.qRetineri;
    struct Deductions {
        Query& q;
        std::string text;
        ~Deductions()
        {
            try {
                q.close();
                q.setSql(text);
                q.open();
            } catch (const rr::data::DbError&) {
            }
        }
    } kept{deductions, deductions.sql()};
    BoundQuery sheet(extra_, extra_.qBorderouRetinere, dm_,
                     "select nume||' '||prenume as numetot, * from " + dm_.prefixSchema +
                         "calcul_borderou_retinere(:luna_curenta,:anul_curent, :idretinere, :functie,:proportie)  order by nume;");
    deductions.close();
    deductions.setSql("select * from " + dm_.prefixSchema + "retineri where dreptnet = true");
    deductions.open();
    if (deductions.isEmpty()) {
        if (prompts.message) prompts.message(kNoNetRightsText);
        return;
    }
    if (!prompts.netRight) return;
    const auto right = prompts.netRight();
    if (!right) return;
    sheet->paramByName("luna_curenta") = Value(dm_.lunaCurenta);
    sheet->paramByName("anul_curent") = Value(dm_.anulCurent);
    sheet->paramByName("idretinere") = Value(right->id);
    sheet->paramByName("functie") = Value(false);   // by section, not by staff type
    sheet->paramByName("proportie") = Value(false);
    waiting([&] { sheet->open(); });
    rr::data::LogUsage(dm_, kNetRightsReport, "ShowRaport");
    if (runReport) runReport(std::string(kNetRightsReport) + ".fr3", &*sheet, right->denumire);
}

} // namespace rr::lists

namespace rr::lists {

// ---- "Lista stat defalcat"

std::string ListCommands::SplitSqlOver(const std::string& p, const std::string& source)
{
    // Each part in a step of its own: the component's parts, the gross, the contributions
    // and the deduction at the month's rates and table, the tax, the rest and the account.
    return "with c as (" + source + "),"
           " pm as (select * from " + p + "parametri where luna = :luna and anul = :anul),"
           " tabel as (select max(valabil_dela) as valabil from " + p +
           "impozitar where valabil_dela <= make_date(:anul, :luna, 1)),"
           " x as (select c.*, coalesce(pm.mod_rotunjire, 'half-up') as rot, coalesce(pm.procentcasangajat, 0) as pcas,"
           " coalesce(pm.procentcassangajat, 0) as pcass, coalesce(pm.procentimpozit, 0) as pimpozit,"
           " sp.sumastat, sp.intralaco, sp.sumai from c cross join pm left join lateral (select s.sumastat, s.intralaco,"
           " s.sumai from " + p +
           "calcul_sporuri(c.idpers, :luna, :anul, trunc(coalesce(c.orelucrate, 0) + coalesce(c.zlp, 0) * coalesce(c.orepezi, 0)),"
           " c.orepezi, c.tarifarut, c.baza2009, c.sumaacord) as s where :componenta = 2 and s.denumire = :spor limit 1) as sp"
           " on :componenta = 2),"
           " y as (select x.*, case :componenta when 0 then coalesce(x.seflucrat, 0) when 1 then coalesce(x.suma_hrana, 0)"
           " else coalesce(x.sumastat, 0) end as tlucrat,"
           " case when :componenta = 0 then case when round(coalesce(x.orenormale, 0)) = 0 then 0"
           " else trunc(round(coalesce(x.tarifarut, 0)) * round(coalesce(x.zileco, 0)) * round(coalesce(x.orepezi, 0))"
           " / round(x.orenormale)) end"
           " when :componenta = 2 and coalesce(x.intralaco, false) and coalesce(x.orenormale, 0) <> 0 then " + p +
           "rotunjire_lei(coalesce(x.sumai, 0) * coalesce(x.zileco, 0) * coalesce(x.orepezi, 0) / x.orenormale, x.rot)"
           " else 0 end as todihna from x),"
           " z as (select y.*, y.tlucrat + y.todihna as brut from y),"
           " k as materialized (select z.*, case when coalesce(z.platestecas, false) then " + p +
           "rotunjire_lei(z.brut * z.pcas / 100, z.rot) else 0 end as cas,"
           " case when coalesce(z.platestecass, false) then " + p + "rotunjire_lei(z.brut * z.pcass / 100, z.rot) else 0 end as cass,"
           " case when :componenta = 0 and coalesce(z.arefunctiedebaza, true) then coalesce((select case"
           " least(coalesce(z.valoarecuponpensie, 0), 4)::integer when 0 then i.d_0 when 1 then i.d_1 when 2 then i.d_2"
           " when 3 then i.d_3 else i.d_4 end from " + p +
           "impozitar as i, tabel where i.valabil_dela = tabel.valabil and i.dela <= ceil(z.brut)::bigint"
           " and ceil(z.brut)::bigint <= i.panala order by i.dela limit 1), 0) else 0 end as deducere_cuvenita from z),"
           " t as (select k.*, least(k.deducere_cuvenita, greatest(k.brut - k.cas - k.cass, 0)) as deducere from k),"
           " u as (select t.*, case when coalesce(t.platesteimpozit, false) then " + p +
           "rotunjire_lei(greatest(0, t.brut - t.cas - t.cass - t.deducere) * t.pimpozit / 100, t.rot) else 0 end as impozit"
           " from t)"
           " select u.idpers, u.marca, coalesce(u.nume, '') || ' ' || coalesce(u.prenume, '') as nume, u.cnp, u.brut,"
           " u.tlucrat, u.todihna, u.cas, u.cass, u.deducere, u.impozit, u.brut - u.cas - u.cass - u.impozit as rest,"
           " coalesce(a.cont, '') as cont, coalesce(a.banca, '') as banca from u left join lateral (select b.denumire as"
           " banca, cb.simbol as cont from " + p + "conturilabanci as cb join " + p +
           "banci as b on b.id = cb.idbanca where cb.luna = :luna and cb.anul = :anul and cb.idpers = u.idpers"
           " order by cb.id limit 1) as a on true"
           " order by coalesce(a.banca, ''), coalesce(u.nume, '') || ' ' || coalesce(u.prenume, ''), u.idpers";
}

std::string ListCommands::SplitSql(const std::string& p)
{
    return SplitSqlOver(p, "select idpers, marca, nume, prenume, cnp, seflucrat, suma_hrana, tarifarut, zileco, orepezi,"
                           " orenormale, orelucrate, zlp, sumaacord, baza2009, valoarecuponpensie, platestecas, platestecass,"
                           " platesteimpozit, arefunctiedebaza from " + p +
                           "calcul_stat(:idsectie, :luna, :anul, 0, :ordonare, 1)"
                           " where not :filtru or idsectie = any(:sectii::integer[])");
}

void ListCommands::OpenSplitRows(rr::data::Tdm& dm, Query& rows)
{
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("set local jit = off", {});
    rows.open();
    tx.commit();
}

void ListCommands::StatDefalcat()
{
    if (!prompts.splitOptions) return;
    std::vector<std::string> items = {kSplitBase, kSplitMeal};
    std::vector<std::string> bonuses;
    {
        auto r = dm_.db.execParams("select denumire from " + dm_.prefixSchema + "sporuri order by denumire, id", {});
        for (int i = 0; i < r.rows(); ++i) items.push_back(r.text(i, 0));
    }
    const auto choice = prompts.splitOptions(items);
    if (!choice || choice->index < 0 || choice->index >= int(items.size())) return;

    long long section = 0;
    bool filter = false;
    std::vector<long long> chosen;
    std::string sectionName;
    if (!choice->byBank) {
        std::optional<std::vector<long long>> ticked;
        if (prompts.sections) ticked = prompts.sections();
        if (ticked) {
            const auto sections = rr::payroll::SectionsOfRun(dm_, *ticked);
            if (sections.size() == 1) {
                section = sections.front().id;
                sectionName = sections.front().denumire;
            } else if (sections.size() > 1) {
                filter = true;
                for (const auto& s : sections) chosen.push_back(s.id);
            }
        }
    }

    Query rows(&dm_.db, "qStatDefalcat", SplitSql(dm_.prefixSchema));
    ClosedAfter closed{rows};
    rows.paramByName("idsectie") = Value(section);
    bindMonth(rows, dm_);
    rows.paramByName("ordonare") = Value(dm_.settings.sortareliste);
    rows.paramByName("filtru") = Value(filter);
    rows.paramByName("sectii") = Value(IdArray(chosen));
    rows.paramByName("componenta") = Value(std::min(choice->index, 2));
    rows.paramByName("spor") = Value(choice->index >= 2 ? choice->text : std::string());
    waiting([&] { OpenSplitRows(dm_, rows); });

    auto fill = [&](rr::preview::Report& r) {
        r.label("numefirma").text = rr::statements::CompanyTitleOf(dm_);
        r.label("QRLabel1").text = kSplitTitle + choice->text;
        r.label("QRLabel2").text = rr::payroll::monthName(dm_) + " - " + std::to_string(dm_.anulCurent);
    };
    if (choice->byBank) {
        rr::statements::TqrStatDefalcatBanci r(dm_, &rows);
        fill(r);
        show(r);
    } else {
        rr::statements::TqrStatDefalcat r(dm_, &rows);
        fill(r);
        r.label("QRLabel104").text = "Sectia: " + sectionName;
        show(r);
    }
}

// ---- "Stat - diferenta"

std::string ListCommands::DifferenceSql(const std::string& p)
{
    return "select * from " + p + "calcul_stat_diferente(:idsectie, :luna, :anul, :schema_comparata)";
}

void ListCommands::StatDiferenta()
{
    if (!prompts.laterPeriod) return;
    const auto schema = prompts.laterPeriod();
    if (!schema || !rr::data::isCompanySchemaName(*schema)) return;
    if (!prompts.sections) return;
    const auto ticked = prompts.sections();
    if (!ticked) return;
    const std::string month = rr::payroll::monthName(dm_), year = std::to_string(dm_.anulCurent);
    for (const auto& s : rr::payroll::SectionsOfRun(dm_, *ticked)) {
        BoundQuery q(extra_, extra_.qCalcul, dm_, DifferenceSql(dm_.prefixSchema));
        q->paramByName("idsectie") = Value(s.id);
        bindMonth(*q, dm_);
        q->paramByName("schema_comparata") = Value(*schema);
        waiting([&] { q->open(); });
        rr::statements::TqrStatLichidare r(dm_, &*q);
        for (const char* l : {"t1", "t2", "t3"}) r.label(l).visible = false;
        r.ShowDetails = dm_.settings.DetaliiStat;
        r.label("QRLabel2").text = month;
        r.label("QRLabel203").text = "- " + year;
        r.label("QRLabel49").text = "Total " + s.denumire;
        r.label("QRLabel157").text = s.denumire + " - " + month + " " + year;
        r.label("QRLabel163").text = rr::preview::EditLine(dm_);
        r.parinteA = r.parinteB = 0;
        r.DifferenceMode = true;
        r.CompareSchema = *schema;
        show(r);
        r.DifferenceMode = false;
    }
}

// ---- "Evolutie/Modificari salarii"

void ListCommands::EvolutieSalarii()
{
    if (!prompts.choice) return;
    const auto chosen = prompts.choice({std::begin(kEvolutionChoices), std::end(kEvolutionChoices)});
    if (!chosen || *chosen < 0 || *chosen > 2) return;
    std::vector<rr::payroll::RunSection> sections;
    if (*chosen != 2) {
        if (!prompts.sections) return;
        const auto ticked = prompts.sections();
        if (!ticked) return;
        sections = rr::payroll::SectionsOfRun(dm_, *ticked);
    }
    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    const std::string& p = dm_.prefixSchema;
    auto changes = [&](const std::string& noneText) {
        waiting([&] { q.open(); });
        if (q.isEmpty()) {
            if (prompts.message) prompts.message(noneText);
        } else {
            rr::data::LogUsage(dm_, kChangesReport, "ShowRaport");
            if (runReport) runReport(std::string(kChangesReport) + ".fr3", &q, {});
        }
        q.close();
    };
    if (*chosen == 2) {
        q.close();
        q.setSql("select * from " + p + "modificari_salarii(:luna, :anul, -1) order by nume");
        bindMonth(q, dm_);
        changes(kNoChangesText);
        return;
    }
    for (const auto& s : sections) {
        q.close();
        if (*chosen == 0) {
            q.setSql("select * from " + p + "evolutie_salarii(:idsectie, :luna, :anul)");
            q.paramByName("idsectie") = Value(s.id);
            bindMonth(q, dm_);
            waiting([&] { q.open(); });
            rr::statements::TqrEvolutieSalarii r(dm_, &q);
            r.label("QRLabel1").text = rr::statements::CompanyTitleOf(dm_);
            r.label("QRLabel2").text = "Evolutie salarii pe anul " + std::to_string(dm_.anulCurent);
            r.label("QRLabel22").text = "Sectia  " + s.denumire;
            show(r);
            q.close();
        } else {
            q.setSql("select * from " + p + "modificari_salarii(:luna, :anul, :idsectie)");
            q.paramByName("idsectie") = Value(s.id);
            bindMonth(q, dm_);
            changes("In sectia " + s.denumire + " nu sunt modificari salariale");
        }
    }
}

// ---- "Centralizator concedii medicale"

void ListCommands::CentralizatorConcedii()
{
    if (!prompts.choice) return;
    const auto chosen = prompts.choice({std::begin(kSummaryChoices), std::end(kSummaryChoices)});
    if (!chosen) return;
    if (*chosen == 0) {
        rr::attendance::PrintCertificateSummary(dm_, [this](rr::preview::Report& r) { return preview ? preview(r) : 0; });
        return;
    }
    if (*chosen != 1 || !prompts.saveXlsx) return;
    const auto picked = prompts.saveXlsx();
    if (!picked || picked->empty()) return;
    // The name typed stays in the folder chosen: a plain name, no way out of it.
    const std::filesystem::path chosenPath(*picked);
    const std::string name = chosenPath.filename().string();
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos) {
        if (prompts.error) prompts.error("Numele fisierului nu este valid: " + *picked);
        return;
    }
    const std::string path = (chosenPath.parent_path() / XlsxFileName(name)).string();
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !(prompts.yesNo && prompts.yesNo("Rescrieti fisierul " + path + " ?")))
        return;
    LeaveWorkbookResult result;
    waiting([&] { result = WriteLeaveWorkbook(dm_, path); });
    if (!result.error.empty()) {
        if (prompts.error) prompts.error(result.error);
        return;
    }
    if (result.certificates == 0 && prompts.message) prompts.message(kNoCertificatesText);
    if (prompts.message) prompts.message(kExportDoneText);
}

} // namespace rr::lists
