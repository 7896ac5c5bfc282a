#include "attendance/AttendanceSheetTools.h"

#include "attendance/TfJustificare.h"
#include "attendance/TfSarbatori.h"
#include "attendance/TqrAnomaliiConcedii.h"
#include "attendance/TqrCondica.h"
#include "attendance/TqrFisaPrezenta.h"
#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

namespace rr::attendance {

using rr::data::Dataset;
using rr::data::Tdm;
using rr::data::Value;

namespace {

constexpr const char* kNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

bool refused(Tdm& dm)
{
    if (dm.guest && !dm.administrare) {
        rr::dialogs().information(kNoRights);
        return true;
    }
    return false;
}

void show(rr::preview::Report& report)
{
    if (auto& hook = attendanceToolsHooks().preview) hook(report);
    else rr::preview::PreviewReport(report);
}

// Runs a command; a failure stops it with the error's own message.
template <class F>
void guarded(F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

// A query of the report module with its ":order" placeholder replaced for one opening; the
// designed text comes back when it closes.
class OrderedQuery {
public:
    OrderedQuery(rr::data::Query& q, const std::string& order) : q_(q), kept_(q.sql())
    {
        q_.close();
        q_.setSql(rr::ReplaceText(kept_, ":order", order));
    }
    ~OrderedQuery()
    {
        q_.close();
        q_.setSql(kept_);
    }
    rr::data::Query& operator*() { return q_; }

private:
    rr::data::Query& q_;
    std::string kept_;
};

void clearPersonFilter(Tdm& dm)
{
    dm.tPersonal.setFilter({});
    dm.tPersonal.setFiltered(false);
}

} // namespace

AttendanceToolsHooks& attendanceToolsHooks()
{
    static AttendanceToolsHooks hooks;
    return hooks;
}

void ShowAttendanceAnomalies(Tdm& dm, QWidget*, const std::function<void()>& furtherChecks)
{
    guarded([&] {
        ApplyAnomalyFilter(dm);
        if (dm.Corvela && furtherChecks) furtherChecks();
    });
}

void ShowAllAttendanceRows(Tdm& dm, QWidget*)
{
    guarded([&] { ApplyAllRowsFilter(dm); });
}

void PrintFilledAttendanceSheet(Tdm& dm, QWidget*)
{
    guarded([&] {
        if (!dm.extra_dm) return;
        const SheetUnit unit = CurrentSheetUnit(dm);
        OrderedQuery q(dm.extra_dm->qPrezenta, dm.Corvela ? "functia,nume,prenume" : "nume,prenume");
        (*q).paramByName("id_sectie") = Value(unit.id);
        (*q).open();
        TqrFisaPrezenta report(&*q, false, dm.Corvela);
        report.fillFrom(dm, unit.name);
        report.overtimeExpression = "suplim1+oresd+suplim2";
        show(report);
        clearPersonFilter(dm);
    });
}

void PrintBlankAttendanceSheet(Tdm& dm, QWidget*)
{
    guarded([&] {
        const SheetUnit unit = CurrentSheetUnit(dm);
        const long long section = dm.tSectii.active() && !dm.tSectii.isEmpty() ? dm.tSectii.field("id").asLargeInt() : 0;
        Dataset& q = dm.qManevra;
        q.close();
        dm.qManevra.setSql("select id, marca, nume, prenume, functia from " + dm.prefixSchema +
                           "personal where idsectie = :idsectie order by nume, prenume");
        dm.qManevra.paramByName("idsectie") = Value(section);
        q.open();
        TqrFisaPrezenta report(&q, true, false);
        report.fillFrom(dm, unit.name);
        report.overtimeExpression.clear();
        show(report);
        q.close();
    });
}

void PrintLeaveAnomalies(Tdm& dm, QWidget*)
{
    guarded([&] {
        const SheetUnit unit = CurrentSheetUnit(dm);
        auto& q = dm.qManevra;
        q.close();
        q.setSql(TqrAnomaliiConcedii::sql(dm.prefixSchema));
        q.paramByName("id") = Value(unit.id);
        q.paramByName("luna") = Value(dm.lunaCurenta);
        q.paramByName("anul") = Value(dm.anulCurent);
        q.open();
        TqrAnomaliiConcedii report(&q);
        report.fillFrom(dm, unit.name);
        show(report);
        q.close();
    });
}

void PrintAttendanceBook(Tdm& dm, QWidget*)
{
    // One listing at a time.
    static bool running = false;
    if (running) return;
    running = true;
    guarded([&] {
        if (!dm.extra_dm) return;
        const long long section = dm.tSectii.active() && !dm.tSectii.isEmpty() ? dm.tSectii.field("id").asLargeInt() : 0;
        const std::string name = dm.tSectii.active() && !dm.tSectii.isEmpty() ? dm.tSectii.field("denumire").asString() : "";
        OrderedQuery q(dm.extra_dm->qCondica, "nume,prenume");
        (*q).paramByName("id_sectie") = Value(section);
        (*q).open();
        TqrCondica report(&*q);
        report.fillFrom(dm, name);
        report.overtimeExpression = "suplim1+oresd+suplim2";
        show(report);
        clearPersonFilter(dm);
    });
    running = false;
}

void FillByIntervals(Tdm& dm, QWidget*, const std::function<std::optional<IntervalFill>()>& pick)
{
    if (refused(dm) || !dm.extra_dm || !pick) return;
    Dataset& p = dm.extra_dm->tPrezenta;
    const int kept = p.recNo();
    std::optional<IntervalFill> choice;
    guarded([&] { choice = pick(); });
    if (!choice) {
        if (kept > 0 && kept <= p.recordCount()) p.setRecNo(kept);
        return;
    }
    guarded([&] {
        try {
            FillIntervals(dm, *choice);
        } catch (...) {
            if (p.active()) p.refresh();
            if (kept > 0 && kept <= p.recordCount()) p.setRecNo(kept);
            throw;
        }
    });
}

bool ShowDayDetail(Tdm& dm, QWidget* parent, int day, bool recalcTotals, const std::function<void()>& beforeRowPost,
                   const std::function<void()>& afterRowPost)
{
    if (!dm.extra_dm || day < 1 || day > 31) return false;
    Dataset& p = dm.extra_dm->tPrezenta;
    if (!p.active() || p.isEmpty()) return false;
    if (refused(dm)) return false;
    bool accepted = false;
    guarded([&] {
        const long long idpers = p.field("idpers").asLargeInt();
        if (!dm.tPersonal.active()) dm.tPersonal.open();
        if (!dm.tPersonal.locate("id", {Value(idpers)})) return;
        Dataset& j = dm.tJustificari;
        if (!j.active()) j.open();
        if (j.locate("idpers;ziua", {Value(idpers), Value(day)})) {
            j.edit();
        } else {
            j.append();
            j.field("idpers") = idpers;
            j.field("ziua") = day;
            for (const char* c : {"lucr", "suplim1", "suplim2", "nem", "noapte", "ivr", "stp", "i1", "s1", "i2", "s2", "i3",
                                  "s3", "intarzieri"})
                j.field(c) = 0;
        }
        TfJustificare f(dm, parent);
        f.titlu = QString::fromStdString(dm.tPersonal.field("nume").asString() + " " + dm.tPersonal.field("prenume").asString());
        f.zi = day;
        if (f.exec() != QDialog::Accepted) {
            j.cancel();
            return;
        }
        try {
            // The day's detail and the row's totals are stored together.
            rr::data::Transaction tx(dm.db);
            j.post();
            if (recalcTotals) {
                ApplyDayDetailTotals(dm, p, idpers, day);
                if (beforeRowPost) beforeRowPost();
                p.post();
                if (afterRowPost) afterRowPost();
            }
            tx.commit();
        } catch (...) {
            if (afterRowPost) afterRowPost();
            for (Dataset* ds : {&j, &p}) {
                try {
                    if (ds->isEditing()) ds->cancel();
                    if (ds->active()) ds->refresh();
                } catch (const std::exception&) {
                }
            }
            throw;
        }
        accepted = true;
    });
    return accepted;
}

void ShowHolidayCalendar(Tdm& dm, QWidget* parent)
{
    TfSarbatori f(dm, parent);
    rr::ShowFormModal(f);
}

} // namespace rr::attendance
