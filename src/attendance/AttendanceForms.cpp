#include "attendance/AttendanceForms.h"

#include "attendance/CorrelationCheck.h"
#include "attendance/NetToGross.h"
#include "attendance/PayCalculationTrial.h"
#include "attendance/TfAcord.h"
#include "attendance/TfEsalonareCo.h"
#include "attendance/TfPontajSalarizare.h"
#include "attendance/TicketCompensation.h"
#include "data/Tdm.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfAlteDrepturi.h"
#include "personnel/TfMeniuPersonal.h"
#include "personnel/TfOreSporuri.h"
#include "personnel/TfPrime.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"
#include "ui_TfPontajSalarizare.h"

#include <QLineEdit>

namespace rr::attendance {

AttendanceForms& attendanceForms()
{
    static AttendanceForms forms;
    return forms;
}

namespace {

rr::data::Tdm& dm() { return rr::program().dm(); }

// The check's inputs from the pay line the clerk sees (typed values included).
CorrelationInputs correlationInputs(rr::data::Tdm& d, TfPontajSalarizare& form)
{
    rr::data::Dataset& q = d.qSalarizare;
    CorrelationInputs in;
    for (int i = 0; i < q.fieldCount(); ++i) {
        auto f = q.field(i);
        if (!f.isNull()) in.fields[f.name()] = f.asString();
    }
    in.luna = d.lunaCurenta;
    in.anul = d.anulCurent;
    if (q.hasField("orepezi")) in.orepezi = q.field("orepezi").asDecimal();
    if (auto days = d.tParametrii.active() ? d.tParametrii.lookup("luna;anul", {d.lunaCurenta, d.anulCurent}, "zilelucratoare")
                                           : std::nullopt)
        in.zilelucratoare = rr::Decimal::parse(*days).value_or(rr::Decimal());
    if (form.ui()->DBEdit61->isVisible()) in.normaLunii = form.ui()->DBEdit61->text().toStdString();
    if (q.hasField("dataplecarii") && !q.field("dataplecarii").isNull())
        in.dataplecarii = q.field("dataplecarii").asString();
    if (q.hasField("idpers"))
        in.medicalDaysTotal = MedicalDaysOfMonth(d, q.field("idpers").asLargeInt(), d.lunaCurenta, d.anulCurent);
    return in;
}

// A check whose typed field is not a number says so; the caller keeps the focus there.
template <class Check>
std::optional<int> guarded(Check check)
{
    try {
        return check();
    } catch (const std::exception& e) {
        rr::dialogs().warning(e.what());
        return std::nullopt;
    }
}

// The ticket compensation of the current pay line of qSalarizare.
void recalcTickets(rr::data::Tdm& d)
{
    try {
        if (auto id = CurrentPayLineId(d, d.qSalarizare)) RecalcTicketCompensation(d, *id);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace

void WireTimesheet(TfPontajSalarizare& form, rr::data::Tdm& d, TfEsalonareCo* spread,
                   rr::personnel::TfOreSporuri* bonusHours)
{
    TfPontajSalarizare* f = &form;
    rr::data::Tdm* dmp = &d;
    TfPontajSalarizare::Hooks& h = f->hooks;
    h.correlationCheck = [f, dmp] { return guarded([&] { return Corelat(*dmp, correlationInputs(*dmp, *f)); }); };
    h.quickNormCheck = [f, dmp] { return guarded([&] { return QuickCorrelation(correlationInputs(*dmp, *f)); }); };
    h.netToGross = [f, dmp] {
        return RunNetToGross(*dmp, dmp->qSalarizare, f->ui()->Edit1->text().toStdString(), NetToGrossKind::NetTarget) !=
               NetToGrossStep::Refused;
    };
    h.netAddition = [f, dmp] {
        return RunNetToGross(*dmp, dmp->qSalarizare, f->ui()->Edit3->text().toStdString(), NetToGrossKind::NetAddition) !=
               NetToGrossStep::Refused;
    };
    h.ticketCompensation = [dmp] { recalcTickets(*dmp); };
    h.holidaySpread = spread ? std::function<void()>([spread] { ShowFormModal(*spread); }) : nullptr;
    h.bonusHours = bonusHours ? std::function<void()>([bonusHours] { ShowFormModal(*bonusHours); }) : nullptr;
    f->UpdateButtons();
}

void RegisterAttendanceForms()
{
    AttendanceForms& a = attendanceForms();
    RegisterForm(4286, "TfAcord", [&a](QWidget* main) { a.fAcord = new TfAcord(dm(), main); });
    RegisterForm(4285, "TfEsalonareCo", [&a](QWidget* main) { a.fEsalonareCo = new TfEsalonareCo(dm(), main); });
    RegisterForm(4290, "TfPontajSalarizare", [&a](QWidget* main) {
        auto* f = new TfPontajSalarizare(dm(), main);
        a.fPontajSalarizare = f;
        auto& p = rr::personnel::personnelForms();
        WireTimesheet(*f, dm(), a.fEsalonareCo, p.fOreSporuri);
        // The employee's windows reach the timesheet and the ticket compensation.
        if (p.fMeniuPersonal) {
            p.fMeniuPersonal->openers.pontaj = [f] {
                f->SetSinglePerson(true);
                f->ShowForPerson(dm().tPersonal.field("id").asLargeInt());
                f->SetSinglePerson(false);
            };
            p.fMeniuPersonal->UpdateItems();
        }
        if (p.fPrime) p.fPrime->recalcTicketCompensation = [] { recalcTickets(dm()); };
        if (p.fAlteDrepturi) p.fAlteDrepturi->recalcTicketCompensation = [] { recalcTickets(dm()); };
    });
}

} // namespace rr::attendance
