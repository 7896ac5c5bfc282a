// The dBASE layouts of the bank payment files. Each save takes the layout's template from the
// installation's data folder (never changed: it may be shared or read-only), makes an empty
// copy of it beside the output in the chosen folder, fills it record by record through
// shapelib's DBF API and puts it in the output's place when whole.

#include "bank/BankLayouts.h"

#include <shapefil.h>

#include <QDate>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define rr_bank_getpid _getpid
#else
#include <unistd.h>
#define rr_bank_getpid getpid
#endif

namespace rr::bank::detail {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- files held in memory
// shapelib writes a dBASE file record by record, seeking before each; the files it opens here
// are held in memory instead and written to disk whole when closed, which keeps a file of
// 10,000 records from costing 20,000 system calls. A failed write on closing is remembered.

struct MemoryFile {
    std::string path;
    std::string data;
    size_t pos = 0;
    bool writable = false;
    bool dirty = false;
};

thread_local bool tMemoryWriteFailed = false;

MemoryFile* Mem(SAFile f) { return reinterpret_cast<MemoryFile*>(f); }

SAFile MemOpen(const char* filename, const char* access)
{
    const std::string mode = access ? access : "rb";
    auto f = std::make_unique<MemoryFile>();
    f->path = filename;
    f->writable = mode.find('w') != std::string::npos || mode.find('+') != std::string::npos ||
                  mode.find('a') != std::string::npos;
    if (mode.find('w') != std::string::npos) {
        f->dirty = true;   // created empty, like fopen "w"
    } else {
        FILE* in = std::fopen(filename, "rb");
        if (!in) return nullptr;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) f->data.append(buffer, n);
        std::fclose(in);
    }
    return reinterpret_cast<SAFile>(f.release());
}
SAOffset MemRead(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    MemoryFile* f = Mem(file);
    if (size == 0) return 0;
    const size_t want = size_t(size) * size_t(nmemb);
    const size_t have = f->pos < f->data.size() ? std::min(want, f->data.size() - f->pos) : 0;
    if (have) std::memcpy(p, f->data.data() + f->pos, have);
    f->pos += have;
    return SAOffset(have / size_t(size));
}
SAOffset MemWrite(void* p, SAOffset size, SAOffset nmemb, SAFile file)
{
    MemoryFile* f = Mem(file);
    if (!f->writable) return 0;
    const size_t n = size_t(size) * size_t(nmemb);
    if (f->pos + n > f->data.size()) f->data.resize(f->pos + n, '\0');
    if (n) std::memcpy(f->data.data() + f->pos, p, n);
    f->pos += n;
    f->dirty = true;
    return nmemb;
}
SAOffset MemSeek(SAFile file, SAOffset offset, int whence)
{
    MemoryFile* f = Mem(file);
    const long long base = whence == SEEK_CUR ? (long long)f->pos : whence == SEEK_END ? (long long)f->data.size() : 0;
    const long long at = base + (long long)offset;
    if (at < 0) return -1;
    f->pos = size_t(at);
    return 0;
}
SAOffset MemTell(SAFile file) { return SAOffset(Mem(file)->pos); }
int MemFlush(SAFile) { return 0; }
int MemClose(SAFile file)
{
    std::unique_ptr<MemoryFile> f(Mem(file));
    if (!f->writable || !f->dirty) return 0;
    FILE* out = std::fopen(f->path.c_str(), "wb");
    bool ok = out != nullptr;
    if (ok && !f->data.empty()) ok = std::fwrite(f->data.data(), 1, f->data.size(), out) == f->data.size();
    if (out) ok = std::fclose(out) == 0 && ok;
    if (!ok) tMemoryWriteFailed = true;
    return ok ? 0 : -1;
}
int MemRemove(const char* filename) { return std::remove(filename); }
void MemError(const char*) {}
double MemAtof(const char* text) { return std::atof(text); }

SAHooks MemoryHooks()
{
    SAHooks h;
    SASetupDefaultHooks(&h);
    h.FOpen = MemOpen;
    h.FRead = MemRead;
    h.FWrite = MemWrite;
    h.FSeek = MemSeek;
    h.FTell = MemTell;
    h.FFlush = MemFlush;
    h.FClose = MemClose;
    h.Remove = MemRemove;
    h.Error = MemError;
    h.Atof = MemAtof;
    return h;
}

struct DbfCloser {
    void operator()(DBFInfo* h) const
    {
        if (h) DBFClose(h);
    }
};
using Dbf = std::unique_ptr<DBFInfo, DbfCloser>;

std::string Upper(std::string s)
{
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The code page a dBASE file names (its language driver byte or a .cpg beside it), as the
// encoder knows it; Windows-1250 when it names none or one not handled here.
std::string CodePageOf(DBFHandle h)
{
    const std::string cp = Upper(DBFGetCodePage(h) ? DBFGetCodePage(h) : "");
    if (cp.find("UTF-8") != std::string::npos || cp.find("UTF8") != std::string::npos || cp == "65001") return "UTF-8";
    if (cp == "LDID/3" || cp == "LDID/87" || cp == "1252" || cp == "CP1252" || cp == "ANSI 1252") return "windows-1252";
    return "windows-1250";
}

// One value for a field: a text, or a whole number.
// A text is only looked at while its field is set, so it is not copied.
struct Value {
    bool number = false;
    std::string_view text;
    long long whole = 0;
    Value(const std::string& t) : text(t) {}
    Value(const char* t) : text(t) {}
    Value(long long n) : number(true), whole(n) {}
};

struct Field {
    int index = -1;
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

// The records of one layout written into an empty copy of its template.
class Filler {
public:
    Filler(DBFHandle h, const std::string& codePage) : h_(h), encode_(codePage), utf8_(codePage == "UTF-8") {}

    // Looks every field up first, so that a template lacking one fails before any record.
    void require(std::initializer_list<const char*> names)
    {
        for (const char* n : names) field(n);
    }

    void set(int record, const char* name, const Value& v)
    {
        const Field& f = field(name);
        std::string& cell = cell_;
        if (f.type == 'C' && !v.number && Encoder::IsAscii(v.text)) {
            // Plain ASCII is the same in every code page: straight into the record.
            if (record != current_) load(record);
            std::memcpy(record_.data() + h_->panFieldOffset[f.index], v.text.data(), std::min(v.text.size(), size_t(f.width)));
            return;
        }
        if (f.type == 'C') {
            if (v.number) cell = std::to_string(v.whole);
            else encode_.encodeInto(v.text, cell);
            if (cell.size() > size_t(f.width)) cell.resize(cutAt(cell, size_t(f.width)));
        } else if (f.type == 'N' || f.type == 'F') {
            if (v.number) {
                // A whole number: its digits, and as many zero decimals as the column has.
                cell = std::to_string(v.whole);
                if (f.decimals > 0) {
                    cell += '.';
                    cell.append(size_t(f.decimals), '0');
                }
            } else {
                const std::string text = Trim(v.text);
                std::optional<rr::Decimal> d;
                if (!text.empty()) d = rr::Decimal::parse(text);
                if (text.empty()) cell.clear();
                else if (!d) throw SaveError(kSaveFailed);
                else cell = d->toString(f.decimals);
            }
            if (cell.size() > size_t(f.width)) throw SaveError(kSaveFailed);   // does not fit its column
            cell.insert(0, size_t(f.width) - cell.size(), ' ');
        } else {
            throw SaveError(kSaveFailed);
        }
        if (record != current_) load(record);
        // A cell fills its field from the left; the rest of the field stays blank.
        std::memcpy(record_.data() + h_->panFieldOffset[f.index], cell.data(), std::min(cell.size(), size_t(f.width)));
    }

    // Writes the record being filled (the layouts fill their records one after the other).
    void finish()
    {
        if (current_ >= 0 && !DBFWriteTuple(h_, current_, record_.data())) throw SaveError(kSaveFailed);
        current_ = -1;
    }

private:
    // Makes `record` the one being filled: blank when new, as written when it was written before.
    void load(int record)
    {
        finish();
        record_.assign(size_t(h_->nRecordLength), ' ');
        if (record < DBFGetRecordCount(h_)) {
            const char* stored = DBFReadTuple(h_, record);
            if (!stored) throw SaveError(kSaveFailed);
            std::memcpy(record_.data(), stored, record_.size());
        }
        current_ = record;
    }

    const Field& field(const char* name)
    {
        // The layouts name their fields by literals (the same pointer, as a rule) and set them
        // in the same order in every record. A field found is moved to the place after the one
        // looked up before it, so that from the second record on each is found at once.
        if (next_ < fields_.size() && fields_[next_].first == name) return fields_[next_++].second;
        for (size_t i = 0; i < fields_.size(); ++i)
            if (fields_[i].first == name) {
                if (next_ >= fields_.size()) next_ = 0;
                std::swap(fields_[i], fields_[next_]);
                return fields_[next_++].second;
            }
        for (const auto& [known, f] : fields_)
            if (std::strcmp(known, name) == 0) return f;
        Field f;
        f.index = DBFGetFieldIndex(h_, name);
        if (f.index < 0) throw SaveError(kSaveFailed);   // the template lacks the field
        char fieldName[XBASE_FLDNAME_LEN_READ + 1] = {};
        DBFGetFieldInfo(h_, f.index, fieldName, &f.width, &f.decimals);
        f.type = char(std::toupper(static_cast<unsigned char>(DBFGetNativeFieldType(h_, f.index))));
        fields_.emplace_back(name, f);
        return fields_.back().second;
    }

    // How many of the first bytes fit the width, not cutting a UTF-8 character in two.
    size_t cutAt(const std::string& s, size_t width) const
    {
        size_t n = width;
        while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80 && utf8_) --n;
        return n;
    }

    DBFHandle h_;
    Encoder encode_;
    bool utf8_ = false;
    std::string cell_;   // the cell being written, its storage kept from field to field
    std::vector<char> record_;   // the record being filled, deletion flag first
    int current_ = -1;
    std::vector<std::pair<const char*, Field>> fields_;   // the names as the layout spells them
    size_t next_ = 0;                                       // the field after the last one looked up
};

struct Files {
    std::string templateName;
    std::string outputName;
};

Files FilesOf(const BankFileInput& in)
{
    const bool u = in.ulbo;
    switch (in.tipRaportare) {
    case 2: return {"CR_CEC.dbf", "CR_CEC.dbf"};
    case 4: return {u ? "fcard.dbf" : "bcr.dbf", "fcard.dbf"};
    case 5: return {"tiriac.dbf", "tiriac.dbf"};
    case 6: return {u ? "CR_BTS0.dbf" : "transilv.dbf", "transilv.dbf"};
    case 7: return {"bankpost.dbf", "bankpost.dbf"};
    case 10: return {u ? "CR_BA.dbf" : "raiff.dbf", "banca.dbf"};
    case 11: {
        // Named after the bank's account as it stands; a slash or backslash in it would lead
        // out of the chosen folder, so it becomes "_".
        std::string name = in.contBanca;
        for (char& c : name)
            if (c == '/' || c == '\\') c = '_';
        return {u ? "CR_BRD.dbf" : "brd.dbf", name.empty() ? "brd.dbf" : name + ".dbf"};
    }
    default: throw SaveError(kSaveFailed);
    }
}

long long Amount(const BankFileInput& in, const TransferRow& r) { return RecordAmount(in, r).raw() / rr::Decimal::kOne; }

void FillRecords(Filler& t, const BankFileInput& in)
{
    const std::string month = MonthName(in, in.luna), year = std::to_string(in.anul);
    const std::string explanation = in.paymentDetails + "  " + month + ' ' + year;
    const bool u = in.ulbo;
    int rec = 0;
    // The client variant's card file (fcard.dbf) of layouts 4, 10 and 11.
    auto ulboCards = [&] {
        t.require({"nume", "suma", "cont", "codn"});
        for (const auto& r : in.rows) {
            t.set(rec, "nume", r.nume);
            t.set(rec, "suma", Amount(in, r));
            t.set(rec, "cont", r.cont);
            t.set(rec, "codn", r.cnp);
            ++rec;
        }
    };
    switch (in.tipRaportare) {
    case 2:
        t.require({"nr_ord", "contiban", "cont", "suma", "cnp", "expl", "nume"});
        for (const auto& r : in.rows) {
            t.set(rec, "nr_ord", (long long)(rec + 1));
            t.set(rec, "contiban", in.ibanCecDbf);
            t.set(rec, "cont", r.cont);
            t.set(rec, "suma", Amount(in, r));
            t.set(rec, "cnp", r.cnp);
            t.set(rec, "expl", explanation);
            t.set(rec, "nume", r.nume);
            ++rec;
        }
        break;
    case 4:
        if (u) {
            ulboCards();
        } else {
            t.require({"codois", "CONTAP", "suma", "DATVAL", "dbcr", "contap", "marca", "cnp", "CONTPE"});
            const auto& d = in.dataAlimentarii;
            char date[48];
            std::snprintf(date, sizeof date, "%4d%02d%02d", d.year, d.month, d.day);
            // The total record is the sum of the records as they are written.
            std::vector<long long> amounts;
            amounts.reserve(in.rows.size());
            long long total = 0;
            for (const auto& r : in.rows) total += amounts.emplace_back(Amount(in, r));
            t.set(rec, "codois", in.codois);
            t.set(rec, "CONTAP", "000000000000");
            t.set(rec, "suma", std::to_string(total));
            t.set(rec, "DATVAL", date);
            t.set(rec, "dbcr", total < 0 ? "D" : "C");
            ++rec;
            for (size_t i = 0; i < in.rows.size(); ++i) {
                const TransferRow& r = in.rows[i];
                t.set(rec, "codois", in.codois);
                t.set(rec, "contap", r.cont);
                t.set(rec, "suma", amounts[i]);
                t.set(rec, "dbcr", r.suma < rr::Decimal() ? "D" : "C");
                t.set(rec, "marca", r.marca);
                t.set(rec, "cnp", r.cnp);
                t.set(rec, "DATVAL", date);
                t.set(rec, "CONTPE", "000000000000");
                ++rec;
            }
        }
        break;
    case 5:
        t.require({"cont_iban", "nume", "suma", "explicatie", "cnp"});
        for (const auto& r : in.rows) {
            t.set(rec, "cont_iban", r.cont);
            t.set(rec, "nume", r.nume);
            t.set(rec, "suma", Amount(in, r));
            t.set(rec, "explicatie", explanation);
            t.set(rec, "cnp", r.cnp);
            ++rec;
        }
        break;
    case 6:
        if (u) {
            t.require({"nr", "SINT", "CONT", "NUME", "suma", "cnp"});
            for (const auto& r : in.rows) {
                t.set(rec, "nr", (long long)(rec + 1));
                t.set(rec, "SINT", "01201");
                t.set(rec, "CONT", r.cont);
                t.set(rec, "NUME", r.nume);
                t.set(rec, "suma", std::to_string(Amount(in, r)));
                t.set(rec, "cnp", r.cnp);
                ++rec;
            }
        } else {
            t.require({"NUMEPREN", "cnp", "contcard", "suma"});
            for (const auto& r : in.rows) {
                t.set(rec, "NUMEPREN", r.nume);
                t.set(rec, "cnp", r.cnp);
                t.set(rec, "contcard", r.cont);
                t.set(rec, "suma", std::to_string(Amount(in, r)));
                ++rec;
            }
        }
        break;
    case 7: {
        t.require({"contcard", "suma", "nume", "cnp", "datalichid"});
        // The company's liquidation day in the working month, as the user's short date.
        const std::string day = ShortDateText(in, in.anul, in.luna, in.ziualichidarii);
        if (day.empty()) throw SaveError(kSaveFailed);
        for (const auto& r : in.rows) {
            t.set(rec, "contcard", r.cont);
            t.set(rec, "suma", std::to_string(Amount(in, r)));
            t.set(rec, "nume", r.nume);
            t.set(rec, "cnp", r.cnp);
            t.set(rec, "datalichid", day);
            ++rec;
        }
        break;
    }
    case 10:
    case 11:
        if (u) {
            ulboCards();
        } else if (in.tipRaportare == 10) {
            t.require({"cont", "suma", "nume"});
            for (const auto& r : in.rows) {
                t.set(rec, "cont", r.cont);
                t.set(rec, "suma", Amount(in, r) * 100);   // in bani
                t.set(rec, "nume", r.nume);
                ++rec;
            }
        } else {
            t.require({"id_conv", "ciban", "id_client", "nume_pren", "cnp", "suma"});
            for (const auto& r : in.rows) {
                t.set(rec, "id_conv", r.conventie);
                t.set(rec, "ciban", r.cont);
                t.set(rec, "id_client", r.nr_cont);
                t.set(rec, "nume_pren", r.nume);
                t.set(rec, "cnp", r.cnp);
                t.set(rec, "suma", Amount(in, r));
                ++rec;
            }
        }
        break;
    default: throw SaveError(kSaveFailed);
    }
}

void RemoveWithCompanion(const fs::path& dbf)
{
    std::error_code ec;
    fs::remove(dbf, ec);
    fs::path cpg = dbf;
    cpg.replace_extension(".cpg");
    fs::remove(cpg, ec);
}

} // namespace

std::string WriteDbfLayout(const BankFileInput& in)
{
    const Files files = FilesOf(in);
    std::error_code ec;
    if (in.folder.empty() || !fs::is_directory(in.folder, ec)) throw SaveError(kSaveFailed);
    const fs::path source = fs::path(in.templatesFolder) / files.templateName;
    const fs::path target = fs::path(in.folder) / files.outputName;
    const fs::path temp =
        fs::path(in.folder) / ("." + fs::path(files.outputName).stem().string() + "-" + std::to_string(rr_bank_getpid()) + ".dbf");
    if (!fs::is_regular_file(source, ec)) throw SaveError(kSaveFailed);

    try {
        SAHooks hooks = MemoryHooks();
        tMemoryWriteFailed = false;
        Dbf templ(DBFOpenLL(source.string().c_str(), "rb", &hooks));
        if (!templ) throw SaveError(kSaveFailed);
        const std::string codePage = CodePageOf(templ.get());
        // An empty table of the template's structure and code page, kept in memory until closed.
        const char* cp = DBFGetCodePage(templ.get());
        Dbf out(DBFCreateLL(temp.string().c_str(), cp ? cp : "LDID/200", &hooks));
        if (!out) throw SaveError(kSaveFailed);
        for (int i = 0; i < DBFGetFieldCount(templ.get()); ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0, decimals = 0;
            DBFGetFieldInfo(templ.get(), i, name, &width, &decimals);
            if (DBFAddNativeFieldType(out.get(), name, DBFGetNativeFieldType(templ.get(), i), width, decimals) < 0)
                throw SaveError(kSaveFailed);
        }
        templ.reset();
        Filler filler(out.get(), codePage);
        // The end-of-file mark is written once, when the table is closed, not after every
        // record appended.
        DBFSetWriteEndOfFileChar(out.get(), 0);
        FillRecords(filler, in);
        filler.finish();
        DBFSetWriteEndOfFileChar(out.get(), 1);
        // The header carries the day of the save (the workstation's calendar).
        const QDate today = QDate::currentDate();
        DBFSetLastModifiedDate(out.get(), today.year() - 1900, today.month(), today.day());
        out.reset();   // closing writes the header with the record count, and the file
        if (tMemoryWriteFailed) throw SaveError(kSaveFailed);
    } catch (...) {
        RemoveWithCompanion(temp);
        throw;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        RemoveWithCompanion(temp);
        throw SaveError(kSaveFailed);
    }
    fs::path tempCpg = temp, cpg = target;
    tempCpg.replace_extension(".cpg");
    cpg.replace_extension(".cpg");
    if (fs::exists(tempCpg, ec)) fs::rename(tempCpg, cpg, ec);
    return target.string();
}

} // namespace rr::bank::detail
