/*
 * Turns a month's transfers into payment files for a bank, with the questions, messages and
 * amounts that go with them. IsTextLayout() sorts the layout numbers into text, dBASE and none,
 * and both BankRowProblem() and WriteBankFile() rely on its answer. For a text layout
 * WriteBankFile() builds all contents in memory, writes them to temporary files, renames these
 * into place and only then makes the copies in "rez". A failure before the copies is thrown as
 * SaveError, while a failed copy is merely reported in the result.
 */
#include "bank/BankFiles.h"

#include "bank/BankLayouts.h"
#include "ground/Define.h"

#include <QDate>
#include <QString>
#include <QStringEncoder>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unordered_map>

#ifdef _WIN32
#include <process.h>
// The process number becomes part of the temporary file names, so two running instances do not
// write to the same one.
#define rr_bank_getpid _getpid
#else
#include <unistd.h>
#define rr_bank_getpid getpid
#endif

namespace rr::bank {

namespace fs = std::filesystem;

namespace detail {

// ---------------------------------------------------------------- small helpers

std::string MonthName(const BankFileInput& input, int month)
{
    // The month number is itself the index into numeLuni; a number outside the list gives an empty
    // text.
    if (month < 0 || size_t(month) >= input.numeLuni.size()) return {};
    return input.numeLuni[size_t(month)];
}

std::string ShortDateText(const BankFileInput& input, int year, int month, int day)
{
    const QDate date(year, month, day);
    // An impossible day such as 31 April gives an empty text, not a neighbouring date.
    if (!date.isValid()) return {};
    return date.toString(QString::fromStdString(input.shortDateFormat)).toStdString();
}

std::string Trim(std::string_view text)
{
    // Bytes up to the space are cut from both ends, so tabs and line ends go too. The unsigned
    // comparison matters: as signed values the bytes of accented UTF-8 letters would be negative
    // and be cut as well.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ') --e;
    return std::string(text.substr(b, e - b));
}

} // namespace detail

using namespace detail;

namespace {

// A file name taken from the data or typed by the clerk may not lead out of the chosen folder.
bool HoldsSeparator(std::string_view name)
{
#ifdef _WIN32
    // On Windows a colon also counts, since it introduces a drive, as in "D:plati.txt".
    return name.find_first_of("/\\:") != std::string_view::npos;
#else
    return name.find_first_of("/\\") != std::string_view::npos;
#endif
}

// The temporary file lies in the target's own folder so that the later rename stays on one file
// system. For "plati.txt" in process 4120 the name is ".plati.txt-4120.part".
std::string Temporary(const fs::path& target)
{
    return (target.parent_path() / ("." + target.filename().string() + "-" + std::to_string(rr_bank_getpid()) + ".part"))
        .string();
}

// Writes the lines, each ending in CR LF, to the file.
void WriteLines(const std::vector<std::string>& lines, const fs::path& file, const std::string& failure)
{
    std::string bytes;
    size_t size = 0;
    for (const auto& l : lines) size += l.size() + 2;
    bytes.reserve(size);
    for (const auto& l : lines) {
        bytes += l;
        bytes += "\r\n";
    }
    // Binary mode keeps the line ends as given; in text mode Windows would turn each CR LF into CR
    // CR LF.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out) out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closing comes before the test because buffered bytes may reach the disk only now, and a full
    // disk would show up here.
    out.close();
    if (!out) {
        std::error_code ec;
        // The error code overload does not throw, so a failed removal cannot replace the SaveError
        // that the caller expects.
        fs::remove(file, ec);
        throw SaveError(failure);
    }
}

// Writes the lines to a file beside the target, then puts it in the target's place, so that a
// failure leaves the older file, or none, never half of one.
void SaveLines(const std::vector<std::string>& lines, const fs::path& target, const std::string& failure)
{
    const fs::path temp = Temporary(target);
    WriteLines(lines, temp, failure);
    std::error_code ec;
    // The standard rename replaces an existing target, so the older file need not be deleted
    // first.
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        throw SaveError(failure);
    }
}

// The messages of a failure: layouts 24 and 25 add a warning title and, when a file could not
// be written, the hint that another program may hold it open.
std::string WriteFailure(int tip)
{
    if (tip == 24 || tip == 25)
        return std::string("Atentie!!!\n\r") + kSaveFailed + "\n\rPosibil fisierul este deschis de alta aplicatie";
    return kSaveFailed;
}
std::string OtherFailure(int tip)
{
    if (tip == 24 || tip == 25) return std::string("Atentie!!!\n\r") + kSaveFailed;
    return kSaveFailed;
}

std::string CleanName(const std::string& typed)
{
    // Trims first, so that blanks at the ends disappear and only inner ones become underscores: "
    // plati mai " gives "plati_mai".
    std::string name = Trim(typed);
    for (char& c : name)
        if (c == ' ') c = '_';
    return name;
}

} // namespace

// ---------------------------------------------------------------- amounts and names

rr::Decimal RecordAmount(const BankFileInput& input, const TransferRow& row)
{
    // The whole amount, halves up; the commission: comision x amount x 0.01, plus 0.5, the
    // fraction dropped (so 37.5 adds 38 and 37.49 adds 37).
    const long long whole = row.suma.round(0).raw() / rr::Decimal::kOne;
    // The commission is taken on the rounded amount, not on row.suma. With 7500 lei and a comision
    // of 0.5, held as 5000, the product is 37,500,000; adding 500,000 and dividing by 1,000,000
    // gives 38, so the record carries 7538.
    long long amount = whole;
    if (input.comisionSuportat) {
        // comision is held in ten-thousandths: whole x raw / 10^6 is the commission in lei.
        const __int128 scaled = __int128(whole) * input.comision.raw() + 500000;
        amount += static_cast<long long>(scaled / 1000000);
    }
    return rr::Decimal::fromInt(amount);
}

// Unlike RecordAmount(), keeps the bani of the amount. For 1234.56 lei at 0.5 the commission is
// 617.28 bani, which becomes 617, and the result is 1240.73 lei.
rr::Decimal RecordAmountLei(const BankFileInput& input, const TransferRow& row)
{
    rr::Decimal amount = row.suma;
    if (input.comisionSuportat) {
        // The commission in bani, plus 0.5, the fraction dropped: raw x raw / 10^8 bani.
        const __int128 scaled = __int128(row.suma.raw()) * input.comision.raw() + 50000000;
        // Both factors are scaled by 10,000, so their product can outgrow 64 bits; it is narrowed
        // only after the division.
        const long long bani = static_cast<long long>(scaled / 100000000);
        amount += rr::Decimal::fromRaw(bani * (rr::Decimal::kOne / 100));
    }
    return amount;
}

std::vector<std::string> RowsWithoutIban(const std::vector<TransferRow>& rows)
{
    std::vector<std::string> lines;
    // An account that is missing or all blanks is shown as "(fara cont)"; an invalid one is shown
    // as stored, so the clerk can see what was typed.
    for (const auto& r : rows)
        if (!rr::CheckIban(r.cont)) lines.push_back(r.nume + ": " + (Trim(r.cont).empty() ? std::string("(fara cont)") : r.cont));
    return lines;
}

std::string RowsWithoutIbanQuestion(const std::vector<std::string>& lines)
{
    std::string text = "Contul urmatoarelor persoane nu este un cont IBAN valid:\n";
    // At most 20 persons are listed and the rest only counted: 25 lines end with "... si inca 5
    // persoane".
    const size_t shown = std::min<size_t>(lines.size(), 20);
    for (size_t i = 0; i < shown; ++i) text += lines[i] + "\n";
    if (lines.size() > shown) text += "... si inca " + std::to_string(lines.size() - shown) + " persoane\n";
    return text + "Banca poate respinge platile lor. Salvati fisierul totusi ?";
}

std::string DefaultBankFileName(const BankFileInput& input)
{
    std::string company = Trim(input.numefirma);
    // Slashes in the company name would make WriteBankFile() refuse the proposed name, so they
    // become underscores: "A/B" gives "banca_A_B" before the year and the two-digit month.
    for (char& c : company)
        if (c == '/' || c == '\\') c = '_';
    char tail[32];
    std::snprintf(tail, sizeof tail, "_%04d_%02d", input.anul, input.luna);
    return "banca_" + company + tail;
}

// Three answers: true for text, false for dBASE, and no value for a number without a writer, which
// includes 9. Callers must test for the value before reading it, since false still means that a
// file is written.
std::optional<bool> IsTextLayout(int tip, bool ulbo)
{
    switch (tip) {
    case 2: return !ulbo;
    case 1: case 3: case 8: case 12: case 13: case 14: case 15: case 16: case 17:
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 25: return true;
    case 4: case 5: case 6: case 7: case 10: case 11: return false;
    default: return std::nullopt;
    }
}

// Tells which layouts need the collecting account, so that BankRowProblem() can stop before an
// empty one reaches the file. Layouts not listed here are accepted without it.
bool WritesCollectorAccount(int tip, bool ulbo)
{
    switch (tip) {
    case 2: return !ulbo;   // with ulbo the dBASE file takes the setting "ibanCecDbf"
    case 1: case 8: case 13: case 14: case 17: case 18: case 19: case 20: case 22: case 24: case 25: return true;
    default: return false;
    }
}

std::string BankRowProblem(const std::string& bankName, int tip, const std::string& layoutLabel,
                           const std::string& contBanca, bool ulbo)
{
    const std::string bank = "Banca \"" + Trim(bankName) + "\"";
    // Tested before the general case, because IsTextLayout() has no value for 9 either and the
    // clerk would get the less exact message.
    if (tip == 9)
        return bank + " are formatul \"Romexterra\", pentru care programul nu scrie fisier de plata: nu s-a salvat nimic.\n"
                      "Alegeti in \"Banci\", la \"Tip raportare la banca\", formatul pe care banca il primeste.";
    // Tests whether there is an answer, not whether it is true: a dBASE layout answers false and
    // passes.
    if (!IsTextLayout(tip, ulbo))
        return bank + " nu are ales formatul fisierului de plata: nu s-a salvat nimic.\n"
                      "Alegeti in \"Banci\", la \"Tip raportare la banca\", formatul pe care banca il primeste "
                      "(de exemplu ING, CEC, BRD, BCR, Transilvania, Unicredit, Raiffeisen, Alphabank).";
    if (WritesCollectorAccount(tip, ulbo) && Trim(contBanca).empty())
        return bank + " nu are completat \"Iban colector\" (contul firmei din care se platesc sumele), pe care formatul \"" +
               layoutLabel + "\" il scrie in fisier: nu s-a salvat nimic.\n"
                             "Completati \"Iban colector\" in \"Banci\".";
    // An empty text means that nothing stands in the way of writing the file.
    return {};
}

std::string IbanBankCode(const std::string& iban)
{
    std::string compact;
    for (char c : iban)
        if (c != ' ') compact += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // In an IBAN the country and the check digits take the first four characters and the Romanian
    // bank code the next four: "ro12 abcd 34" gives "ABCD". Fewer than eight characters give an
    // empty code.
    return compact.size() >= 8 ? compact.substr(4, 4) : std::string();
}

std::optional<std::string> CompanyAccountAtBank(const std::vector<std::string>& companyAccounts,
                                                const std::vector<std::string>& personAccounts)
{
    std::string code;
    for (const std::string& a : personAccounts) {
        const std::string c = IbanBankCode(a);
        // All persons must have accounts at the same bank. One unreadable account or a second bank
        // code makes the answer uncertain, so nothing is proposed.
        if (c.empty() || (!code.empty() && c != code)) return std::nullopt;
        code = c;
    }
    if (code.empty()) return std::nullopt;
    // If the company has several accounts at that bank, the first in the list is taken.
    for (const std::string& a : companyAccounts)
        if (IbanBankCode(a) == code) return Trim(a);
    return std::nullopt;
}

std::string CollectorFromCompanyQuestion(const std::string& bankName, const std::string& account)
{
    return "Banca \"" + Trim(bankName) + "\" nu are completat \"Iban colector\" (contul firmei din care se platesc sumele).\n"
           "In \"Date Societate\" firma are la aceasta banca contul " + account +
           ".\nIl completati drept \"Iban colector\" al bancii?";
}

std::string NothingToPayMessage(const std::string& bankName, const std::string& paymentDetails)
{
    return "Nicio persoana nu are de primit prin banca \"" + Trim(bankName) + "\"" +
           (paymentDetails.empty() ? std::string() : " (" + Trim(paymentDetails) + ")") +
           " in luna de lucru: nu s-a salvat niciun fisier.\n"
           "Verificati conturile persoanelor la aceasta banca si suma aleasa.";
}

rr::data::Date PayDay(int luna, int anul, int ziualichidarii, bool lichidareainluna)
{
    int month = luna, year = anul;
    // The month moves on only when the pay is not settled within the working month; December then
    // becomes January of the next year.
    if (!lichidareainluna && ++month > 12) {
        month = 1;
        ++year;
    }
    if (month < 1 || month > 12) return {};
    const int last = QDate(year, month, 1).daysInMonth();
    // The day is held between 1 and the month's last day, so 31 becomes 30 in April and 0 becomes
    // 1.
    return {year, month, std::clamp(ziualichidarii, 1, last)};
}

// ---------------------------------------------------------------- the writer

BankFileResult WriteBankFile(const BankFileInput& input, const BankFileQuestions&)
{
    BankFileResult result;
    const std::optional<bool> text = IsTextLayout(input.tipRaportare, input.ulbo);
    // An unknown layout gives a result without files or message and raises no error;
    // BankRowProblem() supplies the explanation for the clerk.
    if (!text) return result;
    const int tip = input.tipRaportare;

    if (!*text) {
        // The dBASE branch returns here, so the checks of name and folder below concern text files
        // only.
        result.files.push_back(WriteDbfLayout(input));
        result.message = kDbfSaved;
        return result;
    }

    const std::string name = CleanName(input.name);
    if (tip != 21 && HoldsSeparator(name))
        throw SaveError("Numele fisierului nu poate contine caracterele / sau \\ !");
    std::error_code ec;
    if (input.folder.empty() || !fs::is_directory(input.folder, ec)) throw SaveError(WriteFailure(tip));
    const fs::path folder(input.folder);

    std::vector<TextFile> files;
    try {
        // The contents are complete in memory before anything is written, so a failure while
        // building leaves the folder untouched. Its SaveError is replaced by the message that
        // suits the layout.
        files = BuildTextLayout(input, name);
    } catch (const SaveError&) {
        throw SaveError(OtherFailure(tip));
    }

    // Every file first, each in its place whole; then the copies in "rez".
    std::vector<std::pair<fs::path, fs::path>> staged;   // temporary, target
    try {
        for (const auto& f : files) {
            const fs::path target = folder / f.fileName;
            const fs::path temp = Temporary(target);
            WriteLines(f.lines, temp, WriteFailure(tip));
            // Noted only after a full write; a file that failed halfway has already been removed
            // by WriteLines().
            staged.emplace_back(temp, target);
        }
        // Renaming starts when all files are written, so a write error on the last one leaves each
        // target as it was.
        for (const auto& [temp, target] : staged) {
            fs::rename(temp, target, ec);
            if (ec) throw SaveError(WriteFailure(tip));
            result.files.push_back(target.string());
        }
    } catch (...) {
        // Files already renamed no longer exist under their temporary names, and removing a
        // missing file is not an error, so the whole list can be gone through.
        for (const auto& st : staged) fs::remove(st.first, ec);
        throw;
    }
    result.message = kTextSaved;

    for (const auto& f : files) {
        if (!f.copyInRez) continue;
        try {
            const fs::path rez = folder / "rez";
            fs::create_directories(rez, ec);
            if (!fs::is_directory(rez, ec)) throw SaveError(WriteFailure(tip));
            SaveLines(f.lines, rez / f.fileName, WriteFailure(tip));
            result.files.push_back((rez / f.fileName).string());
        } catch (const SaveError& e) {
            // The main files are already in place, so a failed copy must not look like a failed
            // save. With several failures the last message is kept.
            result.laterFailure = e.what();
        }
    }
    return result;
}

} // namespace rr::bank
