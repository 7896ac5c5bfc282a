#include "declarations/DeclarationChecks.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Define.h"

#include <algorithm>

namespace rr::declarations {

namespace {

std::string trimmed(std::string_view s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '_'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return std::string(s.substr(b, e - b));
}

bool allDigits(const std::string& s)
{
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string cell(const rr::data::Result& r, int row, int col) { return r.isNull(row, col) ? std::string() : r.text(row, col); }

CheckReviewer* installed = nullptr;

} // namespace

CodeVerdict CheckPersonCode(std::string_view text)
{
    const std::string code = trimmed(text);
    if (code.empty()) return CodeVerdict::Missing;
    if (code.size() != 13 || !allDigits(code)) return CodeVerdict::NotThirteenDigits;
    if (rr::CheckFiscalCode(code)) return CodeVerdict::Valid;
    return code[0] == '9' ? CodeVerdict::ForeignBadCheckDigit : CodeVerdict::BadCheckDigit;
}

std::string CodeReason(CodeVerdict verdict, std::string_view code)
{
    const std::string c = trimmed(code);
    switch (verdict) {
    case CodeVerdict::Valid: return {};
    case CodeVerdict::Missing: return "fara cod numeric personal (CNP sau NIF)";
    case CodeVerdict::NotThirteenDigits: return "codul '" + c + "' nu are 13 cifre";
    case CodeVerdict::BadCheckDigit: return "CNP-ul " + c + " nu trece proba cifrei de control";
    case CodeVerdict::ForeignBadCheckDigit:
        return "NIF-ul " + c + " (cetatean strain) nu trece proba cifrei de control; se depune asa cum este";
    }
    return {};
}

bool CheckList::refused() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.kind == CheckFinding::Kind::Refused; });
}

bool CheckList::asks() const
{
    return std::any_of(findings.begin(), findings.end(),
                       [](const CheckFinding& f) { return f.kind == CheckFinding::Kind::Asked; });
}

std::set<std::pair<std::string, long long>> CheckList::leftOut() const
{
    std::set<std::pair<std::string, long long>> out;
    for (const CheckFinding& f : findings)
        if (f.kind == CheckFinding::Kind::Offered && !f.filed) out.emplace(f.source, f.id);
    return out;
}

bool CheckList::leftOut(const std::string& source, long long id) const
{
    return std::any_of(findings.begin(), findings.end(), [&](const CheckFinding& f) {
        return f.kind == CheckFinding::Kind::Offered && !f.filed && f.source == source && f.id == id;
    });
}

void CheckPersons(CheckList& list, const std::vector<CheckedPerson>& persons, bool yearly)
{
    for (const CheckedPerson& p : persons) {
        const CodeVerdict v = CheckPersonCode(p.code);
        if (v != CodeVerdict::Valid) {
            CheckFinding f;
            f.kind = v == CodeVerdict::ForeignBadCheckDigit ? CheckFinding::Kind::Asked : CheckFinding::Kind::Refused;
            f.source = p.source;
            f.id = p.id;
            f.name = p.name;
            f.code = trimmed(p.code);
            f.reason = CodeReason(v, p.code);
            list.findings.push_back(std::move(f));
        }
        if (yearly && !p.hasIncome) {
            CheckFinding f;
            f.kind = CheckFinding::Kind::Offered;
            f.source = p.source;
            f.id = p.id;
            f.name = p.name;
            f.code = trimmed(p.code);
            f.reason = "nu are venituri in anul declaratiei; nu se depune decat daca bifati";
            list.findings.push_back(std::move(f));
        }
    }
}

void CheckEmployer(CheckList& list, rr::data::Tdm& dm, bool monthly)
{
    rr::data::Connection& db = dm.db;
    const rr::data::Result c =
        db.execParams("select coalesce(numefirma, ''), coalesce(cui, '') from public.scheme_salarii where id = $1", {dm.idFirma});
    const std::string name = c.rows() ? trimmed(c.text(0, 0)) : std::string();
    const std::string cui = c.rows() ? trimmed(c.text(0, 1)) : std::string();
    list.company = name;
    auto employer = [&](std::string reason) {
        CheckFinding f;
        f.kind = CheckFinding::Kind::Asked;
        f.name = name.empty() ? std::string("Angajatorul") : "Angajatorul " + name;
        f.code = cui;
        f.reason = std::move(reason);
        list.findings.push_back(std::move(f));
    };
    if (cui.empty()) employer("fara cod fiscal in datele firmei");
    if (!monthly) return;
    const std::string& p = dm.prefixSchema;
    const rr::data::Result m = db.execParams(
        "select coalesce(btrim(caen), '') from " + p + "parametri where luna = $1 and anul = $2 order by id limit 1",
        {dm.lunaCurenta, dm.anulCurent});
    if (m.rows() == 0 || m.text(0, 0).empty())
        employer("fara cod CAEN in parametrii lunii " + std::to_string(dm.lunaCurenta) + "/" + std::to_string(dm.anulCurent));
    const rr::data::Result h = db.exec("select 1 from " + p + "casesanatate where sediu limit 1");
    if (h.rows() == 0) employer("nicio casa de asigurari de sanatate nu este marcata ca sediu al angajatorului");
}

CheckList CheckMonthDeclaration(rr::data::Tdm& dm, const std::string& declaration)
{
    CheckList list;
    list.declaration = declaration;
    rr::data::Connection& db = dm.db;
    const std::string& p = dm.prefixSchema;
    const int luna = dm.lunaCurenta, anul = dm.anulCurent;
    const std::string month = std::to_string(luna) + "/" + std::to_string(anul);

    CheckEmployer(list, dm, true);

    const rr::data::Result zl =
        db.execParams("select coalesce(zilelucratoare, 0) from " + p + "parametri where luna = $1 and anul = $2 order by id limit 1",
                      {luna, anul});
    const int workingDays = zl.rows() ? std::stoi(zl.text(0, 0)) : 0;

    // The month's income: pay lines with a gross income, payments of the persons outside the payroll.
    const rr::data::Result income = db.execParams(
        "select (select count(*) from " + p + "salarizare where luna = $1 and anul = $2 and "
        "(coalesce(tb, 0) <> 0 or coalesce(orelucrate, 0) <> 0)) + "
        "(select count(*) from " + p + "sdda where luna = $1 and anul = $2 and coalesce(venit, 0) <> 0)",
        {luna, anul});
    if (std::stoll(income.text(0, 0)) == 0) {
        CheckFinding f;
        f.kind = CheckFinding::Kind::Asked;
        f.name = "Luna " + month;
        f.reason = "luna nu are venituri si nici ore lucrate: declaratia iese cu totaluri zero";
        list.findings.push_back(std::move(f));
    }

    // The employees of the month's pay lines: the code, then the hours and the days.
    const rr::data::Result e = db.execParams(
        "select s.idpers, btrim(coalesce(p.nume, '') || ' ' || coalesce(p.prenume, '')), coalesce(p.cnp, ''), "
        "trim_scale(coalesce(s.orelucrate, 0)), trim_scale(coalesce(p.orepezi, 0)), "
        "coalesce(s.orelucrate, 0) > coalesce(p.orepezi, 0) * $3::numeric and coalesce(p.orepezi, 0) > 0, "
        "coalesce(floor(coalesce(s.orelucrate, 0) / nullif(p.orepezi, 0)), 0) + coalesce(s.zileco, 0) + "
        "coalesce(s.zilecmu, 0) + coalesce(s.zilecfs, 0) as zile "
        "from " + p + "salarizare s join " + p + "personal p on p.id = s.idpers "
        "where s.luna = $1 and s.anul = $2 order by p.nume, p.prenume, s.idpers, s.id",
        {luna, anul, workingDays});
    std::vector<CheckedPerson> persons;
    std::vector<CheckFinding> time;
    std::set<long long> seen;
    for (int i = 0; i < e.rows(); ++i) {
        const long long id = std::stoll(e.text(i, 0));
        if (seen.insert(id).second) persons.push_back({"personal", id, cell(e, i, 1), cell(e, i, 2), true});
        const bool overHours = rr::IsTrueText(cell(e, i, 5));
        const std::string daysText = cell(e, i, 6);
        const long long days = daysText.empty() ? 0 : std::stoll(daysText.substr(0, daysText.find('.')));
        if (!overHours && days <= workingDays) continue;
        CheckFinding f;
        f.kind = CheckFinding::Kind::Asked;
        f.source = "personal";
        f.id = id;
        f.name = cell(e, i, 1);
        f.code = trimmed(cell(e, i, 2));
        f.reason = cell(e, i, 3) + " ore lucrate la " + cell(e, i, 4) + " ore pe zi: " + std::to_string(days) +
                   " zile, peste cele " + std::to_string(workingDays) + " zile lucratoare ale lunii " + month;
        time.push_back(std::move(f));
    }
    // The persons paid outside the payroll in the month.
    const rr::data::Result d = db.execParams(
        "select d.id, btrim(coalesce(d.nume, '') || ' ' || coalesce(d.prenume, '')), coalesce(d.cnp, '') from " + p +
            "dda d where exists (select 1 from " + p + "sdda x where x.idpers = d.id and x.luna = $1 and x.anul = $2) "
            "order by d.nume, d.prenume, d.id",
        {luna, anul});
    for (int i = 0; i < d.rows(); ++i) persons.push_back({"dda", std::stoll(d.text(i, 0)), cell(d, i, 1), cell(d, i, 2), true});

    CheckPersons(list, persons, false);
    for (CheckFinding& f : time) list.findings.push_back(std::move(f));
    return list;
}

std::string FindingLine(const CheckFinding& f)
{
    std::string line = f.name;
    if (!f.code.empty()) line += " (" + f.code + ")";
    return line + ": " + f.reason;
}

bool TextCheckReviewer::review(CheckList& list)
{
    std::string lines;
    const bool refused = list.refused();
    for (const CheckFinding& f : list.findings)
        if (!refused || f.kind == CheckFinding::Kind::Refused) lines += "\n" + FindingLine(f);
    if (refused) {
        rr::dialogs().warning(std::string(kRefusedText) + lines, kCheckCaption);
        return false;
    }
    return rr::dialogs().askYesNo(std::string(kContinueQuestion) + lines, kCheckCaption);
}

CheckReviewer& checkReviewer()
{
    static TextCheckReviewer text;
    return installed ? *installed : text;
}

void setCheckReviewer(CheckReviewer* reviewer) { installed = reviewer; }
CheckReviewer* installedCheckReviewer() { return installed; }

CheckReviewerGuard::CheckReviewerGuard(CheckReviewer* reviewer) : previous_(installed) { installed = reviewer; }
CheckReviewerGuard::~CheckReviewerGuard() { installed = previous_; }

bool ReviewChecks(CheckList& list)
{
    if (list.empty()) return true;
    return checkReviewer().review(list);
}

bool ReviewMonthChecks(rr::data::Tdm& dm, const std::string& declaration)
{
    CheckList list = CheckMonthDeclaration(
        dm, declaration + " " + std::to_string(dm.lunaCurenta) + "/" + std::to_string(dm.anulCurent));
    return ReviewChecks(list);
}

} // namespace rr::declarations
