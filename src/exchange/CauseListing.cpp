#include "exchange/CauseListing.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "exchange/AccessDatabase.h"
#include "exchange/AttendanceImport.h"
#include "exchange/ExchangeSql.h"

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

std::vector<CauseAmount> ChooseCauseRecords(const AccessTable& risultati, int year, int month, const std::string& site,
                                            const std::string& cause, int* passedOver)
{
    int skipped = 0;
    std::vector<CauseAmount> out;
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
        out.push_back({std::string(at(iBadge)), day, a.empty() ? std::string("0") : a});
    }
    if (passedOver) *passedOver = skipped;
    return out;
}

void LoadCauseListing(rr::data::Tdm& dm, const std::vector<CauseAmount>& records, rr::data::Query& rows,
                      const std::function<void(int, int)>& progress)
{
    const std::string& p = dm.prefixSchema;
    const int total = int(records.size());
    if (progress) progress(0, total);
    rows.close();
    rr::data::Transaction tx(dm.db);
    // Another workstation's listing waits for this one's end.
    dm.db.exec("lock table " + p + "arhiva in exclusive mode");
    dm.db.exec("delete from " + p + "arhiva");
    if (!records.empty()) {
        // The COPY text built in one buffer: the month's "yyyy-m-" once, the day's digits
        // written in place.
        const std::string month = std::to_string(dm.anulCurent) + "-" + std::to_string(dm.lunaCurenta) + "-";
        dm.db.copyIn("copy " + p + "arhiva (marca, data, minute) from stdin");
        std::string chunk;
        chunk.reserve((1 << 16) + 256);
        int done = 0;
        for (const CauseAmount& r : records) {
            detail::AppendCopyText(chunk, r.marca);
            chunk += '\t';
            chunk += month;
            char digits[12];
            chunk.append(digits, std::to_chars(digits, digits + sizeof digits, r.day).ptr);
            chunk += '\t';
            detail::AppendCopyText(chunk, r.amount);
            chunk += '\n';
            if (chunk.size() > (1 << 16)) {
                dm.db.putCopyData(chunk);
                chunk.clear();
            }
            if (progress && (++done % 1000 == 0 || done == total)) progress(done, total);
        }
        if (!chunk.empty()) dm.db.putCopyData(chunk);
        dm.db.endCopy();
    }
    rows.setSql("select * from " + p + "prezenta_pe_causale() order by nume, marca");
    rows.open();
    tx.commit();
}

} // namespace rr::exchange
