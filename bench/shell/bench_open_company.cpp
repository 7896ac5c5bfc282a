// Opening a company whose schema is current, with 1,000 employees and 12 months of pay lines:
// the whole opening, and the share of the upgrade check and of binding each data module.
// Needs the test server (RIRADUR_TEST_PGPORT). Target: under 1 s.

#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "support/PreparedServer.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace rr::data;
namespace fs = std::filesystem;
#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;

int main()
{
    rr::test::PreparedDatabase database("benchopen");
    rr::test::InstallationFolder install("benchopen");
    const fs::path folder = install.path();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    {
        DataModules m(folder.string());
        // The program's own version: the shipped update.xml is never newer than it.
        m.dm().versiuneMajor = rr::kVersionMajor;
        m.dm().versiuneMinor = rr::kVersionMinor;
        m.dm().db.open(database.params());
        rr::shell::PrepareServer(m.dm());
        rr::shell::CompanyMonitor monitor(m, (folder / "app.ini").string(), (folder / "update.xml").string());
        monitor.show();
        dialogs.answer({true});
        monitor.add();
        monitor.open();
        // A year of history: written as the writers of history do, past the closed-month guard.
        m.dm().db.exec("begin; set local riradur.istoric = 'on';"
                       "insert into salarii0001.sectii (id, denumire, tip) values (1, 'Productie', 1);"
                       "insert into salarii0001.personal (id, nume, prenume, idsectie, marca) select i, 'Nume' || i, 'P', 1, i::text"
                       " from generate_series(1, 1000) i;"
                       "insert into salarii0001.salarizare (idpers, luna, anul) select i, l, 2020 + (l > 12)::int from"
                       " generate_series(1, 1000) i, generate_series(1, 12) l;"
                       "update public.scheme_salarii set luna = 12, anul = 2020;"
                       "insert into salarii0001.parametri (luna, anul) values (12, 2020) on conflict do nothing; commit; analyze;");

        // A fresh run of the program: the first opening of the company in this process.
        DataModules run(folder.string());
        run.dm().versiuneMajor = rr::kVersionMajor;
        run.dm().versiuneMinor = rr::kVersionMinor;
        run.dm().db.open(database.params());
        rr::shell::CompanyMonitor again(run, (folder / "app.ini").string(), (folder / "update.xml").string());
        again.show();
        Tdm& dm = run.dm();
        const int id = dm.tMonitor.field("id").asInteger();
        auto t0 = Clock::now();
        UpgradeCompanyDatabase(dm, id, (folder / "update.xml").string());
        auto t1 = Clock::now();
        dm.setCompanySchema("salarii0001");
        dm.setWorkingMonth(12, 2020);
        BindSchema(dm, true, dm.binding());
        dm.PrepareSalaryQuery();
        auto t2 = Clock::now();
        BindSchema(run.extra_dm(), true, dm.binding());
        auto t3 = Clock::now();
        BindSchema(run.dmFluturas(), true, dm.binding());
        auto t4 = Clock::now();
        dm.EnsureHeadOffice();
        dm.LoadCompanySettings();
        auto t5 = Clock::now();
        const double total = ms(t0, t5);
        std::printf("employees: 1000, pay lines: %d, tSalarizare rows: %d\n", 12000, dm.tSalarizare.recordCount());
        std::printf("open a company:      %8.1f ms (target < 1000)\n", total);
        std::printf("  upgrade check:     %8.1f ms (%4.1f %%)\n", ms(t0, t1), 100 * ms(t0, t1) / total);
        std::printf("  bind dm:           %8.1f ms (%4.1f %%)\n", ms(t1, t2), 100 * ms(t1, t2) / total);
        std::printf("  bind extra_dm:     %8.1f ms (%4.1f %%)\n", ms(t2, t3), 100 * ms(t2, t3) / total);
        std::printf("  bind dmFluturas:   %8.1f ms (%4.1f %%)\n", ms(t3, t4), 100 * ms(t3, t4) / total);
        std::printf("  company services:  %8.1f ms (%4.1f %%)\n", ms(t4, t5), 100 * ms(t4, t5) / total);
        m.dm().xmlSalarii.discardChanges();
        run.dm().xmlSalarii.discardChanges();
    }
    return 0;
}
