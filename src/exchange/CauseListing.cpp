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

AccessTable ReadCauseSlots(const std::string& path)
{
    std::vector<std::string> names{"codicemecca", "data", "sedeappa"};
    for (int k = 0; k < 10; ++k) {
        names.push_back("causale_" + std::to_string(k));
        names.push_back("risultato_" + std::to_string(k));
    }
    return ReadAccessTable(path, "risultati", names);
}

namespace {

// The records of the month, the site and the cause among the rows of `risultati`, each given to
// take(badge, day, amount) (the amount's text, "0" for an empty one). Returns how many could not
// be read.
template <class Take>
int ForEachCauseRecord(const AccessTable& risultati, int year, int month, const std::string& site,
                       const std::string& cause, Take&& take)
{
    int skipped = 0;
    static const std::string kZero = "0";
    for (std::size_t r = 0; r < risultati.rows(); ++r) {
        auto at = [&](std::size_t i) { return risultati.at(r, i); };
        if (at(iSite) != site) continue;
        std::size_t k = 0;
        while (k < 10 && at(iSlots + 2 * k) != cause) ++k;
        if (k == 10) continue;
        // yyyy-mm-dd, perhaps with a time after it
        const std::string_view d = at(iDate);
        int y = 0, m = 0, day = 0;
        if (d.size() < 10 || d[4] != '-' || d[7] != '-' || !Whole(d.substr(0, 4), y) || !Whole(d.substr(5, 2), m) ||
            !Whole(d.substr(8, 2), day)) {
            ++skipped;
            continue;
        }
        if (y != year || m != month) continue;
        const std::string a(at(iSlots + 2 * k + 1));
        if (!a.empty()) {
            char* end = nullptr;
            const double v = std::strtod(a.c_str(), &end);
            if (end != a.c_str() + a.size() || !std::isfinite(v)) {
                ++skipped;
                continue;
            }
        }
        take(std::string(at(iBadge)), day, a.empty() ? kZero : a);
    }
    return skipped;
}

// The records' COPY into `arhiva`, in the listing's transaction: arhiva emptied first, the COPY
// begun with the first record. The COPY text is built in one buffer, sent every 64 KiB: the
// month's "yyyy-m-" once, the day's digits written in place.
class ArhivaCopy {
public:
    explicit ArhivaCopy(rr::data::Tdm& dm)
        : dm_(dm), month_(std::to_string(dm.anulCurent) + "-" + std::to_string(dm.lunaCurenta) + "-")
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
    const int skipped = ForEachCauseRecord(risultati, year, month, site, cause,
                                           [&](const std::string& badge, int day, const std::string& amount) {
                                               out.push_back({badge, day, amount});
                                           });
    if (passedOver) *passedOver = skipped;
    return out;
}

void ListCauseRecords(rr::data::Tdm& dm, const AccessTable& risultati, int year, int month, const std::string& site,
                      const std::string& cause, rr::data::Query& rows, int* passedOver,
                      const std::function<void(int, int)>& progress)
{
    // The bar follows the rows of the table gone through.
    const int total = int(risultati.rows());
    if (progress) progress(0, total);
    rows.close();
    rr::data::Transaction tx(dm.db);
    ArhivaCopy copy(dm);
    int records = 0;
    const int skipped = ForEachCauseRecord(risultati, year, month, site, cause,
                                           [&](const std::string& badge, int day, const std::string& amount) {
                                               copy.add(badge, day, amount);
                                               if (progress && ++records % 1000 == 0)
                                                   progress(std::min(total, records), total);
                                           });
    copy.finish();
    if (progress) progress(total, total);
    OpenListing(dm, rows);
    tx.commit();
    if (passedOver) *passedOver = skipped;
}

} // namespace rr::exchange
