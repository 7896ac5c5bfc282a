#include "personnel/Declarations.h"
#include "ground/StreetNames.h"

#include "controls/Rtf.h"
#include "data/Connection.h"
#include "personnel/EmployeeFile.h"

namespace rr::personnel::declarations {

using rr::controls::rtf::Escape;
using rr::controls::rtf::Placeholder;

std::vector<documents::Row> PeopleOfTheMonth(rr::data::Connection& db, const std::string& prefixSchema, int luna, int anul)
{
    const std::string p = documents::QualifiedTable(db, prefixSchema, "personal");
    const std::string s = documents::QualifiedTable(db, prefixSchema, "salarizare");
    rr::data::Result r = db.execParams("select p.* from " + p + " as p, " + s +
                                           " as s where s.idpers = p.id and s.luna = $1::integer and s.anul = $2::integer "
                                           "and s.exceptie_4 = 5 order by p.nume, p.prenume, p.id",
                                       {std::to_string(luna), std::to_string(anul)});
    std::vector<documents::Row> out;
    for (int i = 0; i < r.rows(); ++i) {
        std::map<std::string, std::string> values;
        for (int c = 0; c < r.columns(); ++c) values[r.columnName(c)] = r.value(i, c).value_or("");
        out.emplace_back(std::move(values));
    }
    return out;
}

std::string DeclarationAddress(const documents::Row& person, const std::optional<std::string>& locality)
{
    std::string a = locality ? *locality + ", " : std::string();
    a += rr::StreetWithPrefix("str. ", person["strada"]);
    if (!person["nr"].empty()) a += " nr. " + person["nr"];
    if (!person["bloc"].empty()) a += " bl. " + person["bloc"];
    if (!person["ap"].empty()) a += " ap. " + person["ap"];
    return a;
}

documents::DocumentFill DeclarationFill(const documents::Row& person, const std::string& address, int luna, int anul,
                                        const std::string& today)
{
    documents::DocumentFill fill;
    fill.templateName = kTemplate;
    auto first = [](const char* name, const std::string& value) { return Placeholder{name, Escape(value), false}; };
    auto& p = fill.placeholders;
    p.push_back(first("[V1]", person["nume"] + " " + person["prenume"]));
    p.push_back(first("[V2]", address));
    p.push_back(first("[V3]", person["seriabi"]));
    p.push_back(first("[V4]", person["numarulbi"]));
    p.push_back(first("[V5]", person["cnp"]));
    p.push_back(first("[V6]", (luna >= 1 && luna <= 12 ? FileMonthNames()[luna] : std::string()) + " " + std::to_string(anul)));
    p.push_back(first("[V7]", today));
    return fill;
}

} // namespace rr::personnel::declarations
