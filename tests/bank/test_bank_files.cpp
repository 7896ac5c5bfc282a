// The bank payment files: every layout against the bytes its description gives (built here
// by hand, in Windows-1250, with CR LF line ends), the record amounts with the commission,
// the names and folders, the failures that leave no file behind, and the dBASE layouts read
// back by an independent reader (python3-dbfread).

#include "bank/BankFiles.h"
#include "data/DbfTable.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;
using rr::Decimal;
using rr::bank::BankFileInput;
using rr::bank::TransferRow;

namespace {

// The two persons in UTF-8 and as Windows-1250 writes them (ș ț Ș Ț with cedilla).
const std::string kName1 = "\xC8\x98" "ERBAN \xC8\x9A" "U\xC8\x9B" "EA";   // ȘERBAN ȚUțEA
// The literals are split because a hex escape swallows following hex digits: "\x98ERBAN" would
// read the E as part of the escape. In Windows-1250 this name has 12 bytes against 15 in UTF-8,
// and the padded layouts count the 12.
const std::string kName1Cp = "\xAA" "ERBAN \xDE" "U\xFE" "EA";
// The reader decodes byte AA as the cedilla letter U+015E, so a name read back from a dBASE file
// does not equal kName1, which holds the comma-below letters.
const std::string kName1Read = "\xC5\x9E" "ERBAN \xC5\xA2" "U\xC5\xA3" "EA";   // ŞERBAN ŢUţEA
const std::string kName2 = "O'BRIEN ANA";
// Layouts that need a bank code read characters 5 to 8 of an account, here RNCB, and layout 22
// takes what follows them as the account number, 0000000000001111.
const std::string kBank = "RO49RNCB0000000000001111";
const std::string kCont1 = "RO66BACX0000001234567890";
// A plain 10-digit number instead of a 24-character IBAN. It brings out padding and cutting by
// position: characters 5 to 8 are 5678 (layouts 24 and 25) and the text from character 9 on is 90
// (layout 22).
const std::string kCont2 = "1234567890";
const std::string kCnp1 = "1800101123456", kCnp2 = "2850202123457";

// The parse result is dereferenced without a check, so pass only literals that are valid decimals.
Decimal D(const char* s) { return *Decimal::parse(s); }

// Returns the whole content, not a digest, so a failed comparison shows the differing bytes.
// Binary mode keeps CR LF as written. A missing file and an empty one both give an empty string;
// use Listing to tell them apart.
std::string Hash(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last line gets its CR LF too. An empty list therefore means an empty file, while a list
// holding one empty string means a single CR LF, as at the top of layout 20.
std::string Bytes(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// Lists the tree below the folder with forward slashes, subfolders included, so a copy in rez
// shows up as two entries: "rez" and "rez/name". The folder itself must exist, or the iterator
// throws.
std::set<std::string> Listing(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(e.path(), folder).generic_string());
    return names;
}

class BankFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture do not meet in one folder.
        root = fs::temp_directory_path() /
               ("bkw-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left, since TearDown would not have run then.
        fs::remove_all(root);
        // The output folder sits one level below root, so a file that escaped through ".." would
        // land in root, where a test can see it and TearDown removes it.
        out = root / "out";
        fs::create_directories(out);
        // These templates belong to the build tree and are shared by the tests, so they must only
        // be read. A test that needs a different template builds its own under root.
        templates = fs::path(RIRADUR_BINARY_DIR) / "dist" / "data";
    }
    void TearDown() override { fs::remove_all(root); }

    // The common starting point: two rows chosen to differ in name, account kind and rounding.
    // Tests change single fields afterwards, so a new value here shifts the expected bytes of many
    // layouts.
    BankFileInput Input(int tip) const
    {
        BankFileInput in;
        in.tipRaportare = tip;
        in.contBanca = kBank;
        in.codois = "123";
        in.comision = D("0.3");
        in.numefirma = "ALFA SRL";
        in.cui = "RO123";
        // Differs from the payment day 5 below, so a layout that takes the wrong one of the two
        // dates is caught: layout 7 expects 15/3/2024, the others that print a full date expect 5
        // March.
        in.ziualichidarii = 15;
        in.luna = 3;
        in.anul = 2024;
        // Index 0 is a filler, so the month number 1 to 12 indexes the list directly: luna 3 gives
        // Martie.
        in.numeLuni = {"",      "Ianuarie", "Februarie", "Martie",    "Aprilie",   "Mai",     "Iunie",
                       "Iulie", "August",   "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
        in.paymentDetails = "Plata lichidare";
        in.dataAlimentarii = {2024, 3, 5};
        in.ordinPlata = "17";
        // The sum of the rounded record amounts, 1000 + 1251, and not of the raw ones, which would
        // give 2250.50.
        in.total = D("2251");
        in.folder = out.string();
        // The outer blanks are trimmed and the inner one becomes an underscore, hence plata_martie
        // in the expected names.
        in.name = "  plata martie ";
        in.templatesFolder = templates.string();
        in.ibanCecDbf = "RO11CECE0000000000000001";
        TransferRow a;
        a.nume = kName1;
        a.nnume = "\xC8\x98" "ERBAN";
        a.prenume = "\xC8\x9A" "U\xC8\x9B" "EA";
        a.cnp = kCnp1;
        a.marca = "12";
        a.cont = kCont1;
        a.nr_cont = "N001";
        a.conventie = kBank;
        a.idbanca = 1;
        a.suma = D("1000");
        // Starts as a copy, so the fields not set again below, such as conventie and idbanca, are
        // the same in both rows.
        TransferRow b = a;
        b.nume = kName2;
        b.nnume = "O'BRIEN";
        b.prenume = "ANA";
        b.cnp = kCnp2;
        b.marca = "7";
        b.cont = kCont2;
        // An empty value must leave an empty field and not drop the separator: layout 17 expects
        // the second line to start with "~".
        b.nr_cont = "";
        b.suma = D("1250.50");   // the whole amount rounds half up: 1251
        in.rows = {a, b};
        return in;
    }

    fs::path root, out, templates;
};

// ------------------------------------------------------------------ amounts

TEST_F(BankFilesTest, RecordAmountAddsTheCommissionAsTheBankFileRoundsIt)
{
    // The two results round at different points. For 1234.50 at 0.25 % the commission is 3.08625:
    // the whole-lei amount ends at 1238, while the amount with bani adds 3.09 and gives 1237.59.
    struct Case {
        const char* suma;
        const char* comision;
        bool ticked;
        const char* whole;    // the record amount of the whole-lei layouts
        const char* lei;      // layout 3's amount in lei and bani
    } cases[] = {
        {"1000", "0.3", true, "1003", "1003.00"},
        {"1250", "0.2", true, "1253", "1252.50"},      // 2.5 + 0.5 = 3 in the file
        {"1250", "0.2", false, "1250", "1250.00"},
        {"1250.50", "0.2", false, "1251", "1250.50"},  // halves up, never to even
        {"1249.49", "0", true, "1249", "1249.49"},
        {"12500", "0.3", true, "12538", "12537.50"},   // a commission of 37.5 adds 38
        {"12497", "0.3", true, "12534", "12534.49"},   // 37.491 adds 37
        {"1234.50", "0.25", true, "1238", "1237.59"},  // 3.08625 rounds to 3.09 in bani
    };
    for (const auto& c : cases) {
        BankFileInput in = Input(3);
        in.comision = D(c.comision);
        // With the switch off the percentage must have no effect: 1250 at 0.2 % stays 1250.
        in.comisionSuportat = c.ticked;
        TransferRow r;
        r.suma = D(c.suma);
        EXPECT_EQ(rr::bank::RecordAmount(in, r).toString(), c.whole) << c.suma << " at " << c.comision;
        // Two decimals are asked for explicitly, so a whole result still compares as text: 1003
        // becomes "1003.00".
        EXPECT_EQ(rr::bank::RecordAmountLei(in, r).toString(2), c.lei) << c.suma << " at " << c.comision;
    }
}

// ------------------------------------------------------------------ text layouts, golden bytes

TEST_F(BankFilesTest, EveryTextLayoutWritesItsBytes)
{
    const std::string T = "\t";
    const std::string n1 = kName1Cp, n2 = kName2;
    // The widths count Windows-1250 bytes: 12 for the first name and 11 for the second. Padding
    // the UTF-8 text to 25 would leave the first name three blanks short once converted.
    const std::string pad25_1 = n1 + std::string(25 - 12, ' '), pad25_2 = n2 + std::string(25 - 11, ' ');
    const std::string pad30_1 = n1 + std::string(30 - 12, ' '), pad30_2 = n2 + std::string(30 - 11, ' ');
    // Layouts 12 and 16 right-align the account in 20 characters. The 24-character IBAN is longer
    // than that and is expected uncut.
    const std::string cont2at20 = std::string(10, ' ') + kCont2;
    const std::string bcrTitles = "Numar OP\tSuma\tIBAN Beneficiar\tBanca Beneficiar\tNume Beneficiar\tCod fiscal "
                                  "beneficiar\tDetalii 1\tDetalii 2\tValuta (RON)\tPlata buget\tNume platitor\tIBAN "
                                  "Platitor\tBanca platitor\tCod fiscal platitor";
    // Layout 24 uses the titles of layouts 18 and 25 with semicolons for tabs, and with one title
    // spelled without its blank.
    std::string bcrTitlesSemi = bcrTitles;
    for (char& c : bcrTitlesSemi)
        if (c == '\t') c = ';';
    // 12 is the length of "Valuta (RON)" with the blank; replacing fewer characters would leave
    // its tail behind.
    bcrTitlesSemi.replace(bcrTitlesSemi.find("Valuta (RON)"), 12, "Valuta(RON)");

    struct Case {
        int tip;
        std::string file;
        std::vector<std::string> lines;
        // Rows that give no order number get this one. Layout 25 passes blanks to reach the
        // numbering 1, 2 in place of the order number.
        std::string ordin = "17";
    };
    // Amounts and dates differ by layout. 1000 lei is "1000" in layout 1, "1000.00" right-aligned
    // in 12 characters in layout 13, and 14 digits of bani in layout 15: 00000000100000. The date
    // 5 March 2024 is 240305 in layout 8, 5/3/2024 in 14, 03052024 (month first) in 15 and
    // 05-MAR-2024 in 17. Layout 3 alone keeps the bani of the second row, 1250.50. Layout 14's
    // trailer counts its header, so two rows give 3.
    const std::vector<Case> cases = {
        {1, "plata_martie.txt",
         {"Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2",
          kBank + T + kCont1 + T + "1000" + T + n1 + T + "Plata lichidare" + T + "Martie",
          kBank + T + kCont2 + T + "1251" + T + n2 + T + "Plata lichidare" + T + "Martie"}},
        {2, "plata_martie.txt",
         {"1;" + kBank + ";" + kCont1 + ";1000;" + kCnp1 + ";Plata lichidare;" + n1,
          "2;" + kBank + ";" + kCont2 + ";1251;" + kCnp2 + ";Plata lichidare;" + n2}},
        {3, "plata_martie.txt", {kCont1 + ",1000.00", kCont2 + ",1250.50"}},
        {8, "plata_martie.txt",
         {"1,1000,RON," + kBank + "," + n1 + ",,," + kCnp1 + "," + kCont1 + ",Plata lichidare,,,,240305,NORMAL",
          "2,1251,RON," + kBank + "," + n2 + ",,," + kCnp2 + "," + kCont2 + ",Plata lichidare,,,,240305,NORMAL"}},
        {12, "plata_martie.txt",
         {"\"" + pad25_1 + "\" \"" + kCnp1 + "   \"  \"" + kCont1 + "\" \"1000\"",
          "\"" + pad25_2 + "\" \"" + kCnp2 + "   \"  \"" + cont2at20 + "\" \"1251\""}},
        {13, "plata_martie.txt",
         {kBank + kCont1 + "     1000.00" + pad25_1, kBank + kCont2 + "     1251.00" + pad25_2}},
        {14, "plata_martie.txt",
         {"\"HEADER\" \"RO123\" \"" + kBank + "\" \"5/3/2024\"",
          "\"" + n1 + "\" \"" + kCnp1 + "\" \"" + kCont1 + "\" 1000",
          "\"" + n2 + "\" \"" + kCnp2 + "\" \"" + kCont2 + "\" 1251",
          "\"Nr.inregistrari\" 3 \"TOTAL\" 2251"}},
        {15, "plata_martie.txt",
         {"0001;123;" + kCont1 + ";RON;00000000100000;C;03052024;salariu " + n1 + " Martie 2024;",
          "0002;123;" + kCont2 + ";RON;00000000125100;C;03052024;salariu " + n2 + " Martie 2024;"}},
        {16, "plata_martie.txt",
         {"\"" + pad30_1 + "\" \"" + kCnp1 + "\"  \"" + kCont1 + "\" 1000",
          "\"" + pad30_2 + "\" \"" + kCnp2 + "\"  \"" + cont2at20 + "\" 1251"}},
        {17, "plata_martie.txt",
         {"N001~" + kCont1 + "~~RON~1000.00~05-MAR-2024~05-MAR-2024~SAL~C~" + n1 + "~",
          "~" + kCont2 + "~~RON~1251.00~05-MAR-2024~05-MAR-2024~SAL~C~" + n2 + "~",
          "123~" + kBank + "~~RON~2251.00~05-MAR-2024~05-MAR-2024~SAL~D~" + kBank}},
        {22, "plata_martie.txt",
         {"Nr. referinta;Suma totala;IBAN Beneficiar;Nr. cont baneficiar;Beneficiar IsIBAN;Nume beneficiar;Detalii "
          "1;Detalii 2;Cod banca beneficiar;IBAN;Numar cont;Cod banca;Nume platitor;Cod fiscal;Buget;Tip plata",
          "1;1000.00;" + kCont1 + ";0000001234567890;DA;" + n1 + ";Plata lichidare;;RNCB;" + kBank +
              ";0000000000001111;RNCB;ALFA SRL;RO123;NU;0",
          "2;1251.00;" + kCont2 + ";90;DA;" + n2 + ";Plata lichidare;;RNCB;" + kBank +
              ";0000000000001111;RNCB;ALFA SRL;RO123;NU;0"}},
        {18, "plata_martie.csv",
         {bcrTitles,
          "17\t1000.00\t" + kCont1 + "\tRNCB\t" + n1 + T + kCnp1 + "\t \t \tRON\t \t            ALFA SRL\t" + kBank +
              "\tRNCB\tRO123",
          "17\t1251.00\t" + kCont2 + "\tRNCB\t" + n2 + T + kCnp2 + "\t \t \tRON\t \t            ALFA SRL\t" + kBank +
              "\tRNCB\tRO123"}},
        {19, "plata_martie.csv",
         {"Descriere tanzactie cont platitor;salarii luna Martie 2024", "Cont platitor; " + kBank + " ",
          "Descriere tranzactie cont beneficar;Cont beneficiar;Suma;CNP beneficar;Nume beneficiar;Nr. evidenta plata",
          "salarii luna Martie 2024;" + kCont1 + ";1000;" + kCnp1 + ";" + n1 + ";1",
          "salarii luna Martie 2024;" + kCont2 + ";1251;" + kCnp2 + ";" + n2 + ";2"}},
        {20, "plata_martie.csv",
         {"", "1\t" + kBank + "\t1000.00\t17\t05.03.2024\tSalarii\t" + n1 + T + kCont1 + "\tI\tSAL",
          "2\t" + kBank + "\t1251.00\t17\t05.03.2024\tSalarii\t" + n2 + T + kCont2 + "\tI\tSAL"}},
        {23, "plata_martie.csv",
         {"Nr.crt,Nume,CNP,SUMA,IBAN(salariat),explicatii",
          "1," + n1 + "," + kCnp1 + ",1000," + kCont1 + ",drepturi salariale",
          "2," + n2 + "," + kCnp2 + ",1251," + kCont2 + ",drepturi salariale"}},
        {24, "plata_martie.csv",
         {bcrTitlesSemi,
          "17;1000.00;" + kCont1 + ";BACX;" + n1 + ";" + kCnp1 + ";Plata lichidare;;RON;;ALFA SRL;" + kBank + ";RNCB;RO123",
          "17;1251.00;" + kCont2 + ";5678;" + n2 + ";" + kCnp2 + ";Plata lichidare;;RON;;ALFA SRL;" + kBank +
              ";RNCB;RO123"}},
        {25, "plata_martie.csv",
         {bcrTitles,
          "1\t1000.00\t" + kCont1 + "\tBACX\t" + n1 + T + kCnp1 + "\tPlata lichidare\t\tRON\t\tALFA SRL\t" + kBank +
              "\tRNCB\tRO123",
          "2\t1251.00\t" + kCont2 + "\t5678\t" + n2 + T + kCnp2 + "\tPlata lichidare\t\tRON\t\tALFA SRL\t" + kBank +
              "\tRNCB\tRO123"},
         "  "},   // an order number of blanks only: the rows are numbered
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.tip));
        // Only the amount is set in the row, so the result depends on it and on the two commission
        // settings alone.
        fs::remove_all(out);
        // The same input goes through both functions, which keeps the pair of expected amounts in
        // a table line comparable.
        fs::create_directories(out);
        BankFileInput in = Input(c.tip);
        in.ordinPlata = c.ordin;
        if (c.tip == 18 || c.tip == 20) in.ordinPlata = "17";
        const auto result = rr::bank::WriteBankFile(in);
        EXPECT_EQ(result.message, "Salvarea incheiata cu succes!");
        // A problem with the copy in rez is reported here and not by an exception, so the success
        // message alone does not prove that the copy exists.
        EXPECT_EQ(result.laterFailure, "");
        // An exact set, so a leftover temporary file would fail the test as well as a missing
        // copy.
        EXPECT_EQ(Listing(out), (std::set<std::string>{c.file, "rez", "rez/" + c.file}));
        EXPECT_EQ(Hash(out / c.file), Bytes(c.lines));
        EXPECT_EQ(Hash(out / "rez" / c.file), Bytes(c.lines));
    }
}

TEST_F(BankFilesTest, OfflineLayoutWritesTwoFilesWithoutCopy)
{
    // This layout uses two fixed file names; the name typed in the input plays no part, and no rez
    // folder appears.
    BankFileInput in = Input(21);
    const auto result = rr::bank::WriteBankFile(in);
    EXPECT_EQ(Listing(out), (std::set<std::string>{"beneficiari.txt", "sume.txt"}));
    EXPECT_EQ(result.message, "Salvarea incheiata cu succes!");
    EXPECT_EQ(Hash(out / "beneficiari.txt"),
              Bytes({"Nume;Prenume;CNP;IBAN;CUI;Moneda;",
                     "\xAA" "ERBAN;\xDE" "U\xFE" "EA;" + kCnp1 + ";" + kCont1 + ";RO123;RON;",
                     "O'BRIEN;ANA;" + kCnp2 + ";" + kCont2 + ";RO123;RON;"}));
    // The amounts are whole lei here, so 1250.50 appears as 1251. The explanation joins details
    // and month with two blanks.
    EXPECT_EQ(Hash(out / "sume.txt"),
              Bytes({"Nume;Prenume;CNP;Cont;Suma;Explicatii;",
                     "\xAA" "ERBAN;\xDE" "U\xFE" "EA;" + kCnp1 + ";" + kCont1 + ";1000;Plata lichidare  Martie 2024;",
                     "O'BRIEN;ANA;" + kCnp2 + ";" + kCont2 + ";1251;Plata lichidare  Martie 2024;"}));

    // A kind without the name and first name apart stops before any file.
    fs::remove_all(out);
    fs::create_directories(out);
    // Only the second row lacks the split name; the first is still complete. The empty folder
    // afterwards shows that neither file was left with just the first row in it.
    in.rows[1].hasNumePrenume = false;
    EXPECT_THROW(rr::bank::WriteBankFile(in), std::runtime_error);
    EXPECT_TRUE(Listing(out).empty());
}

TEST_F(BankFilesTest, EmptyTransferWritesHeadersAndTrailersOnly)
{
    // Layout 2 has neither header nor trailer, so its file is empty. Layout 14 counts its header
    // line and gives 1, and its total is right-aligned: four blanks and a 0 take the same five
    // characters as a blank and 2251.
    struct Case {
        int tip;
        std::string bytes;
    } cases[] = {
        {1, "Cont sursa\tCont destinatie\tSuma\tBeneficiar\tDetalii 1\tDetalii 2\r\n"},
        {2, ""},
        {14, "\"HEADER\" \"RO123\" \"" + kBank + "\" \"5/3/2024\"\r\n\"Nr.inregistrari\" 1 \"TOTAL\"    0\r\n"},
        {17, "123~" + kBank + "~~RON~0.00~05-MAR-2024~05-MAR-2024~SAL~D~" + kBank + "\r\n"},
        {20, "\r\n"},
        {19, "Descriere tanzactie cont platitor;salarii luna Martie 2024\r\nCont platitor; " + kBank +
                 " \r\nDescriere tranzactie cont beneficar;Cont beneficiar;Suma;CNP beneficar;Nume beneficiar;Nr. "
                 "evidenta plata\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.tip));
        BankFileInput in = Input(c.tip);
        // The input's own total stays at 2251 while the trailers of layouts 14 and 17 must show 0,
        // so those totals have to come from the rows written.
        in.rows.clear();
        rr::bank::WriteBankFile(in);
        // This shortcut fits the layouts in this table only: layout 22 is above 18 but writes a
        // .txt file.
        const std::string file = c.tip >= 18 ? "plata_martie.csv" : "plata_martie.txt";
        EXPECT_EQ(Hash(out / file), c.bytes);
    }
}

TEST_F(BankFilesTest, TextCodePageFoldsWhatWindows1250Lacks)
{
    // ă â î keep their Windows-1250 bytes, ș ț Ș Ț take the cedilla ones, ñ and ø (not in the
    // code page) fold to plain letters, the apostrophe stays.
    BankFileInput in = Input(23);
    in.rows.resize(1);
    // The ș and ț letters with a comma below do not exist in Windows-1250, which is why they need
    // a mapping of their own and not only the code page conversion.
    in.rows[0].nume = "\xC4\x83\xC3\xA2\xC3\xAE \xC8\x99\xC8\x9B\xC8\x98\xC8\x9A \xC3\xB1\xC3\xB8 D'ARC";
    rr::bank::WriteBankFile(in);
    EXPECT_EQ(Hash(out / "plata_martie.csv"), Bytes({"Nr.crt,Nume,CNP,SUMA,IBAN(salariat),explicatii",
                                                     "1,\xE3\xE2\xEE \xBA\xFE\xAA\xDE no D'ARC," + kCnp1 + ",1000," +
                                                         kCont1 + ",drepturi salariale"}));
}

TEST_F(BankFilesTest, CommissionReachesTheFile)
{
    BankFileInput in = Input(1);
    in.comisionSuportat = true;
    in.rows[1].suma = D("1250");
    in.comision = D("0.2");
    rr::bank::WriteBankFile(in);
    const std::string bytes = Hash(out / "plata_martie.txt");
    // The tabs on both sides pin the match to a whole field, so the digits cannot be found inside
    // an account number.
    EXPECT_NE(bytes.find("\t1002\t"), std::string::npos);   // 1000 at 0.2 %: 2 + 0.5 truncates to 2
    EXPECT_NE(bytes.find("\t1253\t"), std::string::npos);   // 1250 at 0.2 %: 2.5 + 0.5 gives 3

    BankFileInput brd = Input(3);
    brd.comisionSuportat = true;
    brd.comision = D("0.25");
    brd.rows.resize(1);
    brd.rows[0].suma = D("1234.50");
    rr::bank::WriteBankFile(brd);
    // Layout 3 writes to the same file name as layout 1 above and replaces its content. The
    // commission of 3.08625 is added as 3.09, giving 1234.50 + 3.09 = 1237.59.
    EXPECT_EQ(Hash(out / "plata_martie.txt"), Bytes({kCont1 + ",1237.59"}));
}

// ------------------------------------------------------------------ names and folders

TEST_F(BankFilesTest, NamesStayInsideTheChosenFolder)
{
    BankFileInput in = Input(1);
    in.numefirma = "  ALFA  SRL ";
    in.luna = 1;
    in.anul = 2025;
    // The company name loses its outer blanks but keeps the two inner ones, and the month is
    // padded to two digits.
    EXPECT_EQ(rr::bank::DefaultBankFileName(in), "banca_ALFA  SRL_2025_01");
    in.name = rr::bank::DefaultBankFileName(in);
    auto result = rr::bank::WriteBankFile(in);
    // The default name becomes a file name only when saving: two inner blanks turn into two
    // underscores, not one. The saved file comes first in the list and the copy in rez second.
    EXPECT_EQ(result.files, (std::vector<std::string>{(out / "banca_ALFA__SRL_2025_01.txt").string(),
                                                      (out / "rez" / "banca_ALFA__SRL_2025_01.txt").string()}));
    // Saving again replaces both without complaint.
    EXPECT_NO_THROW(rr::bank::WriteBankFile(in));

    // A company name with separators gives a default name without them.
    in.numefirma = "A/B\\C SRL";
    // In the default name separators are replaced, whereas a typed name that contains them is
    // refused further down. Without the replacement such a company could not save under its own
    // default name.
    EXPECT_EQ(rr::bank::DefaultBankFileName(in), "banca_A_B_C SRL_2025_01");

    // An emptied name writes only the extension.
    fs::remove_all(out);
    fs::create_directories(out);
    in.name = "";
    rr::bank::WriteBankFile(in);
    EXPECT_EQ(Listing(out), (std::set<std::string>{".txt", "rez", "rez/.txt"}));

    // A typed name that leads elsewhere is refused, and nothing is written anywhere.
    for (const char* bad : {"../plata", "sub/plata", "sub\\plata", "..\\..\\plata", "/tmp/plata"}) {
        // Both slash kinds are tried, because a backslash is an ordinary character in a file name
        // on Linux and would not be caught by path handling there.
        SCOPED_TRACE(bad);
        fs::remove_all(out);
        fs::create_directories(out);
        in.name = bad;
        try {
            rr::bank::WriteBankFile(in);
            // Reached when the call returns normally. It records the failure without leaving the
            // test, so the folder checks below still run.
            ADD_FAILURE() << "not refused";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Numele fisierului nu poate contine caracterele / sau \\ !");
        }
        // Checks that the output folder itself survived and is empty; the next check looks at the
        // place "../plata" would lead to.
        EXPECT_TRUE(Listing(root).count("out") == 1 && Listing(out).empty());
        EXPECT_FALSE(fs::exists(root / "plata.txt"));
    }

    // Layouts 0, 9 and above 25 write nothing.
    for (int tip : {0, 9, 26}) {
        in = Input(tip);
        fs::remove_all(out);
        fs::create_directories(out);
        result = rr::bank::WriteBankFile(in);
        // An unknown layout is no error: the call returns without throwing, and the empty message
        // keeps it apart from a successful save.
        EXPECT_TRUE(result.files.empty());
        EXPECT_EQ(result.message, "");
        EXPECT_TRUE(Listing(out).empty());
    }
}

TEST_F(BankFilesTest, FailuresLeaveNoHalfFile)
{
    // The file's place is taken by a folder: the save fails and leaves no temporary file.
    BankFileInput in = Input(24);
    // The entry inside makes the folder non-empty, so it can neither be replaced by a file nor
    // taken away by a plain remove.
    fs::create_directories(out / "plata_martie.csv" / "x");
    try {
        rr::bank::WriteBankFile(in);
        ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(),
                     "Atentie!!!\n\rSalvarea nu poate fi efectuata!\n\rPosibil fisierul este deschis de alta aplicatie");
    }
    // No rez folder either: when the file itself fails, the copy is not attempted or leaves no
    // trace.
    EXPECT_EQ(Listing(out), (std::set<std::string>{"plata_martie.csv", "plata_martie.csv/x"}));

    // A folder that does not exist.
    in = Input(1);
    in.folder = (root / "missing").string();
    EXPECT_THROW(rr::bank::WriteBankFile(in), std::runtime_error);
    // The chosen folder must exist beforehand; a missing one is an error and is not created.
    EXPECT_FALSE(fs::exists(root / "missing"));

    // The copy in rez cannot be made: the file itself is saved, the failure comes after.
    fs::remove_all(out);
    fs::create_directories(out);
    { std::ofstream(out / "rez") << "x"; }
    in = Input(1);
    const auto result = rr::bank::WriteBankFile(in);
    // The two outcomes are reported side by side: the message tells of the main file, laterFailure
    // of the copy. A caller that reads only the message misses the second.
    EXPECT_EQ(result.message, "Salvarea incheiata cu succes!");
    EXPECT_EQ(result.laterFailure, "Salvarea nu poate fi efectuata!");
    // "rez" is the plain file put there by the test, still in the way and not replaced by a
    // folder.
    EXPECT_EQ(Listing(out), (std::set<std::string>{"plata_martie.txt", "rez"}));
}

// ------------------------------------------------------------------ dBASE layouts

struct DbfContent {
    // The name dbfread derives from the language byte in the file's header, so it checks what the
    // writer declares and not only how the text was encoded.
    std::string encoding;
    std::vector<std::string> fields;
    // Values are kept as text in field order, with an empty string for a null.
    std::vector<std::vector<std::string>> rows;
};

// The file as python3-dbfread reads it (numbers with decimals written with two of them).
DbfContent ReadDbf(const fs::path& file)
{
    // The path travels as an argument and is not pasted into the script, so it needs no quoting.
    // json.dumps escapes non-ASCII letters, so the output does not depend on the console's
    // encoding.
    QProcess p;
    p.start("/usr/bin/python3",
            {"-c",
             "import dbfread,sys,json\n"
             "t=dbfread.DBF(sys.argv[1])\n"
             "rows=[[('%.2f'%v if isinstance(v,float) else ('' if v is None else str(v))) for v in r.values()] for r in t]\n"
             "sys.stdout.write(json.dumps({'enc':t.encoding,'fields':[f.name for f in t.fields],'rows':rows}))\n",
             QString::fromStdString(file.string())});
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. If Python
    // fails, the result stays empty and the caller's comparisons fail too.
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    DbfContent c;
    c.encoding = o["enc"].toString().toStdString();
    for (const auto& f : o["fields"].toArray()) c.fields.push_back(f.toString().toStdString());
    for (const auto& r : o["rows"].toArray()) {
        std::vector<std::string> row;
        for (const auto& v : r.toArray()) row.push_back(v.toString().toStdString());
        c.rows.push_back(row);
    }
    return c;
}

TEST_F(BankFilesTest, EveryDbaseLayoutFillsAPrivateCopyOfItsTemplate)
{
    // The content of the templates before any save, compared again at the end of the test to show
    // that the layouts fill copies.
    std::map<std::string, std::string> before;
    // The bank layouts' templates (the contributions' cumulation template, the attendance
    // sheet's hours table and the insurance declarations' files live beside them).
    const std::set<std::string> others{"viramente.dbf", "ore.dbf", "cap1.dbf", "cap2.dbf", "a11.dbf", "a12.dbf",
                                       "3A.dbf",        "3B.dbf",  "3C.dbf",   "a1.dbf",  "a2.dbf",  "pl.dbf",
                                       "ca1.dbf",       "ca2.dbf", "contr.dbf"};
    for (const auto& e : fs::directory_iterator(templates))
        if (e.path().extension() == ".dbf" && !others.count(e.path().filename().string()))
            before[e.path().filename().string()] = Hash(e.path());
    // Stops the test if the template folder holds an unexpected number of files. A new dBASE file
    // there belongs either in the list above or in this count.
    ASSERT_EQ(before.size(), 11u);

    const std::string n1 = kName1Read, n2 = kName2;
    const std::string expl = "Plata lichidare  Martie 2024";
    struct Case {
        int tip;
        // Selects a second form for the same layout number. For layouts 4, 10 and 11 it changes
        // the fields but not the file name; for layout 2 it turns the text file into a dBASE one.
        bool ulbo;
        std::string file;
        std::vector<std::string> fields;
        std::vector<std::vector<std::string>> rows;
    };
    // The same amount is stored differently: 1251 lei reads as "1251.00" in layout 5, "1251" in
    // layouts 6 and 7, and 125100 bani in layout 10 without the switch. Layout 4 without the
    // switch puts a total record before the rows, so two rows make three records.
    const std::vector<Case> cases = {
        {2, true, "CR_CEC.dbf", {"NR_ORD", "CONTIBAN", "CONT", "SUMA", "CNP", "EXPL", "NUME"},
         {{"1", "RO11CECE0000000000000001", kCont1, "1000.00", kCnp1, expl, n1},
          {"2", "RO11CECE0000000000000001", kCont2, "1251.00", kCnp2, expl, n2}}},
        {4, false, "fcard.dbf", {"CODOIS", "CONTAP", "SUMA", "DBCR", "MARCA", "CNP", "DATVAL", "CONTPE"},
         {{"123", "000000000000", "2251.00", "C", "", "", "20240305", ""},
          {"123", kCont1, "1000.00", "C", "12", kCnp1, "20240305", "000000000000"},
          {"123", kCont2, "1251.00", "C", "7", kCnp2, "20240305", "000000000000"}}},
        {4, true, "fcard.dbf", {"NUME", "SUMA", "CONT", "CODN"},
         {{n1, "1000.00", kCont1, kCnp1}, {n2, "1251.00", kCont2, kCnp2}}},
        {5, false, "tiriac.dbf", {"CONT_IBAN", "NUME", "SUMA", "EXPLICATIE", "CNP"},
         {{kCont1, n1, "1000.00", expl, kCnp1}, {kCont2, n2, "1251.00", expl, kCnp2}}},
        {6, true, "transilv.dbf", {"NR", "SINT", "CONT", "NUME", "SUMA", "CNP"},
         {{"1", "01201", kCont1, n1, "1000", kCnp1}, {"2", "01201", kCont2, n2, "1251", kCnp2}}},
        {6, false, "transilv.dbf", {"NUMEPREN", "CNP", "CONTCARD", "SUMA"},
         {{n1, kCnp1, kCont1, "1000"}, {n2, kCnp2, kCont2, "1251"}}},
        {7, false, "bankpost.dbf", {"CONTCARD", "SUMA", "NUME", "CNP", "DATALICHID"},
         {{kCont1, "1000", n1, kCnp1, "15/3/2024"}, {kCont2, "1251", n2, kCnp2, "15/3/2024"}}},
        {10, false, "banca.dbf", {"CONT", "SUMA", "NUME"}, {{kCont1, "100000", n1}, {kCont2, "125100", n2}}},
        {10, true, "banca.dbf", {"NUME", "SUMA", "CONT", "CODN"},
         {{n1, "1000.00", kCont1, kCnp1}, {n2, "1251.00", kCont2, kCnp2}}},
        {11, false, kBank + ".dbf", {"ID_CONV", "CIBAN", "ID_CLIENT", "NUME_PREN", "CNP", "SUMA"},
         {{kBank, kCont1, "N001", n1, kCnp1, "1000.00"}, {kBank, kCont2, "", n2, kCnp2, "1251.00"}}},
        {11, true, kBank + ".dbf", {"NUME", "SUMA", "CONT", "CODN"},
         {{n1, "1000.00", kCont1, kCnp1}, {n2, "1251.00", kCont2, kCnp2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("layout " + std::to_string(c.tip) + (c.ulbo ? " ulbo" : ""));
        fs::remove_all(out);
        fs::create_directories(out);
        BankFileInput in = Input(c.tip);
        in.ulbo = c.ulbo;
        const auto result = rr::bank::WriteBankFile(in);
        // The wording differs from the text layouts' success message, so the two must not be
        // merged into one constant.
        EXPECT_EQ(result.message, "Salvarea s-a incheiat cu succes!");
        EXPECT_EQ(result.files, std::vector<std::string>{(out / c.file).string()});
        EXPECT_EQ(Listing(out), std::set<std::string>{c.file});   // no copy in rez, no leftovers
        const DbfContent d = ReadDbf(out / c.file);
        EXPECT_EQ(d.encoding, "cp1250");
        EXPECT_EQ(d.fields, c.fields);
        EXPECT_EQ(d.rows, c.rows);
    }

    // BCR's first record carries the total of the records as written (each amount rounded to
    // whole lei), whatever the transfer's own total says, and its sign; with no rows it is alone.
    BankFileInput in = Input(4);
    // The raw sum of the rows, which differs from the written records' 1000 + 1251 = 2251, so
    // taking this field for the first record would show.
    in.total = D("2250.50");
    rr::bank::WriteBankFile(in);
    EXPECT_EQ(ReadDbf(out / "fcard.dbf").rows.at(0).at(2), "2251.00");
    in.rows.resize(1);
    // A negative sum turns the sign field of the total record from C to D; the amount keeps its
    // minus.
    in.rows[0].suma = D("-50");
    rr::bank::WriteBankFile(in);
    EXPECT_EQ(ReadDbf(out / "fcard.dbf").rows.at(0),
              (std::vector<std::string>{"123", "000000000000", "-50.00", "D", "", "", "20240305", ""}));
    in.rows.clear();
    in.total = Decimal();
    rr::bank::WriteBankFile(in);
    // A zero total counts as C, so D is expected only below zero.
    EXPECT_EQ(ReadDbf(out / "fcard.dbf").rows,
              (std::vector<std::vector<std::string>>{{"123", "000000000000", "0.00", "C", "", "", "20240305", ""}}));
    // BRD with an empty collecting account writes brd.dbf.
    in = Input(11);
    // The account normally names the file, so an empty one would otherwise leave nothing before
    // the extension.
    in.contBanca = "";
    rr::bank::WriteBankFile(in);
    EXPECT_TRUE(fs::exists(out / "brd.dbf"));
    // Layout 2 without the switch writes its text file and no dBASE file.
    fs::remove_all(out);
    fs::create_directories(out);
    in = Input(2);
    rr::bank::WriteBankFile(in);
    EXPECT_EQ(Listing(out), (std::set<std::string>{"plata_martie.txt", "rez", "rez/plata_martie.txt"}));

    // Runs after all the saves above, so a layout that wrote into its template would be named
    // here.
    for (const auto& [name, bytes] : before) EXPECT_EQ(Hash(templates / name), bytes) << name << " changed";
}

TEST_F(BankFilesTest, DbaseFailuresLeaveNothing)
{
    // A template lacking a field the layout fills.
    const fs::path own = root / "data";
    fs::create_directories(own);
    // Layout 7 also fills DATALICHID, which this template lacks; the other four fields are there,
    // so the missing one is the only reason to fail.
    rr::data::DbfTable::createTable((own / "bankpost.dbf").string(),
                                    {{"CONTCARD", 'C', 34, 0}, {"SUMA", 'C', 15, 0}, {"NUME", 'C', 60, 0}, {"CNP", 'C', 13, 0}});
    BankFileInput in = Input(7);
    in.templatesFolder = own.string();
    EXPECT_THROW(rr::bank::WriteBankFile(in), std::runtime_error);
    EXPECT_TRUE(Listing(out).empty());

    // Layout 7 builds its date from ziualichidarii, luna and anul, so 31 April and day 0 give no
    // valid date. The three cases share one message, and the label tells them apart in the output.
    struct Case {
        const char* what;
        int tip;
        int luna;
        int ziua;
        std::string templatesFolder;
    } cases[] = {
        {"no template", 5, 3, 15, (root / "none").string()},
        {"day 31 of April", 7, 4, 31, templates.string()},
        {"day 0", 7, 3, 0, templates.string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        in = Input(c.tip);
        in.luna = c.luna;
        in.ziualichidarii = c.ziua;
        in.templatesFolder = c.templatesFolder;
        try {
            rr::bank::WriteBankFile(in);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Salvarea nu poate fi efectuata!");
        }
        // The folder is not emptied between cases, so a file left by one case would fail the
        // following ones too.
        EXPECT_TRUE(Listing(out).empty());
    }

    // An amount too wide for its column fails whole: an older output stays as it was.
    in = Input(5);
    // A good save first, so there is an older output to lose.
    rr::bank::WriteBankFile(in);
    const std::string older = Hash(out / "tiriac.dbf");
    // Only the second row is too wide; the first would fit. An unchanged older file shows that
    // records are not written straight into it.
    in.rows[1].suma = D("123456789012345");
    EXPECT_THROW(rr::bank::WriteBankFile(in), std::runtime_error);
    EXPECT_EQ(Hash(out / "tiriac.dbf"), older);
    // Nothing besides the older file, so the failed attempt leaves no temporary file behind.
    EXPECT_EQ(Listing(out), std::set<std::string>{"tiriac.dbf"});
}

} // namespace
