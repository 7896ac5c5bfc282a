#pragma once
// The payslip data module: the queries whose fields a payslip layout printed on pre-printed
// forms may name: the company, the section and the pay calculation of the section.
// (The template printer that uses them joins this module with the template printing.)

#include "data/DataModule.h"

namespace rr::data {

class Tdm;

class TdmFluturas : public DataModule {
public:
    explicit TdmFluturas(Tdm& dm);

    ReadOnlyQuery& NumeFirma = readOnlyQuery("NumeFirma", "select * from public.scheme_salarii where id=:id", 0, true);
    ReadOnlyQuery& Sectii = readOnlyQuery("Sectii", "select * from :schema.sectii where id=:id", 0, true);
    ReadOnlyQuery& qCalcul = readOnlyQuery(
        "qCalcul", "select * from :schema.calcul_stat(:idsectie,:luna_curenta,:anul_curent,0,0) ", 0, true);

    // The text of qCalcul for one print: the pay calculation of a section with the three
    // columns the layouts print (all advances, all gift tickets, the period label), and the
    // text it gets back afterwards; prefix and month name from the open company.
    static std::string printText(const std::string& prefixSchema, const std::string& monthName, int year,
                                 const std::string& personCondition = {});
    static std::string restText(const std::string& prefixSchema);
};

} // namespace rr::data
