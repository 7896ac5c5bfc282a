#include "payroll/OtherStatements.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRunRules.h"
#include "payroll/RunSupport.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"
#include "statements/StatementLayouts.h"
#include "statements/TqrBorderouRetineri.h"
#include "statements/TqrCentralizatorPartial.h"
#include "statements/TqrDetaliiSporuri.h"
#include "statements/TqrListaPlata.h"
#include "statements/TqrStatAlteSume.h"
#include "statements/TqrStatLichidare.h"
#include "statements/TqrStatPartial.h"

namespace rr::payroll {

using rr::data::Query;
using rr::data::Value;
using rr::preview::Report;
using rr::payroll::Listing;
using rr::payroll::WorkKind;

namespace {

void bindMonth(Query& q, const rr::data::Tdm& dm)
{
    q.paramByName("luna") = Value(dm.lunaCurenta);
    q.paramByName("anul") = Value(dm.anulCurent);
}

std::vector<long long> idsOf(const std::vector<RunSection>& sections)
{
    std::vector<long long> ids;
    for (const RunSection& s : sections) ids.push_back(s.id);
    return ids;
}

// The company title of the headers, from the open company's row of the company list.
std::string companyTitle(rr::data::Tdm& dm)
{
    auto code = [&](const char* column) {
        const std::string t = CompanyRowText(dm, column);
        try {
            return t.empty() ? 0 : std::stoi(t);
        } catch (const std::exception&) {
            return 0;
        }
    };
    return rr::preview::CompanyTitle(code("prefix"), CompanyRowText(dm, "numefirma"), code("sufix"));
}

std::string textOf(rr::data::Tdm& dm, const std::string& sql, long long id)
{
    auto r = dm.db.execParams(sql, {Value(id)});
    return r.rows() ? r.text(0, 0) : std::string();
}

} // namespace

const std::vector<OtherSumKind>& OtherSumKinds()
{
    static const std::vector<OtherSumKind> kinds = {
        {"Hotarare Judecatoreasca", 10},
        {"Prima/Bonus de natura ocazionala", 20},
        {"Sume din profitul net", 30},
        {"Prima/Bonus prevazuta prin CCM si /sau CIM", 40},
        {"Al 13-lea salariu", 50},
        {"Restante de plata din perioade anterioare", 60},
        {"Altele", 100},
    };
    return kinds;
}

const std::vector<TicketList>& TicketLists()
{
    static const std::vector<TicketList> lists = {
        {"Tichete cadou salariati", "tichete_cadou_salariati", "TICHETE CADOU SALARIATI"},
        {"Vouchere vacanta", "tichete_vacanta", "VOUCHERE VACANTA"},
        {"Tichete cadou neimpozabile", "tichete_cadou", "TICHETE CADOU NEIMPOZABILE"},
        {"Tichete cadou impozabile", "tichete_cadou_impo", "TICHETE CADOU IMPOZABILE"},
    };
    return lists;
}

OtherStatements::OtherStatements(rr::data::Tdm& dm, rr::data::Textra_dm& extra) : dm_(dm), extra_(extra) {}

void OtherStatements::show(Report& report)
{
    if (preview) preview(report);
}

void OtherStatements::covered(const std::function<void(const std::function<void()>&)>& cover,
                              const std::function<void()>& step)
{
    if (cover) cover(step);
    else step();
}

void OtherStatements::withSectionFilter(long long section, const std::function<void()>& editor)
{
    SectionFilter filter(dm_);
    filter.set(section);
    if (editor) editor();
}

std::string OtherStatements::ProjectSql(const std::string& prefixSchema)
{
    return "select * from " + prefixSchema + "calcul_stat_procent(:idnota,:luna,:anul)";
}

std::string OtherStatements::TicketSql(const std::string& prefixSchema, const std::string& column)
{
    return "select pers.nume||' '|| pers.prenume as numetot, pers.cnp, sal." + column + " as sumax from " +
           prefixSchema + "salarizare as sal, " + prefixSchema +
           "personal as pers where pers.id = sal.idpers and sal.luna = :luna and sal.anul = :anul and "
           "pers.idsectie = :idsectie and sal." + column + " >0 order by pers.nume";
}

// ---- "Stat lichidare", the kinds other than the pay register

void OtherStatements::Statement(int kind)
{
    switch (kind) {
    case 1: ListaLichidare(); break;
    case 2: StatProiect(); break;
    case 3: StatCercetare(); break;
    default: break;
    }
}

void OtherStatements::ListaLichidare()
{
    if (ReportsTranslated(dm_)) dm_.comutatorLimba = true;
    const bool personChoice = AppIniValue(dm_, "ListaLichidare", "0") == "1";
    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    q.close();
    if (ReadWorkingParameters(dm_).tipsalarizare == 3) {
        q.setSql(rr::statements::TqrListaPlata::sqlUniversity(dm_.prefixSchema));
        bindMonth(q, dm_);
    } else {
        std::vector<long long> sections, persons;
        if (prompts.sections)
            if (auto ticked = prompts.sections()) sections = idsOf(SectionsOfRun(dm_, *ticked));
        if (sections.size() == 1 && personChoice && prompts.persons)
            withSectionFilter(sections.front(), [&] {
                if (auto ticked = prompts.persons()) persons = *ticked;
            });
        q.setSql(rr::statements::TqrListaPlata::sql(dm_.prefixSchema));
        bindMonth(q, dm_);
        q.paramByName("sectii") = Value(IdArray(sections));
        q.paramByName("persoane") = Value(IdArray(persons));
    }
    covered(underWaitWindow, [&] { q.open(); });
    rr::statements::TqrListaPlata r(dm_, &q);
    setLabel(r, "luna", monthName(dm_));
    setLabel(r, "anul", " - " + std::to_string(dm_.anulCurent));
    show(r);
}

void OtherStatements::StatProiect()
{
    auto any = dm_.db.execParams("select count(*) from " + dm_.prefixSchema + "note", {});
    if (any.rows() == 0 || any.text(0, 0) == "0" || !prompts.project) return;
    const std::optional<long long> project = prompts.project();
    if (!project) return;
    const std::string denumire =
        textOf(dm_, "select denumire from " + dm_.prefixSchema + "note where id = $1", *project);
    const std::string month = monthName(dm_), year = std::to_string(dm_.anulCurent);
    BoundQuery q(extra_, extra_.qCalcul, dm_);
    try {
        q->setSql(ProjectSql(dm_.prefixSchema));
        q->paramByName("idnota") = Value(*project);
        bindMonth(*q, dm_);
        q->open();
    } catch (const std::exception&) {
        // A failing calculation of the project ends the run quietly; the query gets its text back.
        return;
    }
    rr::statements::TqrStatLichidare r(dm_, &*q);
    for (const char* t : {"t1", "t2", "t3"}) setVisible(r, t, false);
    r.ShowDetails = dm_.settings.DetaliiStat;
    setVisible(r, "Datal", dm_.settings.DataPeListe);
    setLabel(r, "QRLabel2", month);
    setLabel(r, "QRLabel203", "- " + year);
    setLabel(r, "QRLabel49", "Total " + denumire);
    setLabel(r, "QRLabel157", denumire + " - " + month + " " + year);
    setLabel(r, "QRLabel163", rr::preview::EditLine(dm_));
    const std::string parent = rr::statements::ParentLeaveCaption(dm_.lunaCurenta, dm_.anulCurent);
    setLabel(r, "parinte1", parent);
    setLabel(r, "parinte2", parent);
    r.parinteA = r.parinteB = 0;
    show(r);
}

void OtherStatements::StatCercetare()
{
    if (!prompts.sections) return;
    // The research sums are monthly per person: the option chosen goes into the heading only.
    std::string option;
    if (prompts.researchOption) {
        const auto chosen = prompts.researchOption();
        if (!chosen) return;
        option = *chosen;
    }
    const auto ticked = prompts.sections();
    if (!ticked) return;
    for (const RunSection& s : SectionsOfRun(dm_, *ticked)) {
        Query& q = dm_.qManevra;
        ClosedAfter closed{q};
        q.close();
        q.setSql(rr::statements::TqrStatAlteSume::sqlCercetare(dm_.prefixSchema));
        q.paramByName("idsectie") = Value(s.id);
        bindMonth(q, dm_);
        try {
            q.open();
        } catch (const std::exception&) {
            // A section whose research sums cannot be computed is passed over.
            continue;
        }
        rr::statements::TqrStatAlteSume r(dm_, &q);
        setLabel(r, "numefirma", companyTitle(dm_));
        setLabel(r, "QRLabel1", "Stat plata sume cercetare");
        setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_) + (option.empty() ? std::string() : "   " + option));
        setLabel(r, "QRLabel104", "Sectia: " + s.denumire);
        show(r);
    }
}

// ---- "Centralizator sporuri"

void OtherStatements::CentralizatorSporuri()
{
    if (!prompts.summaryKind) return;
    const std::optional<int> kind = prompts.summaryKind(true);
    if (!kind || *kind < 0 || *kind > 2) return;
    std::vector<long long> sections;
    if (*kind == 1 && prompts.sections)
        if (auto ticked = prompts.sections()) sections = idsOf(SectionsOfRun(dm_, *ticked));

    BoundQuery q(extra_, extra_.qDesfasuratorSporuri, dm_);
    if (!sections.empty()) {
        q->setSql(rr::statements::TqrDetaliiSporuri::sqlSections(dm_.prefixSchema));
        bindMonth(*q, dm_);
        q->paramByName("sectii") = Value(IdArray(sections));
    } else {
        // The bound designed text: a cancelled chooser, or no section ticked, lists every section.
        q->paramByName("functie") = Value(*kind == 2);
    }
    covered(underWaitWindow, [&] { q->open(); });
    rr::statements::TqrDetaliiSporuri r(dm_, &*q);
    setLabel(r, "QRLabel3", rr::preview::PeriodText(dm_));
    show(r);
}

// ---- "Borderou-centralizat retineri"

void OtherStatements::BorderouRetineri()
{
    Query& deductions = dm_.qRetineri;
    if (deductions.active()) deductions.refresh();
    else deductions.open();
    if (deductions.isEmpty()) {
        rr::dialogs().information(kNoDeductionsText);
        return;
    }
    if (!prompts.summaryKind || !prompts.deduction) return;
    const std::optional<int> kind = prompts.summaryKind(false);
    if (!kind || *kind < 0 || *kind > 4) return;
    const std::optional<long long> deduction = prompts.deduction();
    if (!deduction) return;

    std::vector<long long> sections;
    if (*kind == 1 && prompts.sections)
        if (auto ticked = prompts.sections()) sections = idsOf(SectionsOfRun(dm_, *ticked));
    std::optional<long long> workPoint;
    if (*kind == 3) {
        if (!prompts.workPoint) return;
        workPoint = prompts.workPoint();
        if (!workPoint) return;
    }

    BoundQuery q(extra_, extra_.qBorderouRetinere, dm_);
    std::string lm;
    if (*kind == 3) {
        q->setSql(rr::statements::TqrBorderouRetineri::sqlWorkPoint(dm_.prefixSchema));
        bindMonth(*q, dm_);
        q->paramByName("id_punctlucru") = Value(*workPoint);
        lm = textOf(dm_, "select denumire from " + dm_.prefixSchema + "punctelucru where id = $1", *workPoint);
    } else if (*kind == 1 && !sections.empty()) {
        q->setSql(rr::statements::TqrBorderouRetineri::sqlSections(dm_.prefixSchema));
        bindMonth(*q, dm_);
        q->paramByName("proportie") = Value(false);
        q->paramByName("sectii") = Value(IdArray(sections));
    } else {
        q->paramByName("functie") = Value(*kind == 2);
        q->paramByName("proportie") = Value(*kind == 4);
        if (*kind == 4) lm = "medicale asigurari";
    }
    q->paramByName("idretinere") = Value(*deduction);
    covered(underWaitWindow, [&] { q->open(); });

    rr::statements::TqrBorderouRetineri r(dm_, &*q);
    r.ByStaffType = *kind == 2;
    r.SetDebitColumn(*kind != 3);
    setVisible(r, "lm", *kind == 3 || *kind == 4);
    setLabel(r, "lm", lm);
    setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
    setLabel(r, "QRLabel10", textOf(dm_, "select denumire from " + dm_.prefixSchema + "retineri where id = $1", *deduction));
    show(r);
}

// ---- "Stimulente" and the other payrolls

void OtherStatements::Stimulente()
{
    if (ReadWorkingParameters(dm_).tipsalarizare == 3) {
        StatPlataCuOra();
        return;
    }
    if (!prompts.section) return;
    if (const auto section = prompts.section()) withSectionFilter(*section, openIncentives);
}

void OtherStatements::StatPlataCuOra()
{
    // The card amounts are read again afterwards, also after a cancel.
    struct Reread {
        rr::data::Tdm& dm;
        ~Reread()
        {
            try {
                dm.tConturiLaBanci.close();
                dm.tConturiLaBanci.open();
            } catch (const std::exception&) {
            }
        }
    } reread{dm_};
    if (!prompts.otherPayrolls) return;
    const auto choice = prompts.otherPayrolls();
    if (!choice) return;
    const int kind = int(choice->kind);
    Query& q = dm_.qManevra;
    if (choice->listing == Listing::Statements) {
        if (!prompts.sections) return;
        const auto ticked = prompts.sections();
        if (!ticked) return;
        for (const RunSection& s : SectionsOfRun(dm_, *ticked)) {
            ClosedAfter closed{q};
            q.close();
            q.setSql(rr::statements::TqrStatPartial::sql(dm_.prefixSchema));
            q.paramByName("idsectie") = Value(s.id);
            bindMonth(q, dm_);
            q.paramByName("kind") = Value(kind);
            q.open();
            if (q.isEmpty()) continue;
            auto print = [&](rr::statements::TqrStatPartial& r) {
                if (!choice->title.empty()) setLabel(r, "titlu", choice->title);
                setLabel(r, "luna", choice->monthLine);
                setLabel(r, "denumire", s.denumire);
                setVisible(r, "denumire", true);
                show(r);
            };
            if (choice->CumulChosen) {
                rr::statements::TqrStatPartialCumul r(dm_, &q);
                print(r);
            } else {
                rr::statements::TqrStatPartial r(dm_, &q);
                print(r);
            }
        }
        return;
    }
    ClosedAfter closed{q};
    q.close();
    q.setSql(rr::statements::TqrCentralizatorPartial::sql(dm_.prefixSchema));
    bindMonth(q, dm_);
    q.paramByName("kind") = Value(kind);
    q.paramByName("punct") = Value(choice->listing == Listing::WorkPointSummary && choice->workPoint ? *choice->workPoint : -1LL);
    covered(underWaitWindow, [&] { q.open(); });
    if (q.isEmpty()) return;
    auto print = [&](rr::statements::TqrCentralizatorPartial& r) {
        setLabel(r, "titlu", choice->title);
        setLabel(r, "luna", choice->monthLine);
        setVisible(r, "Datal", dm_.settings.DataPeListe);
        show(r);
    };
    if (choice->CumulChosen) {
        rr::statements::TqrCentralizatorPartialCumul r(dm_, &q);
        print(r);
    } else {
        rr::statements::TqrCentralizatorPartial r(dm_, &q);
        print(r);
    }
}

// ---- "Alte drepturi"

void OtherStatements::AlteDrepturi()
{
    if (!prompts.section || !prompts.choice) return;
    const auto section = prompts.section();
    if (!section) return;
    const auto what = prompts.choice({"Inregistrare, modificare sume", "Listare tichete, vouchere"});
    if (!what) return;
    if (*what == 0) {
        withSectionFilter(*section, openOtherRights);
        return;
    }
    std::vector<std::string> items;
    for (const TicketList& t : TicketLists()) items.push_back(t.caption);
    const auto which = prompts.choice(items);
    if (!which || *which < 0) return;
    const TicketList& list = TicketLists()[std::size_t(std::min(*which, 3))];

    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    q.close();
    q.setSql(TicketSql(dm_.prefixSchema, list.column));
    bindMonth(q, dm_);
    q.paramByName("idsectie") = Value(*section);
    covered(underOverlay, [&] { q.open(); });
    if (q.isEmpty()) {
        rr::dialogs().information(kNoRowsText);
        return;
    }
    if (runTicketList) runTicketList(list.title, q);
}

// ---- "Stat alte sume"

void OtherStatements::StatAlteSume()
{
    if (!prompts.otherSums) return;
    struct Section {
        long long id;
        std::string denumire;
    };
    std::vector<Section> list;
    std::vector<std::string> names;
    auto rows = dm_.db.execParams("select id, denumire from " + dm_.prefixSchema + "sectii where tip > 0 order by denumire", {});
    for (int i = 0; i < rows.rows(); ++i) {
        list.push_back({std::stoll(rows.text(i, 0)), rows.text(i, 1)});
        names.push_back(rows.text(i, 1));
    }
    const auto answer = prompts.otherSums(names);
    if (!answer) return;
    const auto& kinds = OtherSumKinds();
    const OtherSumKind& kind = kinds[std::size_t(std::clamp(answer->kindIndex, 0, int(kinds.size()) - 1))];

    long long section = -1;
    std::string sectionLabel;
    if (answer->onlySection && !list.empty()) {
        // Nothing chosen in the list takes its first section.
        const int at = answer->sectionIndex < 0 || answer->sectionIndex >= int(list.size()) ? 0 : answer->sectionIndex;
        section = list[std::size_t(at)].id;
        sectionLabel = "Sectia: " + list[std::size_t(at)].denumire;
    }
    Query& q = dm_.qManevra;
    ClosedAfter closed{q};
    q.close();
    q.setSql(rr::statements::TqrStatAlteSume::sql(dm_.prefixSchema));
    bindMonth(q, dm_);
    q.paramByName("tip") = Value(kind.code);
    q.paramByName("idsectie") = Value(section);
    q.open();
    rr::statements::TqrStatAlteSume r(dm_, &q);
    setLabel(r, "numefirma", companyTitle(dm_));
    setLabel(r, "QRLabel1", std::string("Stat plata ") + kind.caption);
    setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
    setLabel(r, "QRLabel104", sectionLabel);
    show(r);
}

} // namespace rr::payroll
