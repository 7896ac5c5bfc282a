#include "payroll/PayslipForms.h"

#include "data/Tdm.h"
#include "data/TdmFluturas.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"

#include <filesystem>
#include <stdexcept>

namespace rr::payroll {

namespace {

// The condition that keeps the chosen employees (ids are numbers, written as numbers).
std::string employeeCondition(const std::vector<long long>& employees)
{
    if (employees.empty()) return {};
    std::string list;
    for (long long id : employees) list += (list.empty() ? "" : ",") + std::to_string(id);
    return " where idpers in (" + list + ")";
}

// Closes the three queries and leaves the calculation's text with its parameters, whatever
// happened during the print.
struct QueriesClosed {
    rr::data::Tdm& dm;
    rr::data::TdmFluturas& m;
    ~QueriesClosed()
    {
        m.NumeFirma.close();
        m.Sectii.close();
        m.qCalcul.close();
        m.qCalcul.setSql(rr::data::TdmFluturas::restText(dm.prefixSchema));
        m.qCalcul.paramByName("luna_curenta") = rr::data::Value(dm.lunaCurenta);
        m.qCalcul.paramByName("anul_curent") = rr::data::Value(dm.anulCurent);
    }
};

} // namespace

PayslipForms::PayslipForms(rr::data::Tdm& dm, rr::data::TdmFluturas& module) : dm_(dm), module_(module)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    fluturas.XMLDataFile = (std::filesystem::path(folder) / "fluturas.xml").string();
    fluturas.DataModule = &module;
}

PayslipForms::Outcome PayslipForms::Print(const std::vector<long long>& sections, const std::vector<long long>& employees)
{
    if (!dm_.settings.FluturasImprimat) return Outcome::NotOnForms;
    if (!rr::dialogs().askYesNo("Listati in format autoimprimat. Imprimanat este pregatita?")) return Outcome::Declined;
    // the open company: the current row of the company list, or the id kept at its opening
    const long long company = dm_.tMonitor.active() && !dm_.tMonitor.isEmpty() ? dm_.tMonitor.field("id").asLargeInt()
                                                                             : std::stoll(dm_.idFirma);
    for (long long section : sections) PrintSection(company, section, employees);
    return Outcome::Printed;
}

int PayslipForms::PrintSection(long long companyId, long long sectionId, const std::vector<long long>& employees)
{
    QueriesClosed closing{dm_, module_};
    module_.NumeFirma.close();
    module_.NumeFirma.paramByName("id") = rr::data::Value(companyId);
    module_.NumeFirma.open();
    module_.Sectii.close();
    module_.Sectii.paramByName("id") = rr::data::Value(sectionId);
    module_.Sectii.open();
    auto& calcul = module_.qCalcul;
    calcul.close();
    calcul.setSql(rr::data::TdmFluturas::printText(dm_.prefixSchema, dm_.numeLuni.at(std::size_t(dm_.lunaCurenta)),
                                                   dm_.anulCurent, employeeCondition(employees)));
    calcul.paramByName("idsectie") = rr::data::Value(sectionId);
    calcul.paramByName("luna_curenta") = rr::data::Value(dm_.lunaCurenta);
    calcul.paramByName("anul_curent") = rr::data::Value(dm_.anulCurent);
    calcul.open();
    int pages = 0;
    for (calcul.first(); !calcul.eof(); calcul.next()) {
        try {
            if (fluturas.Print()) ++pages;
        } catch (const std::exception& e) {
            // this page is lost; the next employee's follows
            rr::dialogs().error(e.what());
        }
        if (afterPage) afterPage(pages);
    }
    return pages;
}

} // namespace rr::payroll
