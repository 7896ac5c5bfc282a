#include "exchange/CauseListing.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "exchange/AccessDatabase.h"
#include "exchange/AttendanceImport.h"
#include "exchange/ExchangeSql.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string_view>

namespace rr::exchange {

namespace {

bool Whole(std::string_view t, int& out)
{
    if (t.empty()) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
long long DaysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return (long long)era * 146097 + doe - 719468;
}

int DaysInMonth(int y, int m)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The columns of `risultati` that the listing reads, in this order.
enum : std::size_t { iBadge, iDate, iSite, iSlots };

} // namespace

std::vector<OutsideCause> ReadOutsideCauses(const std::string& path)
{
    const AccessTable table = ReadAccessTable(path, "causali", {"codice", "descrizione"});
    std::vector<OutsideCause> out;
    out.reserve(table.rows());
    for (std::size_t r = 0; r < table.rows(); ++r)
        out.push_back({std::string(table.at(r, 0)), std::string(table.at(r, 1))});
    return out;
}

namespace {

// The columns of `risultati` that the listing reads, in the order of the enum above.
std::vector<std::string> CauseSlotColumns()
{
    std::vector<std::string> names{"codicemecca", "data", "sedeappa"};
    for (int k = 0; k < 10; ++k) {
        names.push_back("causale_" + std::to_string(k));
        names.push_back("risultato_" + std::to_string(k));
    }
    return names;
}

// One row of `risultati` (its values given by at(column)): when it is a record of the month, the
// site and the cause, it is given to take(badge, day, amount) (the amount's text, "0" for an
// empty one); a record of the cause whose date or amount cannot be read is counted in
// `skipped`. The site and the slots' causes are looked at first, so that the other values of
// the rows of other sites and causes need not be read.
template <class At, class Take>
void ChooseRecord(At&& at, int year, int month, const std::string& site, const std::string& cause, int& skipped,
                  Take&& take)
{
    if (at(iSite) != site) return;
    std::size_t k = 0;
    while (k < 10 && at(iSlots + 2 * k) != cause) ++k;
    if (k == 10) return;
    // yyyy-mm-dd, perhaps with a time after it
    const std::string_view d = at(iDate);
    int y = 0, m = 0, day = 0;
    if (d.size() < 10 || d[4] != '-' || d[7] != '-' || !Whole(d.substr(0, 4), y) || !Whole(d.substr(5, 2), m) ||
        !Whole(d.substr(8, 2), day) || m < 1 || m > 12 || day < 1 || day > DaysInMonth(y, m)) {
        ++skipped;
        return;
    }
    if (y != year || m != month) return;
    const std::string a(at(iSlots + 2 * k + 1));
    if (!a.empty()) {
        char* end = nullptr;
        const double v = std::strtod(a.c_str(), &end);
        if (end != a.c_str() + a.size() || !std::isfinite(v)) {
            ++skipped;
            return;
        }
    }
    take(at(iBadge), day, a.empty() ? std::string_view("0") : std::string_view(a));
}

} // namespace

AccessTable ReadCauseSlots(const std::string& path) { return ReadAccessTable(path, "risultati", CauseSlotColumns()); }

namespace {

// COPY's binary form, its numbers in network order.
void Put16(std::string& out, unsigned v)
{
    out += char((v >> 8) & 0xff);
    out += char(v & 0xff);
}
void Put32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xff);
}

// A number written as [+-]digits[.digits] (a digit at least) in numeric's binary form: its
// digits in groups of four from the decimal point (base 10000), the weight of the first group,
// the sign and the scale the text shows (the digits after the point, trailing zeros included),
// which is what the server makes of the same text. False, with nothing written, for any other
// text (an exponent, blanks, no digit).
bool AppendNumeric(std::string& out, std::string_view text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t intBegin = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    std::string_view whole = text.substr(intBegin, i - intBegin);
    std::string_view fraction;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracBegin = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        fraction = text.substr(fracBegin, i - fracBegin);
    }
    if (i != text.size() || whole.size() + fraction.size() == 0 || whole.size() > 4000 || fraction.size() > 4000)
        return false;
    while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
    const std::size_t intGroups = (whole.size() + 3) / 4, fracGroups = (fraction.size() + 3) / 4;
    const std::size_t groups = intGroups + fracGroups;
    Put32(out, std::uint32_t(8 + 2 * groups));
    Put16(out, unsigned(groups));
    Put16(out, unsigned(int(intGroups) - 1) & 0xffff);   // the weight, -1 for a number below 1
    Put16(out, negative ? 0x4000 : 0x0000);
    Put16(out, unsigned(fraction.size()));
    // The whole part's groups end at the point, the fraction's begin at it.
    const std::size_t lead = intGroups * 4 - whole.size();
    for (std::size_t g = 0; g < intGroups; ++g) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = g * 4 + k;
            v = v * 10 + (at < lead ? 0 : unsigned(whole[at - lead] - '0'));
        }
        Put16(out, v);
    }
    for (std::size_t g = 0; g < fracGroups; ++g) {
        unsigned v = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t at = g * 4 + k;
            v = v * 10 + (at < fraction.size() ? unsigned(fraction[at] - '0') : 0);
        }
        Put16(out, v);
    }
    return true;
}

// The records' COPY into `arhiva`, in the listing's transaction: arhiva emptied first, the COPY
// begun with the first record. The rows go in COPY's binary form, which spares the server the
// reading of every date and amount: the badge's own bytes, the date as the days from 2000-01-01,
// the amount in numeric's form when its text is a plain decimal number (AppendNumeric). From the
// first record whose date or amount that form cannot vouch for (a day the month does not have,
// an amount with an exponent or blanks) the COPY goes on in text, as the server reads it
// anywhere: the same value, or the same refusal. Sent every 64 KiB.
class ArhivaCopy {
public:
    ArhivaCopy(rr::data::Tdm& dm, int year, int month)
        : dm_(dm), monthText_(std::to_string(year) + "-" + std::to_string(month) + "-"),
          lastDay_(year >= 1 && year <= 9999 && month >= 1 && month <= 12 ? DaysInMonth(year, month) : 0),
          firstDay_(lastDay_ > 0 ? DaysFromCivil(year, month, 1) - DaysFromCivil(2000, 1, 1) : 0)
    {
        // Emptied with TRUNCATE by the schema's function (the clerks hold no TRUNCATE right;
        // it checks theirs to write arhiva): arhiva is held to the end of the transaction, so
        // another workstation's listing waits for this one's end, and no dead rows are left to
        // read past.
        dm_.db.exec("select " + dm_.prefixSchema + "golire_arhiva()");
    }

    void add(std::string_view badge, int day, std::string_view amount)
    {
        if (!copying_) begin(lastDay_ > 0);
        if (binary_) {
            const std::size_t mark = chunk_.size();
            if (day >= 1 && day <= lastDay_) {
                Put16(chunk_, 3);
                Put32(chunk_, std::uint32_t(badge.size()));
                chunk_.append(badge);
                Put32(chunk_, 4);
                Put32(chunk_, std::uint32_t(std::int32_t(firstDay_ + day - 1)));
                if (AppendNumeric(chunk_, amount)) return flushIfFull();
            }
            chunk_.resize(mark);
            toText();
        }
        detail::AppendCopyText(chunk_, badge);
        chunk_ += '\t';
        chunk_ += monthText_;
        char digits[12];
        chunk_.append(digits, std::to_chars(digits, digits + sizeof digits, day).ptr);
        chunk_ += '\t';
        detail::AppendCopyText(chunk_, amount);
        chunk_ += '\n';
        flushIfFull();
    }

    void finish()
    {
        if (!copying_) return;
        if (binary_) Put16(chunk_, 0xffff);   // the end of the rows
        if (!chunk_.empty()) dm_.db.putCopyData(chunk_);
        chunk_.clear();
        dm_.db.endCopy();
        copying_ = false;
    }

private:
    void begin(bool binary)
    {
        // Emptied in this transaction, and read only by a listing, which waits for this one's
        // hold: the records are written frozen, leaving a later vacuum nothing to do on them.
        binary_ = binary;
        dm_.db.copyIn("copy " + dm_.prefixSchema + "arhiva (marca, data, minute) from stdin with (" +
                      (binary ? "format binary, " : "") + "freeze)");
        chunk_.reserve((1 << 16) + 256);
        if (binary) {
            chunk_.append("PGCOPY\n\xff\r\n\0", 11);
            Put32(chunk_, 0);   // flags
            Put32(chunk_, 0);   // no header extension
        }
        copying_ = true;
    }
    void toText()
    {
        finish();
        begin(false);
    }
    void flushIfFull()
    {
        if (chunk_.size() > (1 << 16)) {
            dm_.db.putCopyData(chunk_);
            chunk_.clear();
        }
    }

    rr::data::Tdm& dm_;
    const std::string monthText_;   // "yyyy-m-", the text form's date before the day
    const int lastDay_;             // 0 for a month the binary form does not write
    const long long firstDay_;      // the month's first day in days from 2000-01-01
    std::string chunk_;
    bool copying_ = false, binary_ = false;
};

void OpenListing(rr::data::Tdm& dm, rr::data::Query& rows)
{
    rows.setSql("select * from " + dm.prefixSchema + "prezenta_pe_causale() order by nume, marca");
    rows.open();
}

} // namespace

std::vector<CauseAmount> ChooseCauseRecords(const AccessTable& risultati, int year, int month, const std::string& site,
                                            const std::string& cause, int* passedOver)
{
    std::vector<CauseAmount> out;
    int skipped = 0;
    for (std::size_t r = 0; r < risultati.rows(); ++r)
        ChooseRecord([&](std::size_t i) { return risultati.at(r, i); }, year, month, site, cause, skipped,
                     [&](std::string_view badge, int day, std::string_view amount) {
                         out.push_back({std::string(badge), day, std::string(amount)});
                     });
    if (passedOver) *passedOver = skipped;
    return out;
}

void ListCauseRecords(rr::data::Tdm& dm, const std::string& path, int year, int month, const std::string& site,
                      const std::string& cause, rr::data::Query& rows, int* passedOver,
                      const std::function<void(int, int)>& progress)
{
    // The file opened and its table's columns found before arhiva is touched; a row that cannot
    // be read later (a file cut short) throws, and the transaction, emptying included, is
    // rolled back.
    AccessRows risultati(path, "risultati", CauseSlotColumns());
    // The bar follows the rows of the table gone through.
    const int total = int(std::min<std::size_t>(risultati.announced(), std::size_t(std::numeric_limits<int>::max())));
    if (progress) progress(0, total);
    rows.close();
    rr::data::Transaction tx(dm.db);
    ArhivaCopy copy(dm, year, month);
    int skipped = 0, gone = 0;
    auto at = [&](std::size_t i) { return risultati.at(i); };
    auto take = [&](std::string_view badge, int day, std::string_view amount) { copy.add(badge, day, amount); };
    while (risultati.next()) {
        ChooseRecord(at, year, month, site, cause, skipped, take);
        if (progress && ++gone % 4096 == 0) progress(std::min(total, gone), total);
    }
    copy.finish();
    if (progress) progress(total, total);
    OpenListing(dm, rows);
    tx.commit();
    if (passedOver) *passedOver = skipped;
}

} // namespace rr::exchange
