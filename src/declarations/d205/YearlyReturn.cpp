#include "declarations/d205/YearlyReturn.h"
#include "ground/StreetNames.h"

#include "declarations/DeclarationChecks.h"
#include "declarations/d112/DeclarationDocument.h"
#include "declarations/taxcards/TaxCards.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/Settings.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

namespace rr::declarations::d205 {

namespace fs = std::filesystem;
using rr::data::DbError;
using rr::declarations::d112::DeclarationDocument;

namespace {

std::string trim(const std::string& s) { return rr::preview::TrimReportWord(s); }

std::string cell(const rr::data::Result& r, int row, int col) { return r.text(row, col); }

std::int64_t lei(const rr::data::Result& r, int row, int col)
{
    return r.isNull(row, col) ? 0 : rr::declarations::taxcards::WholeLei(r.text(row, col));
}

int wholeNumber(const std::string& text)
{
    const std::string t = trim(text);
    if (t.empty()) return 0;
    try {
        std::size_t used = 0;
        const double v = std::stod(t, &used);
        return used == t.size() ? int(v) : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

std::string yearText(int year)
{
    std::string y = std::to_string(year);
    while (y.size() < 4) y.insert(y.begin(), '0');
    return y;
}

} // namespace

// ------------------------------------------------------------------ the company's parts

std::string TemplateFileName(const std::string& telefon, const std::string& email, int year)
{
    const bool t = !trim(telefon).empty(), m = !trim(email).empty();
    std::string name = t && m ? "decl205tm" : t ? "decl205t" : m ? "decl205m" : "decl205";
    if (year == 2016) name += "2016";
    if (year >= 2017) name += "2017";
    return name + ".xml";
}

std::optional<std::string> IncomeCode(int tip)
{
    static const char* const codes[] = {"02", "01", "03", "14", "04", "16", "17", "15", "08", "12", "09", "16", "12", "07"};
    if (tip < 1 || tip > 14) return std::nullopt;
    return std::string(codes[tip - 1]);
}

std::vector<int> KindsOfYear(int year)
{
    std::vector<int> kinds;
    const int from = year <= 2015 ? 1 : 9, to = year <= 2015 ? 13 : 12;
    for (int k = from; k <= to; ++k) kinds.push_back(k);
    return kinds;
}

CompanyRow LoadCompanyRow(rr::data::Connection& db, const std::string& idFirma)
{
    const rr::data::Result r = db.execParams(
        "select coalesce(cui, ''), coalesce(numefirma, ''), coalesce(prefix, 0), coalesce(sufix, 0), coalesce(localitate, ''), "
        "coalesce(strada, ''), coalesce(nr, ''), coalesce(bloc, ''), coalesce(scara, ''), coalesce(etaj, ''), "
        "coalesce(apartament, ''), coalesce(sector::text, ''), coalesce(judet, ''), coalesce(telefon, ''), coalesce(email, '') "
        "from public.scheme_salarii where id = $1",
        {idFirma});
    if (r.empty()) throw DbError("Firma nu a fost gasita");
    CompanyRow c;
    c.cui = cell(r, 0, 0);
    c.numefirma = cell(r, 0, 1);
    c.prefix = std::stoi(cell(r, 0, 2));
    c.sufix = std::stoi(cell(r, 0, 3));
    c.localitate = cell(r, 0, 4);
    c.strada = cell(r, 0, 5);
    c.nr = cell(r, 0, 6);
    c.bloc = cell(r, 0, 7);
    c.scara = cell(r, 0, 8);
    c.etaj = cell(r, 0, 9);
    c.apartament = cell(r, 0, 10);
    c.sector = cell(r, 0, 11);
    c.judet = cell(r, 0, 12);
    c.telefon = cell(r, 0, 13);
    c.email = cell(r, 0, 14);
    return c;
}

std::string CompanyName(const CompanyRow& c)
{
    return trim(rr::preview::LegalFormPrefix(c.prefix) + " " + c.numefirma + " " + rr::preview::LegalFormSuffix(c.sufix));
}

std::string CompanyAddress(const CompanyRow& c)
{
    std::string a = c.localitate;
    auto piece = [&a](const char* label, const std::string& value) {
        const std::string v = trim(value);
        if (!v.empty()) a += rr::StreetWithPrefix(label, v);
    };
    piece(", Str. ", c.strada);
    piece(", nr. ", c.nr);
    piece(", bl. ", c.bloc);
    piece(", sc. ", c.scara);
    piece(", et. ", c.etaj);
    piece(", ap. ", c.apartament);
    if (wholeNumber(c.sector) >= 1)
        a += ", sector " + trim(c.sector) + " BUCURESTI";
    else if (!trim(c.judet).empty())
        a += ", Judet: " + c.judet;
    return trim(a);
}

std::string ReturnFileName(const std::string& cui, int year)
{
    const std::string code = trim(cui);
    bool plain = !code.empty();
    for (char ch : code)
        if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))) plain = false;
    if (!plain)
        throw DbError("Codul fiscal al firmei (\"" + code +
                      "\") poate cuprinde doar litere si cifre: corectati-l in datele firmei. Declaratia nu a fost generata.");
    return "d205_" + code + "_" + yearText(year) + ".xml";
}

// ------------------------------------------------------------------ the beneficiaries

ReturnInputs LoadReturnInputs(rr::data::Connection& db, const std::string& p, const std::string& idFirma, int year)
{
    ReturnInputs in;
    in.company = LoadCompanyRow(db, idFirma);
    const std::string y = std::to_string(year);
    if (year <= 2015) {
        // The employees' figures are those of their tax cards: the months of the pay lines in
        // whole lei, summed (taxcards::LoadPayLineYears, the one reading of both).
        const rr::data::Result e = db.exec(
            "select p.id, coalesce(p.nume, ''), coalesce(p.prenume, ''), coalesce(p.cnp, ''), coalesce(p.arefunctiedebaza, false) "
            "from " + p + "personal p where coalesce(p.sedepuneff, false) order by p.id");
        const std::map<long long, taxcards::PayLineYear> years = taxcards::LoadPayLineYears(db, p, year);
        in.employees.reserve(std::size_t(e.rows()));
        for (int i = 0; i < e.rows(); ++i) {
            Beneficiary b;
            b.kind = Beneficiary::Kind::Employee;
            b.id = std::stoll(cell(e, i, 0));
            b.nume = cell(e, i, 1);
            b.prenume = cell(e, i, 2);
            b.cnp = cell(e, i, 3);
            b.baseFunction = rr::data::isBooleanTrueText(cell(e, i, 4));
            if (const auto it = years.find(b.id); it != years.end()) {
                const taxcards::MonthAmounts& t = it->second.total;
                b.vbrut = t.vbrut;
                b.deducere = t.dedu;
                b.altededuceri = t.altded;
                b.baza = t.venit;
                b.impozit = t.impozit;
            }
            in.employees.push_back(std::move(b));
        }
    }
    // The register's persons of the year's kinds (and the day labourers up to 2015), each with
    // the year's sums of its payments.
    const rr::data::Result d = db.execParams(
        "select d.id, d.tip, coalesce(d.nume, ''), coalesce(d.prenume, ''), coalesce(d.cnp, ''), d.tip_plata, d.divid_d, "
        "d.divid_p, s.venit, s.bazaimpozit, s.impozit from " + p + "dda d left join ("
        "select idpers, sum(venit) as venit, sum(bazaimpozit) as bazaimpozit, sum(impozit) as impozit from " + p +
        "sdda where anul = $1 group by idpers) s on s.idpers = d.id "
        "where d.tip between $2 and $3 or (d.tip = 14 and $1::int <= 2015) "
        "order by d.tip, case when d.tip = 14 then null else d.nume end, d.id",
        {y, std::to_string(KindsOfYear(year).front()), std::to_string(KindsOfYear(year).back())});
    for (int i = 0; i < d.rows(); ++i) {
        Beneficiary b;
        b.id = std::stoll(cell(d, i, 0));
        b.tip = std::stoi(cell(d, i, 1));
        b.kind = b.tip == 14 ? Beneficiary::Kind::DayLabourer : Beneficiary::Kind::Register;
        b.nume = cell(d, i, 2);
        b.prenume = cell(d, i, 3);
        b.cnp = cell(d, i, 4);
        if (!d.isNull(i, 5)) b.tipPlata = std::stoll(cell(d, i, 5));
        b.dividD = lei(d, i, 6);
        b.dividP = lei(d, i, 7);
        b.vbrut = lei(d, i, 8);
        b.baza = lei(d, i, 9);
        b.impozit = lei(d, i, 10);
        (b.kind == Beneficiary::Kind::DayLabourer ? in.dayLabourers : in.others).push_back(std::move(b));
    }
    return in;
}

namespace {

void setText(pugi::xml_node n, std::string_view name, const std::string& v) { DeclarationDocument::set(n, name, std::optional<std::string>(v)); }
void setNumber(pugi::xml_node n, std::string_view name, std::int64_t v) { DeclarationDocument::set(n, name, std::optional<std::int64_t>(v)); }

struct Section {
    std::string code;
    std::int64_t count = 0, bases = 0, taxes = 0;
};

} // namespace

ReturnTotals BuildReturn(DeclarationDocument& doc, const ReturnInputs& in, int year, const Declarant& who, bool corrective)
{
    const pugi::xml_node root = doc.root();
    setNumber(root, "luna", 12);
    setNumber(root, "an", year);
    setNumber(root, "d_rec", corrective ? 1 : 0);
    setText(root, "nume_declar", who.nume);
    setText(root, "prenume_declar", who.prenume);
    setText(root, "functie_declar", who.functie);
    setText(root, "cui", trim(in.company.cui));
    setText(root, "den", CompanyName(in.company));
    if (const std::string a = CompanyAddress(in.company); !a.empty()) setText(root, "adresa", a);
    if (const std::string t = trim(in.company.telefon); !t.empty()) setText(root, "telefon", t);
    if (const std::string m = trim(in.company.email); !m.empty()) setText(root, "mail", m);

    // The sections: "07" first up to 2015, then each kind that has persons, in kind order.
    std::vector<Section> sections;
    if (year <= 2015) {
        Section s{"07"};
        for (const auto* group : {&in.employees, &in.dayLabourers})
            for (const Beneficiary& b : *group) {
                ++s.count;
                s.bases += b.baza;
                s.taxes += b.impozit;
            }
        sections.push_back(s);
    }
    for (std::size_t i = 0; i < in.others.size();) {
        const int tip = in.others[i].tip;
        Section s{IncomeCode(tip).value_or("")};
        for (; i < in.others.size() && in.others[i].tip == tip; ++i) {
            ++s.count;
            s.bases += in.others[i].baza;
            s.taxes += in.others[i].impozit;
        }
        sections.push_back(s);
    }
    ReturnTotals totals;
    for (const Section& s : sections) {
        const pugi::xml_node n = doc.append(root, "sect_II");
        setText(n, "tip_venit", s.code);
        setNumber(n, "nrben", s.count);
        setNumber(n, "Tcastig", 0);
        setNumber(n, "Tpierd", 0);
        setNumber(n, "Tbaza", s.bases);
        setNumber(n, "Timp", s.taxes);
        totals.beneficiaries += s.count;
        totals.bases += s.bases;
        totals.taxes += s.taxes;
    }

    // The beneficiaries, in the order of the sections.
    const bool registered = year >= 2013, resident = year >= 2016;
    auto name = [](const Beneficiary& b) { return b.nume + " " + b.prenume; };
    for (const Beneficiary& b : in.employees) {
        const pugi::xml_node n = doc.append(root, "benef");
        if (registered) setNumber(n, "id_inreg", b.id);
        setText(n, "tip_venit1", "07");
        setText(n, "den1", name(b));
        setText(n, "cifR", b.cnp);
        if (registered) setText(n, "tip_salAB", "1");
        setNumber(n, "tip_plata", 2);
        setNumber(n, "tip_functie", b.baseFunction ? 1 : 2);
        setNumber(n, "vbrut", b.vbrut);
        setNumber(n, "dedu_pers", b.deducere);
        setNumber(n, "dedu_alte", b.altededuceri);
        setNumber(n, "baza1", b.baza);
        setNumber(n, "imp1", b.impozit);
    }
    for (const Beneficiary& b : in.dayLabourers) {
        const pugi::xml_node n = doc.append(root, "benef");
        if (registered) setNumber(n, "id_inreg", b.id + 10000000);
        setText(n, "tip_venit1", "07");
        setText(n, "den1", name(b));
        setText(n, "cif1", b.cnp);
        if (registered) setText(n, "tip_salAB", "1");
        setNumber(n, "tip_plata", 2);
        setNumber(n, "tip_functie", 2);
        setNumber(n, "vbrut", b.vbrut);
        setText(n, "dedu_pers", "0");
        setText(n, "dedu_alte", "0");
        setNumber(n, "baza1", b.baza);
        setNumber(n, "imp1", b.impozit);
    }
    for (const Beneficiary& b : in.others) {
        const std::string code = IncomeCode(b.tip).value_or("");
        const pugi::xml_node n = doc.append(root, "benef");
        if (registered) setNumber(n, "id_inreg", b.id + 10000000);
        setText(n, "tip_venit1", code);
        setText(n, "den1", name(b));
        if (resident) {
            setText(n, "Rezid", "1");
            setText(n, "cifR", b.cnp);
        } else {
            setText(n, "cif1", b.cnp);
        }
        DeclarationDocument::set(n, "tip_plata", b.tipPlata);
        if (year >= 2018 && code == "08") {
            setNumber(n, "divid_D", b.dividD);
            setNumber(n, "divid_P", b.dividP);
        }
        setNumber(n, "baza1", b.baza);
        setNumber(n, "imp1", b.impozit);
    }
    setNumber(root, "totalPlata_A", totals.control());
    return totals;
}

// ------------------------------------------------------------------ the whole generation

bool HasIncome(const Beneficiary& b)
{
    return b.vbrut != 0 || b.deducere != 0 || b.altededuceri != 0 || b.baza != 0 || b.impozit != 0 || b.dividD != 0 ||
           b.dividP != 0;
}

rr::declarations::CheckList CheckReturn(rr::data::Tdm& dm, const ReturnInputs& in)
{
    rr::declarations::CheckList list;
    list.declaration = "Declaratia 205 " + std::to_string(dm.anulCurent);
    rr::declarations::CheckEmployer(list, dm, false);
    std::vector<rr::declarations::CheckedPerson> persons;
    auto add = [&persons](const std::vector<Beneficiary>& v) {
        for (const Beneficiary& b : v)
            persons.push_back({b.kind == Beneficiary::Kind::Employee ? "personal" : "dda", b.id,
                               trim(b.nume + " " + b.prenume), b.cnp, HasIncome(b)});
    };
    add(in.employees);
    add(in.dayLabourers);
    add(in.others);
    rr::declarations::CheckPersons(list, persons, true);
    return list;
}

void LeaveOut(ReturnInputs& in, const rr::declarations::CheckList& list)
{
    auto out = [&list](std::vector<Beneficiary>& v) {
        std::erase_if(v, [&list](const Beneficiary& b) {
            return list.leftOut(b.kind == Beneficiary::Kind::Employee ? "personal" : "dda", b.id);
        });
    };
    out(in.employees);
    out(in.dayLabourers);
    out(in.others);
}

GeneratedReturn GenerateReturn(rr::data::Tdm& dm, const Declarant& declarant, bool corrective, const std::string& folder,
                               const CheckReview& review)
{
    if (rr::data::IsVisitor(dm)) throw DbError("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    const int year = dm.anulCurent;
    ReturnInputs in;
    try {
        in = LoadReturnInputs(dm.db, dm.prefixSchema, dm.idFirma, year);
    } catch (const DbError& e) {
        throw DbError(std::string("Declaratia 205 nu a fost generata: ") + e.what(), e.sqlState());
    }
    if (review) {
        rr::declarations::CheckList list;
        try {
            list = CheckReturn(dm, in);
        } catch (const DbError& e) {
            throw DbError(std::string("Declaratia 205 nu a fost generata: ") + e.what(), e.sqlState());
        }
        if (!review(list)) return {};
        LeaveOut(in, list);
    }
    const std::string name = ReturnFileName(in.company.cui, year);
    const std::string templatePath =
        (fs::path(dm.installationFolder) / "data" / TemplateFileName(in.company.telefon, in.company.email, year)).string();
    DeclarationDocument doc;
    if (!doc.load(templatePath))
        throw DbError("Sablonul declaratiei " + templatePath + " " + doc.error() + ". Declaratia nu a fost generata.");
    GeneratedReturn out;
    out.totals = BuildReturn(doc, in, year, declarant, corrective);

    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) throw DbError("Directorul " + folder + " nu exista si nu poate fi creat.");
    out.file = (fs::path(folder) / name).string();
    std::string why;
    if (!rr::data::writeFileAtomically(out.file, doc.text(), why))
        throw DbError("Declaratia nu a putut fi scrisa in " + out.file + ": " + why);
    return out;
}

// ------------------------------------------------------------------ settings

std::string DefaultOutputFolder(const std::string& installationFolder)
{
    const rr::data::IniFile ini((fs::path(installationFolder) / "app.ini").string());
    const std::string set = trim(ini.readString("Configurari", kFolderKey, ""));
    if (!set.empty()) return set;
#ifdef _WIN32
    const char* home = std::getenv("USERPROFILE");
#else
    const char* home = std::getenv("HOME");
#endif
    return (fs::path(home && *home ? home : ".") / "d205").string();
}

} // namespace rr::declarations::d205
