#include "exchange/AttendanceImport.h"
#include "exchange/AccessDatabase.h"
#include "exchange/ExchangeSql.h"
#include "exchange/PassedOver.h"

#include "attendance/AttendanceTools.h"
#include "attendance/SickLeave.h"
#include "data/Connection.h"
#include "data/DbError.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "ground/Installation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace rr::exchange {

using namespace rr::exchange::detail;

using rr::data::Value;

void SplitExchangeLine(std::string_view s, char separator, std::vector<std::string>& out)
{
    // The strings of `out` are reused, so a file read line by line allocates little.
    std::size_t count = 0;
    auto next = [&]() -> std::string& {
        if (count == out.size()) out.emplace_back();
        std::string& v = out[count++];
        v.clear();
        return v;
    };
    auto blank = [&](char c) { return static_cast<unsigned char>(c) <= ' ' && c != separator; };
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && blank(s[i])) ++i;
    while (i < n) {
        std::string& v = next();
        if (s[i] == '"') {
            ++i;
            while (i < n) {
                if (s[i] == '"') {
                    if (i + 1 < n && s[i + 1] == '"') {
                        v += '"';
                        i += 2;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    const std::size_t start = i;
                    while (i < n && s[i] != '"') ++i;
                    v.append(s.substr(start, i - start));
                }
            }
        }
        const std::size_t start = i;
        while (i < n && s[i] != separator && !blank(s[i])) ++i;
        v.append(s.substr(start, i - start));
        while (i < n && blank(s[i])) ++i;
        if (i == n) break;
        if (s[i] == separator) {
            ++i;
            while (i < n && blank(s[i])) ++i;
            if (i == n) {
                next();
                break;
            }
        }
    }
    out.resize(count);
}

std::vector<std::string> SplitExchangeLine(std::string_view s, char separator)
{
    std::vector<std::string> out;
    SplitExchangeLine(s, separator, out);
    return out;
}

bool IsOvertimeProfile(std::string_view profile)
{
    static const std::set<std::string_view> kProfiles{"213", "301", "302", "303", "308"};
    return kProfiles.count(profile) > 0;
}

namespace {

// h(m): minutes as whole hours, half an hour and more rounding up.
int H(double minutes) { return int(std::trunc(minutes / 60.0 + 0.5)); }

// What a record of a cause adds to, as the time system's causes mean.
enum class Adds {
    Nothing,
    Worked,           // worked minutes, the day's worked minutes, norm hours; the cause-1 mark
    Stop,             // production-stop minutes
    UnpaidLeave,      // unpaid-leave hours, one minute less under the cause-1 mark
    Unexcused,
    PaidLeave,        // paid-leave hours
    Holiday,
    Overtime2,        // overtime 2 and the day's worked minutes; the day worked at once
    ParentsDayOff,    // hours
    Sick,
    Maternity,
    ChildCare,
    UnpaidDaysOff,    // hours
    Overtime1,        // overtime 1 and the day's worked minutes; the day worked at once
    Weekend,          // weekend hours and the day's worked minutes; worked after a 104
    UnpaidOvertime,
    Night,            // hours
    NotWorked,
};

struct CauseRule {
    int cause;
    Adds adds;
    const char* dayCode;   // nullptr: the cause gives the day no code
};

// The causes of the time system's CSV export.
constexpr CauseRule kCsvCauses[] = {
    {0, Adds::Nothing, "LI"},        {35, Adds::Nothing, "LI"},        {1, Adds::Worked, nullptr},
    {29, Adds::Stop, "ST"},          {40, Adds::Stop, "ST"},           {30, Adds::UnpaidLeave, "IN"},
    {31, Adds::UnpaidLeave, "IN"},   {34, Adds::UnpaidLeave, "IN"},    {37, Adds::Unexcused, "N"},
    {100, Adds::PaidLeave, "IR"},    {110, Adds::PaidLeave, "IR"},     {111, Adds::PaidLeave, "IR"},
    {114, Adds::PaidLeave, "IR"},    {116, Adds::PaidLeave, "IR"},     {101, Adds::Holiday, "CO"},
    {102, Adds::Overtime2, nullptr}, {304, Adds::Overtime2, nullptr},  {104, Adds::Nothing, "SL"},
    {115, Adds::ParentsDayOff, "L19"}, {200, Adds::Sick, "BO"},        {210, Adds::Maternity, "MT"},
    {211, Adds::ChildCare, "CC"},    {215, Adds::UnpaidDaysOff, "CFS"}, {220, Adds::Nothing, "AM"},
    {300, Adds::Overtime1, nullptr}, {301, Adds::Weekend, nullptr},    {302, Adds::Weekend, nullptr},
    {303, Adds::UnpaidOvertime, nullptr}, {400, Adds::Night, nullptr}, {501, Adds::NotWorked, "NL"},
};

// The causes of the time system's Access database (104 is "LUC" when the row's second cause
// is a weekend one).
constexpr CauseRule kAccessCauses[] = {
    {0, Adds::Nothing, "LI"},        {35, Adds::Nothing, "LI"},        {1, Adds::Worked, nullptr},
    {29, Adds::Stop, nullptr},       {40, Adds::Stop, "ST"},           {30, Adds::UnpaidLeave, "IN"},
    {31, Adds::UnpaidLeave, "IN"},   {37, Adds::Unexcused, "N"},       {100, Adds::PaidLeave, "IR"},
    {101, Adds::Holiday, "CO"},      {102, Adds::Overtime2, nullptr},  {304, Adds::Overtime2, nullptr},
    {104, Adds::Nothing, "SL"},      {200, Adds::Sick, "BO"},          {210, Adds::Maternity, "MT"},
    {211, Adds::ChildCare, "CC"},    {220, Adds::Nothing, "AM"},       {300, Adds::Overtime1, nullptr},
    {301, Adds::Weekend, nullptr},   {302, Adds::Weekend, nullptr},    {303, Adds::UnpaidOvertime, nullptr},
    {400, Adds::Night, nullptr},     {501, Adds::NotWorked, "NL"},
};

// How the two sources differ.
struct FoldOptions {
    const CauseRule* causes;
    std::size_t causeCount;
    // CSV: the day step runs at a day's first record only, and overtime (and a weekend record
    // after a 104) makes the day worked at once. Access: the day step runs at every row, and a
    // day's worked hours are counted once, from its final worked minutes.
    bool csv;
};

const CauseRule* RuleOf(const FoldOptions& o, int cause)
{
    for (std::size_t i = 0; i < o.causeCount; ++i)
        if (o.causes[i].cause == cause) return &o.causes[i];
    return nullptr;
}

AttendanceMonthRow Fold(const std::vector<AttendanceSourceRow>& rows, int year, int month, double norm,
                        const FoldOptions& o)
{
    double worked = 0, stop = 0, unexcused = 0, holiday = 0, overtime2 = 0, sick = 0, maternity = 0,
           childCare = 0, overtime1 = 0, unpaidOvertime = 0, notWorked = 0;
    int normHours = 0, unpaidLeaveH = 0, paidLeaveH = 0, parentsH = 0, unpaidDaysH = 0, weekendH = 0, nightH = 0,
        workedHours = 0;
    std::array<double, 32> dayWorked{};
    std::array<double, 32> dayTime{};
    std::array<std::string, 32> dayCode{};
    std::array<bool, 32> workedDay{};   // Access: a day found worked, its hours counted at the end
    int lastStepDay = 0, previousCause = 0;
    bool cause1 = false, profile = false;

    // The day becomes worked: its time the day's worked minutes (the CSV source counts its hours
    // at once).
    auto workDay = [&](int d) {
        const auto di = std::size_t(d);
        dayTime[di] = dayWorked[di];
        dayCode[di] = "LUC";
        if (o.csv) workedHours += H(dayWorked[di]);
        else workedDay[di] = true;
    };

    for (const AttendanceSourceRow& row : rows) {
        if (row.causes.empty()) continue;
        const int d = std::clamp(row.day, 1, 31);
        const auto di = std::size_t(d);
        profile = row.overtimeProfile;
        bool workedAtOnce = false;
        for (const auto& [c, m] : row.causes) {
            const CauseRule* rule = RuleOf(o, c);
            switch (rule ? rule->adds : Adds::Nothing) {
            case Adds::Nothing: break;
            case Adds::Worked:
                worked += m;
                dayWorked[di] += m;
                normHours += H(m);
                cause1 = true;
                break;
            case Adds::Stop: stop += m; break;
            case Adds::UnpaidLeave: unpaidLeaveH += cause1 ? H(m - 1) : H(m); break;
            case Adds::Unexcused: unexcused += m; break;
            case Adds::PaidLeave: paidLeaveH += H(m); break;
            case Adds::Holiday: holiday += m; break;
            case Adds::Overtime2:
            case Adds::Overtime1:
                (rule->adds == Adds::Overtime2 ? overtime2 : overtime1) += m;
                dayWorked[di] += m;
                if (o.csv) {
                    dayTime[di] = dayWorked[di];
                    dayCode[di] = "LUC";
                    workedHours += H(m);
                    workedAtOnce = true;
                }
                break;
            case Adds::ParentsDayOff: parentsH += H(m); break;
            case Adds::Sick: sick += m; break;
            case Adds::Maternity: maternity += m; break;
            case Adds::ChildCare: childCare += m; break;
            case Adds::UnpaidDaysOff: unpaidDaysH += H(m); break;
            case Adds::Weekend:
                weekendH += H(m);
                dayWorked[di] += m;
                if (o.csv && previousCause == 104) {
                    workDay(d);
                    workedAtOnce = true;
                }
                break;
            case Adds::UnpaidOvertime: unpaidOvertime += m; break;
            case Adds::Night: nightH += H(m); break;
            case Adds::NotWorked: notWorked += m; break;
            }
            previousCause = c;
        }
        // The day step: by the row's first cause, at a day's first record (CSV) or at every row
        // (Access). A day this record already made worked has its hours counted once.
        const int c0 = row.causes.front().first;
        const double m0 = row.causes.front().second;
        if (!o.csv || d != lastStepDay) {
            const CauseRule* rule = RuleOf(o, c0);
            if (dayWorked[di] >= m0 && dayWorked[di] >= 1) {
                if (!workedAtOnce) workDay(d);
            } else if (rule && rule->dayCode) {
                std::string code = rule->dayCode;
                if (c0 == 104 && !o.csv && row.causes.size() > 1 &&
                    (row.causes[1].first == 301 || row.causes[1].first == 302))
                    code = "LUC";
                dayCode[di] = code;
                dayTime[di] = m0;
                workedDay[di] = false;
            } else if (o.csv && (c0 == 301 || c0 == 302)) {
                if (!workedAtOnce) workDay(d);
            }
            lastStepDay = d;
            cause1 = false;
        }
    }
    for (std::size_t di = 1; di < 32; ++di)
        if (workedDay[di]) workedHours += H(dayTime[di]);

    AttendanceMonthRow row;
    const int days = rr::attendance::DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        const auto di = std::size_t(d);
        row.hours[di] = H(dayTime[di]);
        row.codes[di] = dayCode[di];
        if (dayTime[di] < 60 && dayCode[di] == "LI") {
            const int wd = rr::attendance::IsoWeekday(year, month, d);
            if (wd == 7) row.codes[di] = "D";
            if (wd == 6) row.codes[di] = "S";
        }
    }
    row.noapte = nightH;
    row.invoire_retribuita = paidLeaveH;
    row.invoire_neretribuita = unpaidLeaveH;
    const int absent = H(holiday) + H(sick) + H(maternity) + H(childCare) + H(stop) + paidLeaveH + unpaidLeaveH +
                       H(unexcused) + H(notWorked) + parentsH + unpaidDaysH;
    const long long workedWhole = (long long)(worked) / 60;
    if (profile && double(workedWhole + absent) > norm) {
        row.suplim1 = int(std::trunc(double(workedWhole + absent) - norm));
        overtime1 = row.suplim1 * 60.0;
    } else {
        row.suplim1 = H(overtime1);
    }
    row.oresd = weekendH;
    row.suplim2 = H(overtime2);
    row.orenel = H(notWorked);
    row.orenemotivate = H(unexcused);
    row.suplimneplatite = H(unpaidOvertime);
    row.suplimneplatite_ = unpaidOvertime / 60.0;
    row.stopproductie = H(stop);
    row.total_lucrate = workedHours;
    row.ore_lg192020 = parentsH;
    row.cfs = unpaidDaysH;
    row.total_lucrate_norma = profile ? normHours - H(overtime1) : normHours;
    row.co = H(holiday);
    row.bo = H(sick);
    row.lehuzie = H(maternity);
    row.cc = H(childCare);
    row.total_nelucrate = row.co + row.bo + row.lehuzie + row.cc + row.stopproductie + row.invoire_retribuita +
                          row.invoire_neretribuita + row.orenemotivate + row.orenel + row.ore_lg192020 + row.cfs;
    return row;
}

} // namespace

AttendanceMonthRow FoldAttendance(const std::vector<CauseRecord>& records, int year, int month, double norm)
{
    std::vector<AttendanceSourceRow> rows;
    rows.reserve(records.size());
    for (const CauseRecord& r : records) rows.push_back({r.day, r.overtimeProfile, {{r.cause, r.minutes}}});
    return Fold(rows, year, month, norm, {kCsvCauses, std::size(kCsvCauses), true});
}

namespace {
AttendanceMonthRow CsvFold(const std::vector<AttendanceSourceRow>& rows, int year, int month, double norm)
{
    return Fold(rows, year, month, norm, {kCsvCauses, std::size(kCsvCauses), true});
}
} // namespace

AttendanceMonthRow FoldAccessAttendance(const std::vector<AttendanceSourceRow>& rows, int year, int month, double norm)
{
    return Fold(rows, year, month, norm, {kAccessCauses, std::size(kAccessCauses), false});
}

namespace {

bool WholeNumber(std::string_view text, long long& out)
{
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

bool Number(std::string_view text, double& out)
{
    if (text.empty()) return false;
    std::string t(text);
    char* end = nullptr;
    out = std::strtod(t.c_str(), &end);
    return end == t.c_str() + t.size() && std::isfinite(out);
}

struct Ymd {
    int y = 0, m = 0, d = 0;
};

// A date as the time system writes it: "yyyy-mm-dd" or "d/m/yyyy" (also with dots).
bool ParseDate(std::string_view text, Ymd& out)
{
    auto parts = [&](char sep) {
        std::vector<std::string_view> p;
        std::size_t start = 0;
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (i == text.size() || text[i] == sep) {
                p.push_back(text.substr(start, i - start));
                start = i + 1;
            }
        return p;
    };
    long long a = 0, b = 0, c = 0;
    std::vector<std::string_view> p = parts('-');
    if (p.size() == 3 && p[0].size() == 4 && WholeNumber(p[0], a) && WholeNumber(p[1], b) && WholeNumber(p[2], c)) {
        out = {int(a), int(b), int(c)};
    } else {
        p = parts('/');
        if (p.size() != 3) p = parts('.');
        if (!(p.size() == 3 && p[2].size() == 4 && WholeNumber(p[0], a) && WholeNumber(p[1], b) && WholeNumber(p[2], c)))
            return false;
        out = {int(c), int(b), int(a)};
    }
    if (out.m < 1 || out.m > 12 || out.d < 1 || out.y < 1900 || out.y > 9999) return false;
    return out.d <= rr::attendance::DaysInMonth(out.y, out.m);
}

std::string TwoDigits(int v)
{
    char b[8];
    std::snprintf(b, sizeof b, "%02d", v);
    return b;
}

// One record of the CSV file, as checked.
struct CsvRecord {
    std::string marca;   // the person's code, as read
    Ymd date;
    std::string profile;
    std::string cause;
    double minutes = 0;
    std::string site;
    int line = 0;
};

int WorkingDaysOfMonth(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select coalesce(zilelucratoare, 0)::integer from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2",
                              {dm.lunaCurenta, dm.anulCurent});
    return r.empty() ? 0 : std::atoi(r.rawValue(0, 0));
}

} // namespace

void LockImports(rr::data::Tdm& dm)
{
    auto r = dm.db.execParams("select pg_try_advisory_xact_lock(hashtext('preluare prezenta ' || $1))",
                              {dm.prefixSchema});
    if (r.text(0, 0) != "t")
        throw ImportError("Alt post de lucru preia acum datele firmei. Incercati din nou dupa ce termina.");
}

namespace {

// The refusal of a source that holds no record of the working month: the sheet is not emptied.
std::string NoRecordOfTheMonth(const std::string& source, int month, int year, int otherMonths,
                               const std::vector<std::string>& passedOver)
{
    return source + " nu are nicio inregistrare a lunii " + std::to_string(month) + "/" + std::to_string(year) +
           (otherMonths > 0 ? " (are " + std::to_string(otherMonths) + " ale altor luni)" : std::string()) +
           "; prezenta lunii a ramas cum era." + PassedOverText(passedOver);
}

std::string PersonName(const std::string& nume, const std::string& prenume, const std::string& marca)
{
    return nume + " " + prenume + " (marca " + marca + ")";
}

} // namespace

std::string AttendanceCsvPath(const rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
#ifdef _WIN32
    const std::string fallback = "c:\\risultati.csv";
#else
    const std::string fallback = (std::filesystem::path(folder) / "risultati.csv").string();
#endif
    return ini.readString(rr::data::kConfigSection, "RisultatiCsv", fallback);
}

namespace {

// A person's rows of the month in the source, by the person's code.
struct PersonMonth {
    std::vector<AttendanceSourceRow> rows;
    std::string firstSite;
    int firstLine = 0;
};

using FoldFunction = AttendanceMonthRow (*)(const std::vector<AttendanceSourceRow>&, int, int, double);

// The sites and the month's sheet, inside the caller's transaction: new site codes added, the
// month's rows replaced by one row per employee (`codeFormat` makes the person's code of the
// source from the personnel number). What is left in byPerson is nobody's and named.
void WriteMonthSheet(rr::data::Tdm& dm, int workingDays, const std::set<std::string>& sites,
                     std::map<std::string, PersonMonth>& byPerson, const char* codeFormat, FoldFunction fold,
                     AttendanceImportOutcome& outcome)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    const std::string& p = dm.prefixSchema;
    // The sites: a code already listed keeps its row and id.
    dm.db.execParams("insert into " + p + "contracte_cercetare (numar) select distinct s from unnest($1::text[]) s "
                     "where not exists (select 1 from " + p + "contracte_cercetare c where c.numar = s) order by 1",
                     {TextArray(std::vector<std::string>(sites.begin(), sites.end()))});
    std::map<std::string, long long> siteIds;
    {
        auto r = dm.db.exec("select coalesce(numar, ''), min(id) from " + p + "contracte_cercetare group by 1");
        for (int i = 0; i < r.rows(); ++i) siteIds[r.text(i, 0)] = std::atoll(r.rawValue(i, 1));
    }

    // The month's sheet, one row per employee, loaded by one COPY.
    dm.db.execParams("delete from " + p + "prezenta where luna = $1 and anul = $2", {month, year});
    std::string columns = "idpers, luna, anul, idsect, nume, prenume, marca, functia, plecat, gresit";
    const int days = rr::attendance::DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d) columns += ", minute_" + std::to_string(d) + ", causal_" + std::to_string(d);
    const char* totals[] = {"total_lucrate", "total_lucrate_norma", "noapte", "invoire_retribuita",
                            "invoire_neretribuita", "suplim1", "suplim2", "oresd", "suplimneplatite", "orenel",
                            "orenemotivate", "stopproductie", "co", "cc", "bo", "lehuzie", "ore_lg192020",
                            "total_nelucrate", "cfs", "suplimneplatite_"};
    for (const char* t : totals) columns += std::string(", ") + t;

    auto people = dm.db.exec("select p.id, coalesce(p.marca, ''), coalesce(p.nume, ''), coalesce(p.prenume, ''), "
                             "p.functia, p.idsectie, coalesce(nullif(p.orepezi, 0), 8)::float8, "
                             "coalesce(s.tip = 0, false) from " +
                             p + "personal p left join " + p + "sectii s on s.id = p.idsectie order by p.nume, p.prenume, p.id");
    std::string copy;
    copy.reserve(std::size_t(people.rows()) * 400);
    std::vector<std::string> copied;   // the person of each COPY line, named
    for (int i = 0; i < people.rows(); ++i) {
        const std::string marca = people.text(i, 1), nume = people.text(i, 2), prenume = people.text(i, 3);
        long long number = 0;
        if (!WholeNumber(marca, number) || number < 0) {
            outcome.passedOver.push_back("Salariatul " + PersonName(nume, prenume, marca) +
                                         ": marca nu este un numar intreg");
            continue;
        }
        char code[32];
        std::snprintf(code, sizeof code, codeFormat, number);
        static const std::vector<AttendanceSourceRow> kNone;
        std::string site = people.isNull(i, 5) ? std::string("\\N") : people.text(i, 5);
        auto it = byPerson.find(code);
        const std::vector<AttendanceSourceRow>* mine = &kNone;
        if (it != byPerson.end()) {
            mine = &it->second.rows;
            auto s = siteIds.find(it->second.firstSite);
            if (s != siteIds.end()) site = std::to_string(s->second);
        }
        const double norm = workingDays * std::atof(people.rawValue(i, 6));
        const AttendanceMonthRow row = fold(*mine, year, month, norm);
        if (it != byPerson.end()) byPerson.erase(it);
        copy += people.text(i, 0);
        copy += '\t' + std::to_string(month) + '\t' + std::to_string(year) + '\t' + site + '\t';
        AppendCopyText(copy, nume);
        copy += '\t';
        AppendCopyText(copy, prenume);
        copy += '\t';
        AppendCopyText(copy, marca);
        copy += '\t';
        if (people.isNull(i, 4)) copy += "\\N";
        else AppendCopyText(copy, people.text(i, 4));
        copy += people.text(i, 7) == "t" ? "\tt\tf" : "\tf\tf";
        for (int d = 1; d <= days; ++d) {
            copy += '\t' + std::to_string(row.hours[std::size_t(d)]) + '\t';
            AppendCopyText(copy, row.codes[std::size_t(d)]);
        }
        for (int t : {row.total_lucrate, row.total_lucrate_norma, row.noapte, row.invoire_retribuita,
                      row.invoire_neretribuita, row.suplim1, row.suplim2, row.oresd, row.suplimneplatite, row.orenel,
                      row.orenemotivate, row.stopproductie, row.co, row.cc, row.bo, row.lehuzie, row.ore_lg192020,
                      row.total_nelucrate, row.cfs})
            copy += '\t' + std::to_string(t);
        copy += '\t' + NumberText(row.suplimneplatite_) + '\n';
        copied.push_back(PersonName(nume, prenume, marca));
    }
    try {
        dm.db.copyIn("copy " + p + "prezenta (" + columns + ") from stdin");
        dm.db.putCopyData(copy);
        outcome.employees = int(dm.db.endCopy());
    } catch (const rr::data::DbError& e) {
        const std::size_t line = CopyLineOf(e.context());
        const std::string who = line >= 1 && line <= copied.size() ? copied[line - 1] : std::string("?");
        throw ImportError("Prezenta salariatului " + who + " nu a putut fi scrisa; nu s-a schimbat nimic.\n" +
                              QuotedValue(e.what(), kServerCharacters));
    }
    for (const auto& [code, person] : byPerson)
        outcome.passedOver.push_back("Codul " + QuotedValue(code) + " (linia " + std::to_string(person.firstLine) +
                                     "): nu este al niciunui salariat");
}

} // namespace

AttendanceImportOutcome ImportAttendanceCsv(rr::data::Tdm& dm, const std::string& path)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    const int workingDays = WorkingDaysOfMonth(dm);
    if (workingDays == 0) throw ImportError(kNoMonthNorm);

    // The whole file, read and checked before anything is written.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ImportError("Nu gasesc fisierul " + path + "!");
    AttendanceImportOutcome outcome;
    std::vector<CsvRecord> records;
    std::vector<std::string> f;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineNo == 1) line.erase(0, line.size() - WithoutByteOrderMark(line).size());
        SplitExchangeLine(line, ',', f);
        if (f.empty()) continue;
        CsvRecord r;
        r.line = lineNo;
        long long whole = 0;
        std::string why;
        if (f.size() < 6) why = "are mai putin de 6 campuri";
        else if (!ParseDate(f[1], r.date)) why = "data \"" + QuotedValue(f[1]) + "\" nu este o data";
        else if (!WholeNumber(f[3], whole)) why = "cauza \"" + QuotedValue(f[3]) + "\" nu este un numar intreg";
        else if (!Number(f[4], r.minutes)) why = "minutele \"" + QuotedValue(f[4]) + "\" nu sunt un numar";
        if (!why.empty()) {
            outcome.passedOver.push_back("Linia " + std::to_string(lineNo) + ": " + why);
            continue;
        }
        r.marca = f[0];
        r.profile = f[2];
        r.cause = f[3];
        r.site = f[5];
        records.push_back(std::move(r));
    }
    if (in.bad()) throw ImportError("Nu pot citi fisierul " + path + "!");
    const int ofTheMonth = int(std::count_if(records.begin(), records.end(), [&](const CsvRecord& r) {
        return r.date.y == year && r.date.m == month;
    }));
    if (ofTheMonth == 0)
        throw ImportError(NoRecordOfTheMonth("Fisierul " + path, month, year, int(records.size()), outcome.passedOver));

    // The month's records by person code, in the order of day and cause.
    std::map<std::string, std::vector<const CsvRecord*>> byPerson;
    for (const CsvRecord& r : records)
        if (r.date.y == year && r.date.m == month) byPerson[r.marca].push_back(&r);
    for (auto& [code, list] : byPerson)
        std::stable_sort(list.begin(), list.end(), [](const CsvRecord* a, const CsvRecord* b) {
            if (a->date.d != b->date.d) return a->date.d < b->date.d;
            return std::atoll(a->cause.c_str()) < std::atoll(b->cause.c_str());
        });

    const std::string& p = dm.prefixSchema;
    rr::data::Transaction tx(dm.db);
    LockImports(dm);

    // The work table: every record of the file, loaded by one COPY.
    dm.db.exec("delete from " + p + "risultati");
    {
        std::string copy;
        copy.reserve(records.size() * 48);
        for (const CsvRecord& r : records) {
            AppendCopyText(copy, r.marca);
            copy += '\t' + std::to_string(r.date.y) + "-" + TwoDigits(r.date.m) + "-" + TwoDigits(r.date.d) + '\t';
            AppendCopyText(copy, r.cause);
            copy += '\t' + NumberText(r.minutes) + '\t';
            AppendCopyText(copy, r.profile);
            copy += '\t';
            AppendCopyText(copy, r.site);
            copy += '\n';
        }
        try {
            dm.db.copyIn("copy " + p + "risultati (marca, data, causale, minute_causale, codprofilo, sedeappa) from stdin");
            dm.db.putCopyData(copy);
            dm.db.endCopy();
        } catch (const rr::data::DbError& e) {
            const std::size_t line = CopyLineOf(e.context());
            throw ImportError("Linia " + std::to_string(line >= 1 && line <= records.size() ? records[line - 1].line : 0) +
                              " nu a putut fi scrisa in risultati; nu s-a schimbat nimic.\n" +
                              QuotedValue(e.what(), kServerCharacters));
        }
    }
    outcome.records = ofTheMonth;

    std::set<std::string> sites;
    for (const CsvRecord& r : records) sites.insert(r.site);
    std::map<std::string, PersonMonth> people;
    for (auto& [code, list] : byPerson) {
        PersonMonth& pm = people[code];
        pm.firstSite = list.front()->site;
        pm.firstLine = list.front()->line;
        for (const CsvRecord* r : list)
            pm.rows.push_back({r->date.d, IsOvertimeProfile(r->profile), {{int(std::atoll(r->cause.c_str())), r->minutes}}});
    }
    WriteMonthSheet(dm, workingDays, sites, people, "00001%06lld", CsvFold, outcome);
    tx.commit();
    return outcome;
}

std::string AttendanceAccessPath(const rr::data::Tdm& dm)
{
    const std::string folder = dm.installationFolder.empty() ? rr::installationDir() : dm.installationFolder;
    const rr::data::IniFile ini((std::filesystem::path(folder) / "app.ini").string());
    std::filesystem::path path = ini.readString(rr::data::kConfigSection, "Risultati", "Prezenta.mdb");
    if (path.is_relative()) path = std::filesystem::path(folder) / path;
    return path.string();
}

AttendanceImportOutcome ImportAttendanceAccess(rr::data::Tdm& dm, const std::string& path)
{
    const int year = dm.anulCurent, month = dm.lunaCurenta;
    const int workingDays = WorkingDaysOfMonth(dm);
    if (workingDays == 0) throw ImportError(kNoMonthNorm);

    // The table read once, whole, before anything is written; its columns in this order.
    enum : std::size_t { iBadge, iData, iProfile, iSite, iSlots };
    std::vector<std::string> names{"codicemecca", "data", "codprofilo", "sedeappa"};
    for (int k = 0; k < 10; ++k) {
        names.push_back("causale_" + std::to_string(k));
        names.push_back("risultato_" + std::to_string(k));
    }
    const AccessTable table = ReadAccessTable(path, "risultati", names);

    AttendanceImportOutcome outcome;
    std::set<std::string> sites;
    std::map<std::string, PersonMonth> byPerson;
    int otherMonths = 0;
    for (std::size_t r = 0; r < table.rows(); ++r) {
        const int lineNo = int(r) + 1;   // the record's number in the table
        auto at = [&](std::size_t i) { return std::string(table.at(r, i)); };
        auto where = [&] { return "Randul " + std::to_string(lineNo) + " din risultati: "; };
        Ymd date;
        if (!ParseDate(std::string_view(table.at(r, iData)).substr(0, 10), date)) {
            outcome.passedOver.push_back(where() + "data \"" + QuotedValue(at(iData)) + "\" nu este o data");
            continue;
        }
        sites.insert(at(iSite));
        if (date.y != year || date.m != month) {
            ++otherMonths;
            continue;
        }
        AttendanceSourceRow row;
        row.day = date.d;
        row.overtimeProfile = IsOvertimeProfile(table.at(r, iProfile));
        std::string why;
        for (std::size_t k = 0; k < 10 && why.empty(); ++k) {
            const std::string_view c = table.at(r, iSlots + 2 * k);
            const std::string_view m = table.at(r, iSlots + 2 * k + 1);
            long long cause = 0;
            double minutes = 0;
            if (!WholeNumber(c, cause)) why = "cauza " + std::to_string(k) + " \"" + QuotedValue(c) + "\" nu este un numar intreg";
            else if (!m.empty() && !Number(m, minutes)) why = "minutele " + std::to_string(k) + " \"" + QuotedValue(m) + "\" nu sunt un numar";
            else row.causes.emplace_back(int(cause), minutes);
        }
        if (!why.empty()) {
            outcome.passedOver.push_back(where() + why);
            continue;
        }
        PersonMonth& pm = byPerson[at(iBadge)];
        if (pm.rows.empty()) {
            pm.firstSite = at(iSite);
            pm.firstLine = lineNo;
        }
        pm.rows.push_back(std::move(row));
        ++outcome.records;
    }

    if (outcome.records == 0)
        throw ImportError(NoRecordOfTheMonth("Tabela risultati din " + path, month, year, otherMonths, outcome.passedOver));

    rr::data::Transaction tx(dm.db);
    LockImports(dm);
    WriteMonthSheet(dm, workingDays, sites, byPerson, "001%06lld", FoldAccessAttendance, outcome);
    tx.commit();
    return outcome;
}

std::string ImportSummary(const AttendanceImportOutcome& outcome)
{
    std::string text = "Prezenta a fost preluata: " + std::to_string(outcome.employees) + " salariati, " +
                       std::to_string(outcome.records) + " inregistrari ale lunii.";
    return text + PassedOverText(outcome.passedOver);
}

} // namespace rr::exchange
