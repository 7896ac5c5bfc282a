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
        !Whole(d.substr(8, 2), day)) {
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

// The records' COPY into `arhiva`, in the listing's transaction: arhiva emptied first, the COPY
// begun with the first record. The COPY text is built in one buffer, sent every 64 KiB: the
// month's "yyyy-m-" once, the day's digits written in place.
class ArhivaCopy {
public:
    ArhivaCopy(rr::data::Tdm& dm, int year, int month)
        : dm_(dm), month_(std::to_string(year) + "-" + std::to_string(month) + "-")
    {
        // Emptied with TRUNCATE by the schema's function (the clerks hold no TRUNCATE right;
        // it checks theirs to write arhiva): arhiva is held to the end of the transaction, so
        // another workstation's listing waits for this one's end, and no dead rows are left to
        // read past.
        dm_.db.exec("select " + dm_.prefixSchema + "golire_arhiva()");
    }

    void add(std::string_view badge, int day, std::string_view amount)
    {
        if (!copying_) {
            // Emptied in this transaction, and read only by a listing, which waits for this
            // one's hold: the records are written frozen, leaving a later vacuum nothing to do
            // on them.
            dm_.db.copyIn("copy " + dm_.prefixSchema + "arhiva (marca, data, minute) from stdin with (freeze)");
            chunk_.reserve((1 << 16) + 256);
            copying_ = true;
        }
        detail::AppendCopyText(chunk_, badge);
        chunk_ += '\t';
        chunk_ += month_;
        char digits[12];
        chunk_.append(digits, std::to_chars(digits, digits + sizeof digits, day).ptr);
        chunk_ += '\t';
        detail::AppendCopyText(chunk_, amount);
        chunk_ += '\n';
        if (chunk_.size() > (1 << 16)) {
            dm_.db.putCopyData(chunk_);
            chunk_.clear();
        }
    }

    void finish()
    {
        if (!copying_) return;
        if (!chunk_.empty()) dm_.db.putCopyData(chunk_);
        dm_.db.endCopy();
        copying_ = false;
    }

private:
    rr::data::Tdm& dm_;
    const std::string month_;
    std::string chunk_;
    bool copying_ = false;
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
