// The text (".txt") and delimited (".csv") layouts of the bank payment files, line by line.
// Values are turned into Windows-1250 first, so that widths count characters as the bank's
// reader counts them; a value longer than its width is never cut, an empty one writes nothing.

#include "bank/BankLayouts.h"

#include <cstdio>
#include <string>

namespace rr::bank::detail {

namespace {

// A text already at or over the width comes back whole, so in the fixed-width lines an over-long
// value pushes the later columns to the right.
std::string PadRight(std::string s, size_t width)
{
    if (s.size() < width) s.append(width - s.size(), ' ');
    return s;
}
std::string PadLeft(const std::string& s, size_t width)
{
    return s.size() < width ? std::string(width - s.size(), ' ') + s : s;
}
std::string Num(long long n) { return std::to_string(n); }
// A whole number with zeros in front to at least the width (a sign counts in the width).
std::string Zeros(long long n, int width)
{
    // A long long takes at most 20 characters with its sign, so 32 bytes hold every width used
    // here; snprintf would cut a wider request to 31 characters.
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", width, n);
    return b;
}
// Right-aligned with spaces in front, where Zeros puts zeros: Blanks(150, 9) gives six spaces and
// then 150.
std::string Blanks(long long n, int width)
{
    char b[32];
    std::snprintf(b, sizeof b, "%*lld", width, n);
    return b;
}
// The characters from the 1-based position `from`, at most `count`; nothing when shorter.
std::string Mid(const std::string& s, size_t from, size_t count)
{
    // The position must be at least 1, since from - 1 is unsigned and would wrap at 0. With 24
    // characters, Mid(s, 9, 16) gives the last 16, and Mid(s, 5, 4) gives characters 5 to 8.
    return s.size() < from ? std::string() : s.substr(from - 1, count);
}
std::string Join(const std::vector<std::string>& fields, const std::string& separator)
{
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += separator;
        out += fields[i];
    }
    return out;
}

// The integer division drops the fraction and does not round: 150.75 lei becomes 150. The layouts
// that show decimals therefore add a literal ".00" or "00" after this value. Layout 3 does not use
// it and keeps the two decimals.
long long Amount(const BankFileInput& input, const TransferRow& row)
{
    return RecordAmount(input, row).raw() / rr::Decimal::kOne;
}

const rr::data::Date& PaymentDate(const BankFileInput& input) { return input.dataAlimentarii; }

// The 14 titles stand in the order of the columns written by layouts 18, 24 and 25; a title moved
// or added here needs the same change in all the row expressions there.
const std::vector<std::string> kBcrTitles = {"Numar OP",       "Suma",          "IBAN Beneficiar",    "Banca Beneficiar",
                                             "Nume Beneficiar", "Cod fiscal beneficiar", "Detalii 1", "Detalii 2",
                                             "Valuta (RON)",   "Plata buget",   "Nume platitor",      "IBAN Platitor",
                                             "Banca platitor", "Cod fiscal platitor"};

} // namespace

// The layout number picks both the extension and the line format. Rows keep the order of in.rows,
// and every text from the input passes through the encoder before it is padded or cut. The result
// is one file, except for layout 21, which gives two; an unknown number throws SaveError.
std::vector<TextFile> BuildTextLayout(const BankFileInput& in, const std::string& name)
{
    Encoder e;
    const int tip = in.tipRaportare;
    // Layouts 18 to 20 and from 23 up are ".csv" even where the separator is a tab, as in 18, 20
    // and 25. Layout 21 ignores this name and sets its own.
    const std::string ext = (tip >= 18 && tip <= 20) || tip >= 23 ? ".csv" : ".txt";
    TextFile file{name + ext, {}, true};
    auto& L = file.lines;
    // The spare places cover the heading and closing lines; layout 19 adds the most, three.
    L.reserve(in.rows.size() + 4);

    const std::string contBanca = e(in.contBanca), codois = e(in.codois), cui = e(in.cui),
                      firma = e(in.numefirma), details = e(in.paymentDetails),
                      month = e(MonthName(in, in.luna)), ordin = e(in.ordinPlata);
    const std::string year = Num(in.anul);
    const auto& d = PaymentDate(in);
    long long n = 0;   // the running number of the row

    switch (tip) {
    case 1:
        L.push_back("Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2");
        for (const auto& r : in.rows)
            L.push_back(contBanca + '\t' + e(r.cont) + '\t' + Num(Amount(in, r)) + '\t' + e(r.nume) + '\t' + details +
                        '\t' + month);
        break;
    case 2:
        for (const auto& r : in.rows)
            L.push_back(Num(++n) + ';' + contBanca + ';' + e(r.cont) + ';' + Num(Amount(in, r)) + ';' + e(r.cnp) + ';' +
                        details + ';' + e(r.nume));
        break;
    case 3:
        // The one layout that writes the amount with its fraction, as account,amount with two
        // decimals and no heading.
        for (const auto& r : in.rows) L.push_back(Trim(e(r.cont)) + ',' + RecordAmountLei(in, r).toString(2));
        break;
    case 8: {
        char date[32];
        // Year, month and day in two places each: 5 March 2024 gives 240305.
        std::snprintf(date, sizeof date, "%2d%02d%02d", d.year - 2000, d.month, d.day);
        for (const auto& r : in.rows)
            L.push_back(Num(++n) + ',' + Num(Amount(in, r)) + ",RON," + contBanca + ',' + e(r.nume) + ",,," + e(r.cnp) +
                        ',' + e(r.cont) + ',' + details + ",,,," + date + ",NORMAL");
        break;
    }
    case 12:
        for (const auto& r : in.rows)
            L.push_back('"' + PadRight(e(r.nume), 25) + "\" \"" + PadLeft(e(r.cnp), 13) + "   \"  \"" +
                        PadLeft(e(r.cont), 20) + "\" \"" + Num(Amount(in, r)) + '"');
        break;
    case 13:
        // No separators here: the reader finds the fields by position, so the paddings are part of
        // the format.
        for (const auto& r : in.rows)
            L.push_back(PadRight(contBanca, 12) + e(r.cont) + Blanks(Amount(in, r), 9) + ".00" + PadRight(e(r.nume), 25));
        break;
    case 14: {
        L.push_back("\"HEADER\" \"" + cui + "\" \"" + contBanca + "\" \"" + e(ShortDateText(in, d.year, d.month, d.day)) +
                    '"');
        // The count starts at 1, so the closing line gives one more than the number of rows: three
        // rows give 4.
        long long count = 1, total = 0;
        for (const auto& r : in.rows) {
            const long long a = Amount(in, r);
            L.push_back('"' + e(r.nume) + "\" \"" + PadRight(e(r.cnp), 13) + "\" \"" + e(r.cont) + "\" " + Num(a));
            ++count;
            total += a;
        }
        L.push_back("\"Nr.inregistrari\" " + Num(count) + " \"TOTAL\" " + Blanks(total, 4));
        break;
    }
    case 15: {
        char date[48];
        // Month first, unlike the other layouts: 5 March 2024 gives 03052024.
        std::snprintf(date, sizeof date, "%02d%02d%4d", d.month, d.day, d.year);
        // The amount is 14 digits without a decimal point: six fixed zeros, the whole lei in six
        // places and "00" for the fraction. So 1234 lei gives 00000000123400.
        for (const auto& r : in.rows)
            L.push_back(Zeros(++n, 4) + ';' + PadLeft(codois, 3) + ';' + e(r.cont) + ";RON;000000" +
                        Zeros(Amount(in, r), 6) + "00;C;" + date + ";salariu " + e(r.nume) + ' ' + month + ' ' + year +
                        ';');
        break;
    }
    case 16:
        for (const auto& r : in.rows)
            L.push_back('"' + PadRight(e(r.nume), 30) + "\" \"" + PadLeft(e(r.cnp), 13) + "\"  \"" +
                        PadLeft(e(r.cont), 20) + "\" " + Num(Amount(in, r)));
        break;
    case 17: {
        static const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                              "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
        // The month indexes kMonths below, so a date outside 1 to 12 has to stop here, before the
        // array is read.
        if (d.month < 1 || d.month > 12) throw SaveError(kSaveFailed);
        char date[48];
        std::snprintf(date, sizeof date, "%02d-%s-%d", d.day, kMonths[d.month - 1], d.year);
        // The total adds the whole amounts as written, not the exact ones, so the closing D line
        // equals the sum of the C lines: 100.60 and 200.70 are written as 100 and 200, and the
        // total is 300.
        long long total = 0;
        for (const auto& r : in.rows) {
            const long long a = Amount(in, r);
            total += a;
            L.push_back(e(r.nr_cont) + '~' + e(r.cont) + "~~RON~" + Num(a) + ".00~" + date + '~' + date + "~SAL~C~" +
                        e(r.nume) + '~');
        }
        L.push_back(codois + '~' + contBanca + "~~RON~" + Num(total) + ".00~" + date + '~' + date + "~SAL~D~" + contBanca);
        break;
    }
    case 21: {
        // The two files are built side by side; a kind without the name and first name apart
        // stops the save before any file is written.
        TextFile beneficiari{"beneficiari.txt", {"Nume;Prenume;CNP;IBAN;CUI;Moneda;"}, false};
        TextFile sume{"sume.txt", {"Nume;Prenume;CNP;Cont;Suma;Explicatii;"}, false};
        const std::string explanation = details + "  " + month + ' ' + year;
        for (const auto& r : in.rows) {
            // The flag comes from ReadTransferRows, which sets it when the query has both nnume
            // and prenume; among the transfer queries those are kinds 0 to 4.
            if (!r.hasNumePrenume) throw SaveError(kSaveFailed);
            // Both files open each row with the same four fields in the same order, so the two can
            // be matched line by line.
            const std::string start = e(r.nnume) + ';' + e(r.prenume) + ';' + e(r.cnp) + ';' + e(r.cont) + ';';
            beneficiari.lines.push_back(start + cui + ";RON;");
            sume.lines.push_back(start + Num(Amount(in, r)) + ';' + explanation + ';');
        }
        return {std::move(beneficiari), std::move(sume)};
    }
    case 22: {
        L.push_back("Nr. referinta;Suma totala;IBAN Beneficiar;Nr. cont baneficiar;Beneficiar IsIBAN;Nume beneficiar;"
                    "Detalii 1;Detalii 2;Cod banca beneficiar;IBAN;Numar cont;Cod banca;Nume platitor;Cod fiscal;Buget;"
                    "Tip plata");
        // Trimmed before use because Mid counts from the first character; a leading blank in the
        // account would shift the part cut from it.
        const std::string bank = Trim(contBanca), company = Trim(firma), code = Trim(cui), expl = Trim(details);
        for (const auto& r : in.rows) {
            const std::string cont = Trim(e(r.cont));
            L.push_back(Num(++n) + ';' + Num(Amount(in, r)) + ".00;" + cont + ';' + Mid(cont, 9, 16) + ";DA;" +
                        Trim(e(r.nume)) + ';' + expl + ";;RNCB;" + bank + ';' + Mid(bank, 9, 16) + ";RNCB;" + company +
                        ';' + code + ";NU;0");
        }
        break;
    }
    case 18:
        L.push_back(Join(kBcrTitles, "\t"));
        for (const auto& r : in.rows)
            L.push_back(ordin + '\t' + Num(Amount(in, r)) + ".00\t" + e(r.cont) + "\tRNCB\t" + e(r.nume) + '\t' + e(r.cnp) +
                        "\t \t \tRON\t \t" + PadLeft(firma, 20) + '\t' + contBanca + "\tRNCB\t" + cui);
        break;
    case 19: {
        L.push_back("Descriere tanzactie cont platitor;salarii luna " + month + ' ' + year);
        L.push_back("Cont platitor; " + contBanca + ' ');
        L.push_back("Descriere tranzactie cont beneficar;Cont beneficiar;Suma;CNP beneficar;Nume beneficiar;"
                    "Nr. evidenta plata");
        const std::string description = "salarii luna " + month + ' ' + year;
        for (const auto& r : in.rows)
            L.push_back(description + ';' + e(r.cont) + ';' + Num(Amount(in, r)) + ';' + e(r.cnp) + ';' + e(r.nume) + ';' +
                        Num(++n));
        break;
    }
    case 20: {
        // The file opens with an empty line in the place of a heading.
        L.push_back({});
        char date[48];
        std::snprintf(date, sizeof date, "%02d.%02d.%4d", d.day, d.month, d.year);
        for (const auto& r : in.rows)
            L.push_back(Num(++n) + '\t' + contBanca + '\t' + Num(Amount(in, r)) + ".00\t" + ordin + '\t' + date +
                        "\tSalarii\t" + e(r.nume) + '\t' + e(r.cont) + "\tI\tSAL");
        break;
    }
    case 23:
        L.push_back("Nr.crt,Nume,CNP,SUMA,IBAN(salariat),explicatii");
        for (const auto& r : in.rows)
            L.push_back(Num(++n) + ',' + e(r.nume) + ',' + e(r.cnp) + ',' + Num(Amount(in, r)) + ',' + e(r.cont) +
                        ",drepturi salariale");
        break;
    case 24:
    case 25: {
        const std::string sep = tip == 24 ? ";" : "\t";
        // A copy, because layout 24 changes one title and kBcrTitles is shared by the other
        // layouts.
        std::vector<std::string> titles = kBcrTitles;
        if (tip == 24) titles[8] = "Valuta(RON)";
        L.push_back(Join(titles, sep));
        const std::string order = Trim(ordin), bank = Trim(contBanca), company = Trim(firma), code = Trim(cui),
                          expl = Trim(details);
        for (const auto& r : in.rows) {
            ++n;
            const std::string cont = Trim(e(r.cont));
            // Without a payment order number each row takes its running number instead; with one,
            // all rows carry the same order. The two separators in a row leave the second details
            // column empty.
            L.push_back((order.empty() ? Num(n) : order) + sep + Num(Amount(in, r)) + ".00" + sep + cont + sep +
                        Mid(cont, 5, 4) + sep + Trim(e(r.nume)) + sep + Trim(e(r.cnp)) + sep + expl + sep + sep + "RON" +
                        sep + sep + company + sep + bank + sep + "RNCB" + sep + code);
        }
        break;
    }
    default: throw SaveError(kSaveFailed);
    }
    return {std::move(file)};
}

} // namespace rr::bank::detail
