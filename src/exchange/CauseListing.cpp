#include "exchange/CauseListing.h"

#include "data/Connection.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "exchange/AttendanceImport.h"
#include "exchange/ExchangeSql.h"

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

std::vector<CauseAmount> ChooseCauseRecords(const std::string& risultati, int year, int month, const std::string& site,
                                            const std::string& cause, int* passedOver)
{
    Lines in(risultati);
    std::string_view line;
    in.next(line);
    const auto column = Heading(line);
    const std::size_t iBadge = Need(column, "risultati", "codicemecca"), iDate = Need(column, "risultati", "data"),
                      iSite = Need(column, "risultati", "sedeappa");
    std::size_t iCause[10], iAmount[10];
    for (int k = 0; k < 10; ++k) {
        iCause[k] = Need(column, "risultati", "causale_" + std::to_string(k));
        iAmount[k] = Need(column, "risultati", "risultato_" + std::to_string(k));
    }
    int skipped = 0;
    std::vector<CauseAmount> out;
    std::vector<std::string> f;
    static const std::string kEmpty;
    while (in.next(line)) {
        SplitExchangeLine(line, ',', f);
        if (f.empty()) continue;
        auto at = [&](std::size_t i) -> const std::string& { return i < f.size() ? f[i] : kEmpty; };
        if (at(iSite) != site) continue;
        int k = 0;
        while (k < 10 && at(iCause[k]) != cause) ++k;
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
        const std::string& a = at(iAmount[k]);
        if (!a.empty()) {
            char* end = nullptr;
            const double v = std::strtod(a.c_str(), &end);
            if (end != a.c_str() + a.size() || !std::isfinite(v)) {
                ++skipped;
                continue;
            }
        }
        out.push_back({at(iBadge), day, a.empty() ? std::string("0") : a});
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
    // Emptied with TRUNCATE by the schema's function (the clerks hold no TRUNCATE right; it
    // checks theirs to write arhiva): arhiva is held to the end of the transaction, so another
    // workstation's listing waits for this one's end, and no dead rows are left to read past.
    dm.db.exec("select " + p + "golire_arhiva()");
    if (!records.empty()) {
        // The COPY text built in one buffer: the month's "yyyy-m-" once, the day's digits
        // written in place. The table was emptied in this transaction, and only a listing,
        // which waits for this one's hold, reads it: the records are written frozen, leaving
        // a later vacuum nothing to do on them.
        const std::string month = std::to_string(dm.anulCurent) + "-" + std::to_string(dm.lunaCurenta) + "-";
        dm.db.copyIn("copy " + p + "arhiva (marca, data, minute) from stdin with (freeze)");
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
