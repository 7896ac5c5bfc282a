#include "payroll/AdvanceRun.h"

#include "data/DataModule.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "payroll/PayRunRules.h"
#include "payroll/RunSupport.h"
#include "ground/Dialogs.h"
#include "statements/AdvanceForms.h"

namespace rr::payroll {

using rr::data::Query;
using rr::data::Value;
using rr::preview::Report;
using rr::statements::AdvancePayment;

namespace {

// Persons whose advance is 0 are listed too when the month's parameters say so.
long long advanceThreshold(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select coalesce(statavansinzero, false) from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 order by id limit 1",
                              {dm.lunaCurenta, dm.anulCurent});
    return r.rows() > 0 && rr::data::isBooleanTrueText(r.text(0, 0)) ? -1 : 0;
}

} // namespace

AdvanceRun::AdvanceRun(rr::data::Tdm& dm, rr::data::Textra_dm& extra) : dm_(dm), extra_(extra) {}

std::string AdvanceRun::monthCaption() const
{
    return dm_.numeLuni.at(std::size_t(dm_.lunaCurenta)) + " " + std::to_string(dm_.anulCurent);
}

void AdvanceRun::readSwitches()
{
    tariffShown = AppIniValue(dm_, "tarifar_pe_avans", "1") == "1";
    dateShown = dm_.settings.DataPeListe;
}

void AdvanceRun::printSection(Kind kind, long long sectionId, const std::string& denumire, int payment, bool warn)
{
    const auto pay = payment == 1 ? AdvancePayment::CashOnly : payment == 2 ? AdvancePayment::BankOnly : AdvancePayment::Any;
    BoundQuery q(extra_, extra_.qrAvans, dm_, rr::statements::TqrStatAvans::sql(dm_, pay, dm_.settings.sortareliste != 0));
    q->paramByName("idsectie") = Value(sectionId);
    q->paramByName("cat") = Value(advanceThreshold(dm_));
    q->open();
    if (kind == Kind::Sheet) {
        rr::statements::TqrStatAvans r(dm_, &*q);
        std::string caption = "Sectia  " + denumire;
        if (payment == 1) caption += " - casierie";
        if (payment == 2) caption += " - prin banca";
        r.label("QRLabel2").text = caption;
        r.label("QRLabel9").text = "pentru luna  " + monthCaption();
        r.label("numefirma").text = CompanyRowText(dm_, "numefirma");
        setVisible(r, "Datal", dateShown);
        for (const char* t : {"l_tarifar", "d_tarifar", "s_tarifar"}) setVisible(r, t, tariffShown);
        if (warn && !q->isEmpty()) {
            q->first();
            if (q->field("nr").asLargeInt() > 0) rr::dialogs().information("Atentie!!!Sume avans pe minus");
        }
        if (preview) preview(r);
    } else {
        rr::statements::TqrFluturasAvans r(dm_, &*q);
        r.label("QRLabel8").text = CompanyRowText(dm_, "numefirma") + " - " + denumire;
        r.label("QRLabel7").text = monthCaption();
        for (const char* t : {"l_tarifar", "d_tarifar"}) setVisible(r, t, tariffShown);
        if (preview) preview(r);
    }
}

void AdvanceRun::StatAvans()
{
    if (!prompts.sections || !prompts.payment) return;
    const auto chosen = prompts.sections();
    if (!chosen) return;
    const auto payment = prompts.payment();
    if (!payment) return;
    readSwitches();
    for (const RunSection& s : SectionsOfRun(dm_, *chosen)) printSection(Kind::Sheet, s.id, s.denumire, *payment, true);
}

void AdvanceRun::FluturasiAvans()
{
    if (!prompts.sections) return;
    const auto chosen = prompts.sections();
    if (!chosen) return;
    readSwitches();
    for (const RunSection& s : SectionsOfRun(dm_, *chosen)) printSection(Kind::Payslips, s.id, s.denumire, 0, false);
}

void AdvanceRun::SectionSheet(long long sectionId, const std::string& denumire)
{
    printSection(Kind::Sheet, sectionId, denumire, 0, false);
}

void AdvanceRun::SectionPayslips(long long sectionId, const std::string& denumire)
{
    printSection(Kind::Payslips, sectionId, denumire, 0, false);
}

void AdvanceRun::CentralizatorAvans()
{
    readSwitches();
    BoundQuery q(extra_, extra_.qrCentralizatorAvans, dm_, rr::statements::TqrCentralizatorAvans::sql(dm_));
    q->paramByName("ordonare") = Value(dm_.settings.sortaresectie == 0 ? 1 : 0);
    q->open();
    rr::statements::TqrCentralizatorAvans r(dm_, &*q);
    r.rowCounter = 0;
    r.label("QRLabel3").text = monthCaption();
    r.label("numefirma").text = CompanyRowText(dm_, "numefirma");
    setVisible(r, "Datal", dateShown);
    if (preview) preview(r);
}

void AdvanceRun::StatAvansOdihna()
{
    readSwitches();
    std::optional<long long> asked;
    if (prompts.holidayDay) asked = prompts.holidayDay();
    const bool withDay = asked.has_value();
    const long long day = asked.value_or(0);
    const bool onlyAdvances = AppIniValue(dm_, "avans_co_zero", "0") != "1";
    BoundQuery q(extra_, extra_.qrAvansCo, dm_,
                   rr::statements::TqrAvansCo::sql(dm_, withDay, onlyAdvances, dm_.settings.sortareliste != 0));
    if (withDay) q->paramByName("ziua") = Value(day);
    q->open();
    rr::statements::TqrAvansCo r(dm_, &*q);
    r.label("QRLabel222").text = withDay && day != 0 ? " Ziua:" + std::to_string(day) : std::string();
    r.label("QRLabel9").text = "pentru luna  " + monthCaption();
    r.label("numefirma").text = CompanyRowText(dm_, "numefirma");
    setVisible(r, "Datal", dateShown);
    if (preview) preview(r);
}

void AdvanceRun::StatAvansProiecte()
{
    if (!prompts.project) return;
    const auto project = prompts.project();
    if (!project) return;
    readSwitches();
    try {
        BoundQuery q(extra_, extra_.qrAvans, dm_, rr::statements::TqrStatAvans::projectSql(dm_));
        q->paramByName("idproiect") = Value(project->id);
        q->open();
        rr::statements::TqrStatAvans r(dm_, &*q);
        r.label("QRLabel2").text = "Proiect  " + project->denumire;
        r.label("QRLabel9").text = "pentru luna  " + monthCaption();
        r.label("numefirma").text = CompanyRowText(dm_, "numefirma");
        setVisible(r, "Datal", dateShown);
        for (const char* t : {"l_tarifar", "d_tarifar", "s_tarifar"}) setVisible(r, t, tariffShown);
        if (preview) preview(r);
    } catch (const std::exception&) {
        // A company without the stored function, or a failing preview: nothing is shown.
    }
}

} // namespace rr::payroll
