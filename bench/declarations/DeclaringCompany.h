#pragma once
// What the benchmarks of the monthly declaration add to the company of the shared fixture so
// that our own run saves the month's declaration: a seat's health-insurance house of every
// employee (id 9901), the employer's identity (fiscal code 1234567), the month's declaration
// rows, parameters and obligations, and the shipped templates in the installation's data folder.

#include "declarations/d112/Declaration112Run.h"
#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/d112/Obligations.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace rr::bench {

// A run's state for the persons' stage alone, as the D112 benchmarks measure it: the period and
// the one before, 21 working days, a minimum wage of 2,300 lei, the companies' schemas and an
// empty declaration document for the persons to go into.
inline void StartPersonsStage(rr::declarations::d112::RunState& s, int month, int year, std::vector<std::string> schemaPrefixes)
{
    s.period = {month, year};
    s.previousPeriod = s.period.back(1);
    s.pay.zilelucratoare = 21;
    s.pay.salminim = 2300;
    s.schemaPrefixes = std::move(schemaPrefixes);
    s.document.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                        "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\"/>");
    s.root = s.document.root();
}

inline void MakeDeclaringCompany(rr::test::OpenCompany& co, const std::string& sourceDir)
{
    rr::data::Tdm& dm = co.dm();
    const int m = dm.lunaCurenta, y = dm.anulCurent;
    const std::string month = std::to_string(m), year = std::to_string(y);
    co.exec("update :schema.casesanatate set sediu = false;"
            "insert into :schema.casesanatate (id, denumire, abreviere, sediu) values (9901, 'CAS BENCH', 'CASB', true) on conflict do nothing;"
            "update :schema.personal set idcasaasigurari = 9901;");
    dm.db.execParams("update public.scheme_salarii set cui = '1234567', numefirma = 'BENCH', prefix = 1, sufix = 1, localitate = 'BUCURESTI', "
                     "strada = 'Lunga', nr = '5', judet = 'ILFOV' where id = $1",
                     {dm.idFirma});
    rr::declarations::d112::EnsureDeclarationMonthRows(dm, m, y);
    co.exec("insert into :schema.parametri (luna, anul) select " + month + ", " + year +
            " where not exists (select 1 from :schema.parametri where luna = " + month + " and anul = " + year + ");"
            "select :schema.parametri_implicite(" + month + ", " + year + ", '{}'::jsonb);"
            "update :schema.parametri set zilelucratoare = 21, caen = '6201' where luna = " + month + " and anul = " + year + ";");
    rr::declarations::d112::InitialiseObligations(dm.db, dm.prefixSchema, {m, y});
    const std::filesystem::path data = std::filesystem::path(dm.installationFolder) / "data";
    std::filesystem::create_directories(data);
    for (int v = 1; v <= 6; ++v) {
        const std::string name = "DecUnicaV" + std::to_string(v) + ".xml";
        std::filesystem::copy_file(std::filesystem::path(sourceDir) / "dist" / "data" / name, data / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }
}

} // namespace rr::bench
