#include "exchange/CauseListing.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/ExchangeSql.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string_view>

namespace rr::exchange {

namespace {

// The heading of a table: each column's place by its name without case.
std::map<std::string, std::size_t> Heading(std::string_view line)
{
    std::map<std::string, std::size_t> column;
    const auto names = SplitExchangeLine(line, ',');
    for (std::size_t i = 0; i < names.size(); ++i) column.emplace(rr::data::lowerAscii(names[i]), i);
    return column;
}

// The lines of an exported table read in place, without a copy of the text: each call gives
// the next line without its line end.
class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool next(std::string_view& line)
    {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(at_, end - at_);
        at_ = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    std::size_t offset() const { return at_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

std::size_t Need(const std::map<std::string, std::size_t>& column, const std::string& table, const std::string& name)
{
    const auto it = column.find(name);
    if (it == column.end())
        throw ImportError(std::string(kAccessNotOpened) + "\nTabela " + table + " nu are coloana " + name + ".");
    return it->second;
}

bool Whole(std::string_view t, int& out)
{
    if (t.empty()) return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

} // namespace

std::vector<OutsideCause> ReadOutsideCauses(const std::string& mdbExport, const std::string& path)
{
    const std::string text = ExportAccessTable(mdbExport, path, "causali");
    Lines in(text);
    std::string_view line;
    in.next(line);
    const auto column = Heading(line);
    const std::size_t iCode = Need(column, "causali", "codice"), iText = Need(column, "causali", "descrizione");
    std::vector<OutsideCause> out;
    std::vector<std::string> f;
    while (in.next(line)) {
        SplitExchangeLine(line, ',', f);
        if (f.empty()) continue;
        OutsideCause c;
        if (iCode < f.size()) c.codice = f[iCode];
        if (iText < f.size()) c.descrizione = f[iText];
        out.push_back(std::move(c));
    }
    return out;
}

namespace {

// The columns of `risultati` that the choice reads, from its heading (the first line of `in`).
struct RisultatiColumns {
    std::size_t badge, date, site, cause[10], amount[10];
};

RisultatiColumns ReadRisultatiHeading(Lines& in)
{
    std::string_view line;
    in.next(line);
    const auto column = Heading(line);
    RisultatiColumns c{};
    c.badge = Need(column, "risultati", "codicemecca");
    c.date = Need(column, "risultati", "data");
    c.site = Need(column, "risultati", "sedeappa");
    for (int k = 0; k < 10; ++k) {
        c.cause[k] = Need(column, "risultati", "causale_" + std::to_string(k));
        c.amount[k] = Need(column, "risultati", "risultato_" + std::to_string(k));
    }
    return c;
}

// The records of the month, the site and the cause from the lines left in `in`, each given to
// take(badge, day, amount) (the amount's text, "0" for an empty one). Returns how many could
// not be read.
template <class Take>
int ForEachCauseRecord(Lines& in, const RisultatiColumns& c, int year, int month, const std::string& site,
                       const std::string& cause, Take&& take)
{
    int skipped = 0;
    std::string_view line;
    std::vector<std::string> f;
    static const std::string kEmpty, kZero = "0";
    while (in.next(line)) {
        SplitExchangeLine(line, ',', f);
        if (f.empty()) continue;
        auto at = [&](std::size_t i) -> const std::string& { return i < f.size() ? f[i] : kEmpty; };
        if (at(c.site) != site) continue;
        int k = 0;
        while (k < 10 && at(c.cause[k]) != cause) ++k;
        if (k == 10) continue;
        // yyyy-mm-dd, perhaps with a time after it
        const std::string_view d = at(c.date);
        int y = 0, m = 0, day = 0;
        if (d.size() < 10 || d[4] != '-' || d[7] != '-' || !Whole(d.substr(0, 4), y) || !Whole(d.substr(5, 2), m) ||
            !Whole(d.substr(8, 2), day)) {
            ++skipped;
            continue;
        }
        if (y != year || m != month) continue;
        const std::string& a = at(c.amount[k]);
        if (!a.empty()) {
            char* end = nullptr;
            const double v = std::strtod(a.c_str(), &end);
            if (end != a.c_str() + a.size() || !std::isfinite(v)) {
                ++skipped;
                continue;
            }
        }
        take(at(c.badge), day, a.empty() ? kZero : a);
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

std::vector<CauseAmount> ChooseCauseRecords(const std::string& risultati, int year, int month, const std::string& site,
                                            const std::string& cause, int* passedOver)
{
    Lines in(risultati);
    const RisultatiColumns c = ReadRisultatiHeading(in);
    std::vector<CauseAmount> out;
    const int skipped = ForEachCauseRecord(in, c, year, month, site, cause, [&](const std::string& badge, int day,
                                                                                const std::string& amount) {
        out.push_back({badge, day, amount});
    });
    if (passedOver) *passedOver = skipped;
    return out;
}

void ListCauseRecords(rr::data::Tdm& dm, const std::string& risultati, int year, int month, const std::string& site,
                      const std::string& cause, rr::data::Query& rows, int* passedOver,
                      const std::function<void(int, int)>& progress)
{
    Lines in(risultati);
    // A heading without the columns stops the listing before arhiva is touched.
    const RisultatiColumns c = ReadRisultatiHeading(in);
    // The bar follows the text read, in KiB.
    const int total = int(risultati.size() / 1024);
    if (progress) progress(0, total);
    rows.close();
    rr::data::Transaction tx(dm.db);
    ArhivaCopy copy(dm);
    int records = 0;
    const int skipped = ForEachCauseRecord(in, c, year, month, site, cause, [&](const std::string& badge, int day,
                                                                                const std::string& amount) {
        copy.add(badge, day, amount);
        if (progress && ++records % 1000 == 0) progress(std::min(total, int(in.offset() / 1024)), total);
    });
    copy.finish();
    if (progress) progress(total, total);
    OpenListing(dm, rows);
    tx.commit();
    if (passedOver) *passedOver = skipped;
}

} // namespace rr::exchange
