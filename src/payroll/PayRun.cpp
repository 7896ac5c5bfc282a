#include "payroll/PayRun.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/TdmFluturas.h"
#include "data/Textra_dm.h"
#include "payroll/PayRunRules.h"
#include "payroll/PayslipForms.h"
#include "payroll/RunSupport.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"
#include "statements/StatementLayouts.h"
#include "statements/TqStatMai.h"
#include "statements/TqrCentralizatorLichidare.h"
#include "statements/TqrCentralizatorLichidareUnivA3.h"
#include "statements/TqrCentralizatorMai.h"
#include "statements/TqrCentralizatorProtoierii.h"
#include "statements/TqrFlutDunmere.h"
#include "statements/TqrFlutMai.h"
#include "statements/TqrFlutOstrevan.h"
#include "statements/TqrFluturasLichidare.h"
#include "statements/TqrFluturasLichidateUniv.h"
#include "statements/TqrStatLichidare.h"
#include "statements/TqrStatLichidareProtoierii.h"
#include "statements/TqrStatLichidareTotal.h"
#include "statements/TqrStatLichidareUnivA3.h"

namespace rr::payroll {

using rr::data::Query;
using rr::data::Value;
using rr::preview::Report;

PayRun::PayRun(rr::data::Tdm& dm, rr::data::Textra_dm& extra, rr::data::TdmFluturas* fluturas)
    : dm_(dm), extra_(extra), fluturas_(fluturas)
{
}

void PayRun::show(Report& report)
{
    if (preview) preview(report);
}

void PayRun::covered(const std::function<void(const std::function<void()>&)>& cover, const std::function<void()>& step)
{
    if (cover) cover(step);
    else step();
}

// ---- "Stat lichidare"

void PayRun::StatLichidare()
{
    if (!prompts.statementKind) return;
    const std::optional<int> kind = prompts.statementKind();
    // The cash list and the project and research statements are not printed by this version:
    // the question offers them disabled.
    if (!kind || *kind != 0) return;

    if (ReportsTranslated(dm_)) dm_.comutatorLimba = true;
    bool companyLines = false;
    if (CompanyRowText(dm_, "coditm").size() >= 2)
        companyLines = rr::dialogs().askYesNo("          Listare stat pentru ITM ?", "Intrebare");
    // Asked as the program always asked it; the statements do not split by funding source.
    if (ReadWorkingParameters(dm_).tipsalarizare == 3) rr::dialogs().askYesNo("Separat pe surse de finantare ?", "Intrebare");
    if (!prompts.sections) return;
    const auto chosen = prompts.sections();
    if (!chosen) return;
    PayRegisters(SectionsOfRun(dm_, *chosen), companyLines);
}

void PayRun::PayRegisters(const std::vector<RunSection>& sections, bool companyLines)
{
    const WorkingParameters params = ReadWorkingParameters(dm_);
    const StatementForm form = StatementFormFor(dm_.Corvela, params.tipsalarizare);
    const rr::statements::CompanyLines lines =
        form == StatementForm::Protoierii ? rr::statements::CompanyLines{} : rr::statements::CompanyLinesOf(dm_);
    // The deaneries' signers, read afresh for every run.
    const std::string popa1 = AppIniValue(dm_, "popa1"), popa2 = AppIniValue(dm_, "popa2"),
                      popa3 = AppIniValue(dm_, "popa3");
    const std::string month = monthName(dm_), year = std::to_string(dm_.anulCurent);
    const std::string parent = rr::statements::ParentLeaveCaption(dm_.lunaCurenta, dm_.anulCurent);

    std::vector<long long> printed;
    for (const RunSection& s : sections) {
        printed.push_back(s.id);
        if (dm_.settings.Atentionare)
            if (auto warning = EmptyTimesheetWarning(dm_, s.id)) rr::dialogs().information(*warning);

        BoundQuery q(extra_, extra_.qCalcul, dm_);
        q->paramByName("idsectie") = Value(s.id);
        q->paramByName("ordonare") = Value(dm_.settings.sortareliste);
        covered(underOverlay, [&] { q->open(); });

        auto companyHeader = [&](Report& r) {
            setLabel(r, "t1", lines.address);
            setLabel(r, "t2", lines.registration);
            setLabel(r, "t3", lines.inspectorate);
            for (const char* t : {"t1", "t2", "t3"}) setVisible(r, t, companyLines);
        };
        switch (form) {
        case StatementForm::UnivA3: {
            rr::statements::TqrStatLichidareUnivA3 r(dm_, &*q);
            companyHeader(r);
            r.ShowDetails = dm_.settings.DetaliiStat;
            setVisible(r, "Datal", dm_.settings.DataPeListe);
            setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
            setLabel(r, "QRLabel49", "Total " + s.denumire);
            r.parinteA = r.parinteB = 0;
            show(r);
            break;
        }
        case StatementForm::Protoierii: {
            rr::statements::TqrStatLichidareProtoierii r(dm_, &*q);
            setVisible(r, "Datal", dm_.settings.DataPeListe);
            setLabel(r, "numefirma", CompanyRowText(dm_, "numefirma"));
            setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
            setLabel(r, "program", rr::preview::EditLine(dm_));
            setLabel(r, "QRLabel92", popa1);
            setLabel(r, "QRLabel93", popa2);
            setLabel(r, "QRLabel99", popa3);
            show(r);
            break;
        }
        case StatementForm::Standard: {
            rr::statements::TqrStatLichidare r(dm_, &*q);
            companyHeader(r);
            r.ShowDetails = dm_.settings.DetaliiStat;
            r.DifferenceMode = false;
            setVisible(r, "Datal", dm_.settings.DataPeListe);
            setLabel(r, "QRLabel2", month);
            setLabel(r, "QRLabel203", "- " + year);
            setLabel(r, "QRLabel49", "Total " + s.denumire);
            setLabel(r, "QRLabel157", s.denumire + " - " + month + " " + year);
            setLabel(r, "QRLabel163", rr::preview::EditLine(dm_));
            setLabel(r, "parinte1", parent);
            setLabel(r, "parinte2", parent);
            r.parinteA = r.parinteB = 0;
            show(r);
            break;
        }
        }
    }

    // The grand total of the sections printed, after two or more and never for the client
    // variant.
    if (printed.size() < 2 || dm_.Corvela) return;
    Query& total = dm_.qManevra;
    ClosedAfter closed{total};
    total.close();
    total.setSql(rr::statements::TqrStatLichidareTotal::sql(dm_.prefixSchema));
    total.paramByName("luna") = Value(dm_.lunaCurenta);
    total.paramByName("anul") = Value(dm_.anulCurent);
    total.paramByName("sectii") = Value(IdArray(printed));
    covered(underWaitWindow, [&] { total.open(); });
    rr::statements::TqrStatLichidareTotal r(dm_, &total);
    show(r);
}

// ---- "Centralizator state"

void PayRun::CentralizatorState()
{
    const WorkingParameters params = ReadWorkingParameters(dm_);
    if (params.tipsalarizare == 8) {
        summaryOfDeaneries();
        return;
    }
    if (!prompts.summaryKind) return;
    const std::optional<int> kind = prompts.summaryKind(false);
    if (!kind) return;
    // The insured-leave summary is served by the deduction list; nothing is printed here.
    if (*kind < 0 || *kind > 3) return;

    std::vector<long long> chosen;
    if (*kind == 1 && prompts.sections) {
        // A cancelled chooser, or no section ticked, gives the whole company.
        if (auto ids = prompts.sections())
            for (const RunSection& s : SectionsOfRun(dm_, *ids)) chosen.push_back(s.id);
    }
    const bool workPoints = *kind == 3;
    BoundQuery q(extra_, extra_.qCentralizator, dm_);
    if (workPoints) {
        q->setSql(rr::statements::TqrCentralizatorLichidare::sqlWorkPoints(dm_.prefixSchema));
        q->paramByName("luna") = Value(dm_.lunaCurenta);
        q->paramByName("anul") = Value(dm_.anulCurent);
    } else if (!chosen.empty()) {
        q->setSql(rr::statements::TqrCentralizatorLichidare::sqlSections(dm_.prefixSchema));
        q->paramByName("luna") = Value(dm_.lunaCurenta);
        q->paramByName("anul") = Value(dm_.anulCurent);
        q->paramByName("functie") = Value(false);
        q->paramByName("sectii") = Value(IdArray(chosen));
    } else {
        q->paramByName("functie") = Value(*kind == 2);
    }
    covered(underWaitWindow, [&] { q->open(); });

    const std::string period = rr::preview::PeriodText(dm_);
    switch (SummaryFormFor(dm_.Corvela, params, dm_.lunaCurenta, dm_.anulCurent, workPoints)) {
    case SummaryForm::UnivA3: {
        rr::statements::TqrCentralizatorLichidareUnivA3 r(dm_, &*q);
        setLabel(r, "QRLabel2", period);
        setVisible(r, "Datal", dm_.settings.DataPeListe);
        show(r);
        return;
    }
    case SummaryForm::Mai: {
        if (auto other = SecondCompanySchema(dm_.db, params.schemacealalta)) {
            Query& second = dm_.qManevra;
            ClosedAfter closed{second};
            second.close();
            second.setSql(rr::statements::TqrCentralizatorMai::sqlOther(*other));
            second.paramByName("luna") = Value(dm_.lunaCurenta);
            second.paramByName("anul") = Value(dm_.anulCurent);
            covered(underWaitWindow, [&] { second.open(); });
            rr::statements::TqrCentralizatorMai r(dm_, &*q);
            r.OtherRows = &second;
            r.totaluri.fill(0);
            setLabel(r, "QRLabel119", period);
            show(r);
            return;
        }
        // Only a company of the company list is summed with this one.
        rr::dialogs().warning("Schema \"" + params.schemacealalta + "\" nu este schema unei firme.");
        [[fallthrough]];
    }
    case SummaryForm::Standard: {
        rr::statements::TqrCentralizatorLichidare r(dm_, &*q);
        setLabel(r, "QRLabel2", period);
        setVisible(r, "Datal", dm_.settings.DataPeListe);
        show(r);
        return;
    }
    }
}

void PayRun::summaryOfDeaneries()
{
    if (!prompts.staffType) return;
    const std::optional<int> staff = prompts.staffType();
    if (!staff || *staff < 0 || *staff > 2) return;
    BoundQuery q(extra_, extra_.qCentralizator, dm_);
    q->setSql(rr::statements::TqrCentralizatorProtoierii::sql(dm_.prefixSchema));
    q->paramByName("luna") = Value(dm_.lunaCurenta);
    q->paramByName("anul") = Value(dm_.anulCurent);
    q->paramByName("tip") = Value(*staff);
    covered(underWaitWindow, [&] { q->open(); });
    rr::statements::TqrCentralizatorProtoierii r(dm_, &*q);
    setLabel(r, "numefirma", CompanyRowText(dm_, "numefirma"));
    setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
    setLabel(r, "popa1", AppIniValue(dm_, "popa1"));
    setLabel(r, "popa2", AppIniValue(dm_, "popa2"));
    setVisible(r, "Datal", dm_.settings.DataPeListe);
    setLabel(r, "program", rr::preview::EditLine(dm_));
    static const char* const kinds[] = {"TOTAL", "CLER", "NECLER"};
    setLabel(r, "QRLabel12", kinds[*staff]);
    show(r);
}

// ---- "Fluturasi lichidare"

void PayRun::FluturasiLichidare()
{
    if (!prompts.sections) return;
    const WorkingParameters params = ReadWorkingParameters(dm_);
    const auto chosen = prompts.sections();
    if (!chosen) return;
    const std::vector<RunSection> sections = SectionsOfRun(dm_, *chosen);
    if (params.tipsalarizare == 3) {
        payslipsOfSectors3(sections);
        return;
    }
    if (ReportsTranslated(dm_)) dm_.comutatorLimba = true;
    if (sections.size() == 1) {
        payslipsOfSection(sections.front());
        return;
    }
    for (const RunSection& s : sections) {
        BoundQuery q(extra_, extra_.qCalcul, dm_);
        q->paramByName("idsectie") = Value(s.id);
        q->paramByName("ordonare") = Value(dm_.settings.sortareliste);
        covered(underOverlay, [&] { q->open(); });
        previewPayslips(*q);
    }
}

void PayRun::payslipsOfSectors3(const std::vector<RunSection>& sections)
{
    for (const RunSection& s : sections) {
        Query& q = dm_.qManevra;
        ClosedAfter closed{q};
        q.close();
        q.setSql(dm_.Dunmere ? rr::statements::TqrFlutDunmere::sql(dm_.prefixSchema)
                             : rr::statements::TqrFlutOstrevan::sql(dm_.prefixSchema));
        q.paramByName("idsectie") = Value(s.id);
        q.paramByName("luna") = Value(dm_.lunaCurenta);
        q.paramByName("anul") = Value(dm_.anulCurent);
        q.paramByName("ordonare") = Value(dm_.settings.sortareliste);
        covered(underOverlay, [&] { q.open(); });
        if (dm_.Dunmere) {
            rr::statements::TqrFlutDunmere r(dm_, &q);
            show(r);
        } else {
            rr::statements::TqrFlutOstrevan r(dm_, &q);
            show(r);
        }
    }
}

void PayRun::payslipsOfSection(const RunSection& section)
{
    SectionFilter filter(dm_);
    filter.set(section.id);
    if (!prompts.persons) return;
    const auto persons = prompts.persons();
    if (!persons) return;

    {
        BoundQuery q(extra_, extra_.qCalcul, dm_);
        // No person ticked: every person of the section.
        if (persons->empty()) {
            q->setSql(rr::statements::TqrFluturasLichidare::sql(dm_.prefixSchema));
            q->paramByName("ordonare") = Value(0);
        } else {
            q->setSql(rr::statements::TqrFluturasLichidare::sqlPersons(dm_.prefixSchema));
            q->paramByName("persoane") = Value(IdArray(*persons));
        }
        q->paramByName("idsectie") = Value(section.id);
        q->paramByName("luna") = Value(dm_.lunaCurenta);
        q->paramByName("anul") = Value(dm_.anulCurent);
        covered(underOverlay, [&] { q->open(); });
        previewPayslips(*q);
    }
    // The same payslips on pre-printed forms, when the workstation prints on them.
    if (!dm_.Corvela && fluturas_ && dm_.settings.FluturasImprimat) {
        PayslipForms forms(dm_, *fluturas_);
        forms.Print({section.id}, *persons);
    }
}

void PayRun::previewPayslips(rr::data::Dataset& rows)
{
    const WorkingParameters params = ReadWorkingParameters(dm_);
    switch (PayslipFormFor(dm_.Corvela, dm_.Dunmere, params, dm_.lunaCurenta, dm_.anulCurent)) {
    case PayslipForm::Univ: {
        rr::statements::TqrFluturasLichidateUniv r(dm_, &rows);
        setLabel(r, "QRLabel3", rr::preview::PeriodText(dm_));
        show(r);
        return;
    }
    case PayslipForm::Mai: {
        rr::statements::TqrFlutMai r(dm_, &rows);
        setLabel(r, "QRLabel3", rr::preview::PeriodText(dm_));
        show(r);
        return;
    }
    case PayslipForm::Standard:
    case PayslipForm::Ostrevan:
    case PayslipForm::Dunmere: {
        rr::statements::TqrFluturasLichidare r(dm_, &rows);
        r.ShowDetails = dm_.settings.DetaliiFluturas;
        setLabel(r, "QRLabel3", monthName(dm_));
        setLabel(r, "QRLabel34", " - " + std::to_string(dm_.anulCurent));
        setLabel(r, "parinte", rr::statements::ParentLeaveCaption(dm_.lunaCurenta, dm_.anulCurent));
        show(r);
        return;
    }
    }
}

// ---- The statement of May 2011

void PayRun::StatLunaMai()
{
    if (!prompts.sections) return;
    const auto chosen = prompts.sections();
    if (!chosen) return;
    const std::string month = monthName(dm_), year = std::to_string(dm_.anulCurent);
    for (const RunSection& s : SectionsOfRun(dm_, *chosen)) {
        BoundQuery q(extra_, extra_.qCalcul, dm_);
        q->paramByName("idsectie") = Value(s.id);
        q->paramByName("ordonare") = Value(dm_.settings.sortareliste);
        covered(underOverlay, [&] { q->open(); });
        rr::statements::TqStatMai r(dm_, &*q);
        r.totaluri.fill(0);
        r.ShowDetails = dm_.settings.DetaliiStat;
        setVisible(r, "Datal", dm_.settings.DataPeListe);
        setLabel(r, "QRLabel2", rr::preview::PeriodText(dm_));
        setLabel(r, "QRLabel49", "Total " + s.denumire);
        setLabel(r, "QRLabel157", s.denumire + " - " + month + " " + year);
        setLabel(r, "QRLabel163", rr::preview::EditLine(dm_));
        show(r);
    }
}

} // namespace rr::payroll
