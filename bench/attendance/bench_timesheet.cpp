// The timesheet over a section of 500 people: for each person Enter on the list, hours typed
// with Enter (the correlation step), the achievement percent and the leave days left (their
// rules), the line confirmed (saved with its log row and the ticket compensation) and Down to
// the next person, in the window as the program wires it (the correlation check runs on every
// Enter); the time per person against a bare calcul_stat call for one person in the same run.
// Offscreen, against the test server (RIRADUR_TEST_PGPORT). Target: under 50 ms per person.

#include "attendance/AttendanceForms.h"
#include "attendance/TfEsalonareCo.h"
#include "attendance/TfPontajSalarizare.h"
#include "personnel/TfOreSporuri.h"
#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"
#include "ui_TfPontajSalarizare.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <string>

#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;

namespace {


void settle()
{
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

void key(int k, const QString& text = {})
{
    if (QWidget* w = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
    }
    settle();
}

void type(const QString& text)
{
    for (QChar c : text) key(Qt::Key_0 + (c.unicode() - '0'), QString(c));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    rr::test::OpenCompany co("benchtimesheet");
    auto& dm = co.dm();
    const int n = 500;
    const long long section = co.addSection("PRODUCTIE");
    const auto ids = co.addEmployees(section, n);
    co.exec("update :schema.personal set orepezi = 8, ordine = marca::int; update :schema.salarizare set tarifar = 4000; "
            "update :schema.parametri set zilelucratoare = 21, tipsalarizare = 0 where luna = " +
            std::to_string(dm.lunaCurenta) + " and anul = " + std::to_string(dm.anulCurent) + "; analyze;");
    dm.tParametrii.close();
    dm.tParametrii.open();
    dm.tSectii.refresh();
    dm.tSectii.locate("id", {section});
    auto& q = dm.qSalarizare;
    q.close();
    q.paramByName("idsectie") = section;
    q.open();

    // The bare calculation of one person, as the rules call it.
    const int calls = n < 50 ? n : 50;
    auto c0 = Clock::now();
    for (int i = 0; i < calls; ++i)
        dm.db.execParams("select * from " + dm.prefixSchema + "calcul_stat(-1, $1, $2, $3, 0, 1)",
                         {dm.lunaCurenta, dm.anulCurent, ids[std::size_t(i)]});
    auto c1 = Clock::now();

    // Reading the section's lines again (the confirmation does it once per person).
    auto r0 = Clock::now();
    for (int i = 0; i < 20; ++i) q.refresh();
    auto r1 = Clock::now();

    rr::attendance::TfPontajSalarizare w(dm);
    rr::attendance::TfEsalonareCo spread(dm);
    rr::personnel::TfOreSporuri bonusHours(dm);
    rr::attendance::WireTimesheet(w, dm, &spread, &bonusHours);
    dm.settings.Atentionare = true;
    auto* ui = w.ui();
    int panelsShown = 0;
    int confirmed = 0;
    Clock::time_point t0, t1;
    // The window shown modally, as the payroll menu shows it; the walk runs while it shows.
    QTimer::singleShot(0, &w, [&] {
        w.activateWindow();
        settle();
        t0 = Clock::now();
        for (int i = 0; i < n; ++i) {
            ui->dbg->setFocus();
            key(Qt::Key_Return);
            if (!w.EditMode()) break;
            ui->DBEdit_orelucrate->selectAll();
            type("160");
            key(Qt::Key_Return);   // the correlation check: 160 of 168 hours
            if (ui->Panel1->isVisible()) ++panelsShown;
            ui->DBEdit_zileco->setFocus();
            ui->DBEdit_zileco->selectAll();
            type("1");
            ui->DBEdit_procrealizari->setFocus();   // leaves the leave days (their rule)
            ui->DBEdit_procrealizari->selectAll();
            type("10");
            ui->DBEdit_diferente->setFocus();       // leaves the percent (its rule)
            ui->BitBtn1->click();
            if (!w.EditMode()) ++confirmed;
            ui->dbg->setFocus();
            key(Qt::Key_Down);
        }
        t1 = Clock::now();
        w.done(QDialog::Accepted);
    });
    w.exec();

    const long long stored = co.count("salarizare", "orelucrate = 160 and sumaacord > 0");
    std::printf("timesheet, section of %d people: %d confirmed, %lld lines stored with the hours and the achievement\n", n,
                confirmed, stored);
    std::printf("  the correlation panel shown for %d of them (160 of 168 hours)\n", panelsShown);
    std::printf("  per person in the window (Enter, typing, rules, confirm, Down): %.2f ms\n", ms(t0, t1) / n);
    std::printf("  bare calcul_stat for one person:                               %.2f ms\n", ms(c0, c1) / calls);
    std::printf("  reading the section's %d lines again (not done per confirmation): %.2f ms\n", n, ms(r0, r1) / 20);
    std::printf("  target: under 50 ms per person\n");
    return confirmed == n && stored == n && panelsShown == n ? 0 : 1;
}
