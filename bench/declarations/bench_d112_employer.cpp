// The whole generation of the monthly declaration over 10,000 employees, 500 of them with a
// second contract, 300 persons paid outside the payroll, 20 work points and 50 deceased persons
// with the month's death aid: every stage up to the saved, rebuilt file, which xmllint then
// checks against the tests' schema. Prints each stage's time. Target: the whole run under 30 s,
// and the employer's stages (the obligations and the employer's sections) under 1 % of it.
// Needs the test server (RIRADUR_TEST_PGPORT).

#include "declarations/d112/Declaration112Run.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "support/CompanyFixture.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "BenchClock.h"
#include "DeclaringCompany.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;
namespace fs = std::filesystem;

namespace {

struct TimedHost : RunHost {
    std::string folder;
    std::vector<std::pair<std::string, Clock::time_point>> marks;
    void progress(const std::string& stage) override { marks.emplace_back(stage, Clock::now()); }
    std::optional<int> choose(const std::vector<std::string>&) override { return 0; }
    std::optional<std::string> chooseFolder(const std::string&) override
    {
        marks.emplace_back("Salvare", Clock::now());
        return folder;
    }
};

} // namespace

int main()
{
    rr::test::OpenCompany co("benchd112emp");
    rr::data::Tdm& dm = co.dm();
    const int m = dm.lunaCurenta, y = dm.anulCurent;
    const std::string month = std::to_string(m), year = std::to_string(y);
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000, .bonusesEach = 0, .deductionsEach = 0});
    rr::bench::MakeDeclaringCompany(co, RIRADUR_SOURCE_DIR_BENCH);
    co.exec("insert into :schema.punctelucru (id, denumire, codfiscal) select g, 'PUNCT ' || g, case when g = 1 then '"
            "1234567' else (100000 + g)::text end from generate_series(1, 20) g on conflict do nothing;"
            "update :schema.sectii set id_punctlucru = 1 + id % 20;"
            // 500 second contracts of persons already paid
            "insert into :schema.personal (nume, prenume, marca, idsectie, cnp, idcompartiment, idformatie, arefunctiedebaza, "
            "dataangajarii, orepezi, idcasaasigurari) select p.nume, p.prenume, 'B' || p.id, p.idsectie, p.cnp, -1, -1, false, "
            "'2019-05-05', 4, 9901 from :schema.personal p order by p.id limit 500;"
            "insert into :schema.salarizare (idpers, luna, anul, tarifar, orelucrate) select id, " + month + ", " + year +
            ", 2000, 84 from :schema.personal where marca like 'B%';"
            // 300 persons outside the payroll
            "insert into :schema.dda (tip, nume, prenume, cnp, idcasaasigurari, platestesomaj, platestepensie, platestesanatate, "
            "plafon_pensie, suma_plafon_pensie, deducere, procentimpozit, tip_plata, idsectie) select case when g % 2 = 0 then 14 "
            "else 2 end, 'BENEF' || g, 'X', (2700000000000 + g)::text, 9901, false, true, true, 0, 0, 0, 10, 1, 0 "
            "from generate_series(1, 300) g;"
            "insert into :schema.sdda (idpers, luna, anul, zile, venit, suma_card) select id, " + month + ", " + year +
            ", 3, 1500, 0 from :schema.dda;"
            // 50 deceased persons
            "insert into :schema.decedati (luna, anul, cnp, nume, certificat, data_deces, cnp_beneficiar, beneficiar, cuantum) "
            "select " + month + ", " + year + ", (1500101000000 + g)::text, 'DECEDAT ' || g, 'DX ' || g, make_date(" + year + ", " +
            month + ", 1), (2800101000000 + g)::text, 'BENEFICIAR ' || g, 1000 from generate_series(1, 50) g;");
    co.exec("update :schema.a12 set ajutordeces = 1000 where ln = " + month + " and an = " + year + ";");
    dm.db.exec("analyze");
    std::printf("a company of 10,000 employees, 500 second contracts, 300 outside persons, 20 work points and 50 deceased "
                "persons made in %.0f ms\n",
                ms(t0, Clock::now()));
    std::fflush(stdout);

    rr::ScriptedDialogs quiet;
    rr::DialogServiceGuard guard(&quiet);
    TimedHost host;
    host.folder = (fs::path(dm.installationFolder) / "iesire").string();
    Declaration112Run run(dm, co.modules().extra_dm(), host);
    RunOptions options;
    options.outputFolder = host.folder;
    const auto r0 = Clock::now();
    const RunResult result = run.run(options);
    const auto r1 = Clock::now();
    if (result.outcome != RunResult::Outcome::Saved) {
        std::printf("the run did not save: %s\n", result.message.c_str());
        for (const std::string& t : quiet.texts()) std::printf("  told: %s\n", t.c_str());
        return 2;
    }
    host.marks.emplace_back("", r1);
    double employer = 0;
    for (std::size_t i = 0; i + 1 < host.marks.size(); ++i) {
        const double t = ms(host.marks[i].second, host.marks[i + 1].second);
        if (host.marks[i].first == "Contributiile angajatorului si obligatiile" || host.marks[i].first == "Sectiunile angajatorului")
            employer += t;
        std::printf("  %-45s %9.1f ms\n", host.marks[i].first.c_str(), t);
    }
    const double total = ms(r0, r1);
    // the saved file against the tests' schema, with the template's namespace
    std::ifstream in(result.file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    const std::string nsKey = "xmlns=\"";
    const std::size_t at = file.find(nsKey);
    const std::string ns = file.substr(at + nsKey.size(), file.find('"', at + nsKey.size()) - at - nsKey.size());
    std::ifstream xsdIn(std::string(RIRADUR_SOURCE_DIR_BENCH) + "/tests/declarations/d112/d112.xsd", std::ios::binary);
    std::ostringstream xsdText;
    xsdText << xsdIn.rdbuf();
    std::string xsd = xsdText.str();
    for (std::size_t p; (p = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(p, 11, ns);
    const std::string xsdPath = (fs::path(dm.installationFolder) / "d112.xsd").string();
    std::ofstream(xsdPath, std::ios::binary) << xsd;
    const auto l0 = Clock::now();
    const std::string command = "xmllint --noout --schema '" + xsdPath + "' '" + result.file + "' 2>&1";
    std::string said;
    bool valid = false;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe))
            if (said.size() < 2000) said += buffer;
        valid = ::pclose(pipe) == 0;
    }
    if (!valid) std::printf("xmllint: %s\n", said.c_str());
    const auto l1 = Clock::now();
    int persons = 0, a = 0, f2 = 0, g = 0;
    for (std::size_t p = 0; (p = file.find("<asigurat ", p)) != std::string::npos; ++p) ++persons;
    for (std::size_t p = 0; (p = file.find("<angajatorA ", p)) != std::string::npos; ++p) ++a;
    for (std::size_t p = 0; (p = file.find("<angajatorF2 ", p)) != std::string::npos; ++p) ++f2;
    for (std::size_t p = 0; (p = file.find("<angajatorG ", p)) != std::string::npos; ++p) ++g;
    std::printf("persons: %d, A: %d, F2: %d, G: %d; the file %s the schema (xmllint %.0f ms)\n", persons, a, f2, g,
                valid ? "passes" : "FAILS", ms(l0, l1));
    std::printf("the whole run: %.0f ms (target under 30000); the employer's stages: %.1f ms, %.3f %% (target under 1 %%)\n", total,
                employer, 100.0 * employer / total);
    return valid && persons > 10000 && f2 == 19 && g == 50 && total < 30000 && employer < total / 100 ? 0 : 2;
}
