// Tests of the shared text, number, date, fiscal-code, temporary-file and socket routines.

#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/StreetNames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace rr;

TEST(ReplaceText, ReplacesLeftToRightWithoutRescanningTheReplacement)
{
    struct Case {
        const char* source;
        const char* find;
        const char* replacement;
        bool firstOnly;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"f(:x,:x)", ":x", "1", false, "f(1,1)"},
        {":anul_curent,:anul_curent", ":anul_curent", "2022", false, "2022,2022"},
        {"aaa", "a", "aa", false, "aaaaaa"},                   // the replacement holds find
        {"v01 v01", "v01", "X", true, "X v01"},                 // first only
        {"select :schema.t", ":schema.", "s.", false, "select s.t"},
        {"ab", "ab", "ab", false, "ab"},                         // find equal to the replacement
        {"xyxy", "xy", "", false, ""},                           // shorter replacement
        {"abab", "ab", "abab", false, "abababab"},               // longer replacement
        {"aaaa", "aa", "b", false, "bb"},                        // matches do not overlap
        {"no match", "zz", "y", false, "no match"},
        {"no match", "zz", "y", true, "no match"},
        {"tail:x", ":x", "!", false, "tail!"},
        {"", "a", "b", false, ""},
        {"abc", "", "x", false, "abc"},                          // empty find leaves the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceText(c.source, c.find, c.replacement, c.firstOnly), c.expected)
            << "source «" << c.source << "» find «" << c.find << "»";
    }
}

TEST(TextRoutines, PositionsAndCounts)
{
    struct Case {
        const char* sub;
        const char* text;
        int expected;
    };
    const std::vector<Case> positions = {
        {"", "abc", 1}, {"", "", 1}, {"abcd", "abc", 0}, {"a", "abc", 1},
        {"c", "abc", 3}, {"bc", "abcbc", 2}, {"x", "", 0},
    };
    for (const auto& c : positions)
        EXPECT_EQ(TextPos(c.sub, c.text), c.expected) << "«" << c.sub << "» in «" << c.text << "»";

    EXPECT_EQ(CountChar(';', "a;b;;c"), 3);
    EXPECT_EQ(CountChar(';', ""), 0);
}

TEST(TextRoutines, SmallConversions)
{
    struct Case {
        std::string (*routine)(std::string_view);
        const char* name;
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {BlankIfEmpty, "BlankIfEmpty", "", " "},
        {BlankIfEmpty, "BlankIfEmpty", "x", "x"},
        {BlankIfEmpty, "BlankIfEmpty", " ", " "},
        {NewlinesToBr, "NewlinesToBr", "a\r\nb", "a\r<br>b"},
        {NewlinesToBr, "NewlinesToBr", "\n\n", "<br><br>"},
        {SafeIdentifier, "SafeIdentifier", "Firma S.R.L.", "Firma_S_R_L_"},
        {SafeIdentifier, "SafeIdentifier", "Școală 2", "_coal__2"},   // one "_" per letter, not per byte
        {SafeIdentifier, "SafeIdentifier", "a\xFF" "b", "a_b"},
        {BackslashToCaret, "BackslashToCaret", "C:\\Salarii\\data\\", "C:^Salarii^data^"},
        {CaretToBackslash, "CaretToBackslash", "C:^Salarii^data^", "C:\\Salarii\\data\\"},
        {SqlQuote, "SqlQuote", "it's\\x", "it''s\\x"},                  // backslashes stay
        {SqlQuote, "SqlQuote", "''", "''''"},
        {SqlQuote, "SqlQuote", "O'Brien's", "O''Brien''s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.routine(c.input), c.expected) << c.name << " of «" << c.input << "»";
}

TEST(FoldDiacritics, FoldsToPrintableAscii)
{
    struct Case {
        std::string input;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"Școală Țară", "Scoala Tara"},
        {"ȘșȚțĂăÂâÎî", "SsTtAaAaIi"},
        {"ŞşŢţ", "SsTt"},                      // the cedilla forms
        {"È˜", "S"},                           // Ș whose UTF-8 bytes were read as Windows-1252
        {"Èš", "T"},                           // Ț read the same way
        {"È™", "E?"},                          // not a listed pair
        {"Ã©", "E"},
        {"Ĺž", "S"},                           // read as Windows-1250
        {"Â´", "'"},
        {"Èx", "Ex"},                          // a first character without its partner folds alone
        {"ÈÈ˜", "ES"},                         // each character is looked at once
        {"a\\047b", "a'b"},
        {"a\\04b", "a\\04b"},
        {"\\\\047", "\\'"},
        {"ß×÷ÿ", "sx/y"},
        {"a\nb", "a?b"},
        {"\t\r", "??"},
        {std::string("a\0b", 3), "a?b"},
        {"\x7F", "?"},
        {"€ 5", "? 5"},
        {"日本", "??"},
        {"😀", "?"},                           // one character, one "?"
        {" ~AZaz09!", " ~AZaz09!"},
        // Not UTF-8: each bad byte is read as the Windows-1252 character of that byte.
        {"Ma\xEEna", "Maina"},
        {"\x8A" "coala", "Scoala"},
        {"\xC8\x98" "i", "Si"},                // well-formed UTF-8 Ș
        {"\xE2\x80", "a?"},                    // a truncated sequence: "â" and a Euro-less 0x80
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(FoldDiacritics(c.input), c.expected) << "input «" << c.input << "»";
    // every printable ASCII character is itself, with a backslash among them and without
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) printable += c;
    EXPECT_EQ(FoldDiacritics(printable), printable);
    std::string plain = printable;
    std::erase(plain, '\\');
    EXPECT_EQ(FoldDiacritics(plain), plain);
}

TEST(StrToIntOrZero, AcceptsOnlyWholeIntegers)
{
    struct Good {
        const char* text;
        std::int32_t value;
    };
    const std::vector<Good> good = {
        {"", 0}, {"0", 0}, {"42", 42}, {"-17", -17}, {"+5", 5}, {"007", 7},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
    };
    for (const auto& g : good) EXPECT_EQ(StrToIntOrZero(g.text), g.value) << "«" << g.text << "»";

    const std::vector<const char*> bad = {" ", " 5", "5 ", "1.5", "abc", "12a", "-", "+", "+-1", "0x10",
                                          "2147483648", "-2147483649"};
    for (const char* b : bad) EXPECT_THROW(StrToIntOrZero(b), std::invalid_argument) << "«" << b << "»";
}

TEST(TextToFloat, KeepsDigitsAndFirstPoint)
{
    struct Case {
        const char* text;
        bool point;
        double expected;
    };
    const std::vector<Case> cases = {
        {"", true, 0}, {"   ", true, 0}, {"abc", true, 0}, {"-5", true, 5},
        {"1.2.3", true, 1.23}, {"1.2.3", false, 123}, {"PostgreSQL 9.6.2", true, 9.62},
        {"-12,50", true, 1250}, {".5", true, 0.5}, {"5.", true, 5}, {"1 234.5 lei", true, 1234.5},
        {"0007", false, 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToFloat(c.text, c.point), c.expected) << "«" << c.text << "» point " << c.point;
}

struct RoundCase {
    double value;
    int decimals;
    double expected;
};

TEST(RoundHalfUp, NudgesValuesPrintedWithATrailingFive)
{
    const std::vector<RoundCase> cases = {
        {1.25, 1, 1.3}, {2.5, 0, 3}, {0.125, 2, 0.13}, {-1.25, 1, -1.2}, {1.24, 1, 1.2},
        {2.675, 2, 2.68}, {9.995, 2, 10}, {-9.95, 1, -9.9}, {-0.05, 1, 0}, {0.04, 1, 0},
        {1.2349, 2, 1.23}, {3.5, 0, 4}, {4.5, 0, 5}, {-2.5, 0, -2}, {2.45, 1, 2.5},
        {1234.5678, 2, 1234.57}, {-7.0, 0, -7}, {0, 2, 0}, {1350, -2, 1400},
        {1250, -2, 1200}, // the printed text ends in 0: no nudge, the tie goes to the even hundred
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfUp(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;
}

TEST(RoundDecimalText, RoundsHalfAwayFromZeroOnThePrintedText)
{
    const std::vector<RoundCase> cases = {
        {2.675, 2, 2.68}, {1.2349, 2, 1.24}, {9.995, 2, 10}, {-9.95, 1, -10}, {-0.05, 1, -0.1},
        {0.04, 1, 0}, {2.5, 0, 3}, {-2.5, 0, -3}, {99.95, 1, 100}, {0.125, 2, 0.13}, {1.005, 2, 1.01},
        {1.2344, 2, 1.23}, {-1.2344, 2, -1.23}, {999.99995, 4, 1000}, {12.34567, 4, 12.3457},
        {0, 2, 0}, {1e20, 2, 1e20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundDecimalText(c.value, c.decimals), c.expected) << c.value << " at " << c.decimals;

    EXPECT_THROW(RoundDecimalText(1.5, -1), std::invalid_argument);
}

TEST(DateRoutines, ValidityAndYmd)
{
    struct Case {
        int day, month, year;
        bool valid;
    };
    const std::vector<Case> cases = {
        {29, 2, 2023, false}, {29, 2, 2024, true}, {29, 2, 1900, false}, {29, 2, 2000, true},
        {31, 4, 2022, false}, {30, 4, 2022, true}, {31, 12, 9999, true}, {1, 1, 1, true},
        {0, 1, 2022, false}, {1, 0, 2022, false}, {1, 13, 2022, false}, {32, 1, 2022, false},
        {1, 1, 0, false}, {1, 1, 10000, false}, {-1, 1, 2022, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidDate(c.day, c.month, c.year), c.valid) << c.day << "/" << c.month << "/" << c.year;

    using namespace std::chrono;
    EXPECT_EQ(DateToYmd(2022, 5, 31), 20220531);
    EXPECT_EQ(DateToYmd(2024y / February / 29d), 20240229);
    EXPECT_EQ(DateToYmd(1y / January / 1d), 10101);
}

TEST(IsTrueText, OnlyTheServersTrue)
{
    EXPECT_TRUE(IsTrueText("t"));
    for (const char* text : {"true", "T", "f", "", "t ", "1", "y"}) EXPECT_FALSE(IsTrueText(text)) << text;
}

TEST(CheckFiscalCode, CompanyAndPersonalCodes)
{
    struct Case {
        const char* code;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"", false}, {"1", false}, {"  ", false},
        {"14399840", true}, {"14399841", false},
        {"160796", true}, {"160797", false},
        {"18547290", true}, {"19", true}, {"18", false},
        {"__14399840__", true},                    // mask blanks around the code
        {"  160796 ", true},
        {"1234567897", true}, {"1234567890", false}, // ten digits: the tenth is the check digit
        {"0987654328", true},
        {"12345678901", false}, {"123456789012", false},
        {"1800101221144", true}, {"1800101221145", false},
        {"1800101000001", true}, {"1800101000000", false}, // remainder 10: only a final 1 passes
        {"12345678901234", false},
        {"1439 9840", false}, {"1439_9840", false},  // a blank inside is not a digit
        {"RO14399840", false}, {"180010122114X", false}, {"14399-840", false},
    };
    for (const auto& c : cases) EXPECT_EQ(CheckFiscalCode(c.code), c.valid) << "«" << c.code << "»";
}

TEST(CheckIban, RomanianAndForeignCheckDigits)
{
    struct Case {
        const char* iban;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"RO49AAAA1B31007593840000", true},
        {"RO49 AAAA 1B31 0075 9384 0000", true},   // printed in groups of four
        {"ro49aaaa1b31007593840000", true},
        {"RO48AAAA1B31007593840000", false},       // wrong check digits
        {"RO49AAAA1B31007593840001", false},       // one digit mistyped
        {"RO49AAAA1B3100759384000", false},        // 23 characters
        {"RO49AAAA1B310075938400000", false},      // 25 characters
        {"RO66BACX0000001234567890", true},
        {"RO66BAC10000001234567890", false},       // the bank's code holds a digit
        {"GB82WEST12345698765432", true}, {"DE89370400440532013000", true},
        {"DE89370400440532013001", false},
        {"", false}, {"Card salariu", false}, {"1234567890", false},
        {"RO49-AAAA-1B31-0075-9384-0000", false},
    };
    for (const auto& c : cases) EXPECT_EQ(rr::CheckIban(c.iban), c.valid) << "«" << c.iban << "»";
}

TEST(NormalizeIban, TheElectronicFormOfWhatHasTheShapeOfAnIban)
{
    struct Case {
        const char* typed;
        const char* stored;
    };
    const std::vector<Case> cases = {
        {"RO49AAAA1B31007593840000", "RO49AAAA1B31007593840000"},
        {"RO49 AAAA 1B31 0075 9384 0000", "RO49AAAA1B31007593840000"},
        {" ro49 aaaa 1b31 0075 9384 0000 ", "RO49AAAA1B31007593840000"},
        {"RO49\tAAAA1B31007593840000\n", "RO49AAAA1B31007593840000"},
        {"ro48 aaaa 1b31 0075 9384 0000", "RO48AAAA1B31007593840000"},   // wrong check digits: still its form
        {"gb82 west 1234 5698 7654 32", "GB82WEST12345698765432"},
        {"  Card salariu ", "Card salariu"},                              // no IBAN: trimmed only
        {"1234 5678 90", "1234 5678 90"},
        {"RO49-AAAA-1B31-0075-9384-0000", "RO49-AAAA-1B31-0075-9384-0000"},
        {"RO49 AAAA", "RO49 AAAA"},                                       // too short for one
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(rr::NormalizeIban(c.typed), c.stored) << "«" << c.typed << "»";
}

// Points TMPDIR somewhere for one test and puts it back afterwards.
class TmpDirGuard {
public:
    explicit TmpDirGuard(const char* value)
    {
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        ::setenv("TMPDIR", value, 1);
    }
    ~TmpDirGuard()
    {
        if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

TEST(TempFiles, GivesTheTemporaryFolderAndNewFilesInIt)
{
    ScriptedDialogs scripted;
    DialogServiceGuard guard(&scripted);
    const auto folder = std::filesystem::temp_directory_path() / ("rr_test_define_tmp-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    TmpDirGuard tmp(folder.c_str());

    const std::string path = TempPath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), '/');
    EXPECT_TRUE(std::filesystem::equivalent(path, folder));

    const std::string first = TempFileName();
    const std::string second = TempFileName();
    EXPECT_NE(first, second);
    for (const auto& name : {first, second}) {
        const std::filesystem::path file(name);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << name;
        EXPECT_EQ(std::filesystem::file_size(file), 0u) << name;
        EXPECT_EQ(file.filename().string().rfind("tar", 0), 0u) << name;
        EXPECT_EQ(file.parent_path(), std::filesystem::path(path).parent_path()) << name;
    }
    EXPECT_TRUE(scripted.shown().empty());
    std::filesystem::remove_all(folder);
}

TEST(TempFiles, FailureShowsSystemErrorAndFallsBack)
{
    ScriptedDialogs scripted;
    DialogServiceGuard guard(&scripted);
    TmpDirGuard tmp("/nonexistent/rr_no_such_folder");

    EXPECT_EQ(TempPath(), "kk.tmp");
    EXPECT_EQ(TempFileName(), "kk.tmp");
    ASSERT_EQ(scripted.shown().size(), 2u);
    for (const auto& shown : scripted.shown()) {
        EXPECT_EQ(shown.kind, DialogKind::Error);
        EXPECT_EQ(shown.text, "System error");
    }
}

// A connected pair of stream sockets, closed at the end of the test.
struct SocketPair {
    int fd[2] = {-1, -1};
    SocketPair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fd), 0); }
    ~SocketPair() { closeEnd(0), closeEnd(1); }
    void closeEnd(int i)
    {
        if (fd[i] >= 0) ::close(fd[i]);
        fd[i] = -1;
    }
};

TEST(Sockets, TransfersMoreThanOneCallCarries)
{
    // Several megabytes: far more than the socket buffer, so both loops must go round.
    std::vector<unsigned char> sent(4 * 1024 * 1024 + 7);
    std::iota(sent.begin(), sent.end(), static_cast<unsigned char>(0));
    std::vector<unsigned char> received(sent.size(), 0xEE);

    SocketPair pair;
    std::size_t sentCount = 0;
    std::thread sender([&] { sentCount = SocketSendAll(pair.fd[0], sent.data(), sent.size()); });
    const std::size_t receivedCount = SocketReceiveAll(pair.fd[1], received.data(), received.size());
    sender.join();

    EXPECT_EQ(sentCount, sent.size());
    EXPECT_EQ(receivedCount, received.size());
    EXPECT_TRUE(sent == received);
    EXPECT_EQ(SocketReceiveAll(pair.fd[1], received.data(), 0), 0u);
}

TEST(Sockets, ClosedPeerAndBadSocketFailInsteadOfWaiting)
{
    {
        SocketPair pair;
        const char part[3] = {'a', 'b', 'c'};
        SocketSendAll(pair.fd[0], part, sizeof part);
        pair.closeEnd(0);
        char buffer[10];
        EXPECT_THROW(SocketReceiveAll(pair.fd[1], buffer, sizeof buffer), std::runtime_error);
    }
    {
        SocketPair pair;
        pair.closeEnd(1);
        const char data[16] = {};
        // Must come back as an error, not end the process with a broken-pipe signal.
        EXPECT_THROW(SocketSendAll(pair.fd[0], data, sizeof data), std::runtime_error);
    }
    char byte = 0;
    EXPECT_THROW(SocketReceiveAll(-1, &byte, 1), std::runtime_error);
    EXPECT_THROW(SocketSendAll(-1, &byte, 1), std::runtime_error);
}

// The program's "Str." before a street typed with its kind of street is left out; any other
// street keeps it, and an empty street gives nothing.
TEST(StreetWithPrefix, TheKindTypedWithTheStreetIsNotWrittenTwice)
{
    struct Case {
        const char* prefix;
        const char* street;
        const char* written;
    };
    const Case cases[] = {
        {"Str. ", "Memorandumului", "Str. Memorandumului"},
        {"Str. ", "Str. Memorandumului", "Str. Memorandumului"},
        {"Str. ", "str.Memorandumului", "str.Memorandumului"},
        {", Str. ", "Strada Memorandumului", ", Strada Memorandumului"},
        {", Str. ", "STR MEMORANDUMULUI", ", STR MEMORANDUMULUI"},
        {"Str.", "Bd. Eroilor", "Bd. Eroilor"},
        {" Str. ", "B-dul Eroilor", " B-dul Eroilor"},
        {"str. ", "Bulevardul Unirii", "Bulevardul Unirii"},
        {", Str. ", "Calea Victoriei", ", Calea Victoriei"},
        {"Str. ", "Aleea Rozelor", "Aleea Rozelor"},
        {"Str. ", "Al. Rozelor", "Al. Rozelor"},
        {"Str. ", "\xC8\x98os. Pantelimon", "\xC8\x98os. Pantelimon"},              // Șos.
        {"Str. ", "\xC5\x9Eoseaua Pantelimon", "\xC5\x9Eoseaua Pantelimon"},        // Şoseaua
        {"Str. ", "Pia\xC8\x9B" "a Unirii", "Pia\xC8\x9B" "a Unirii"},                    // Piața
        {"Str. ", "Splaiul Independentei", "Splaiul Independentei"},
        {"Str. ", "Intrarea Florilor", "Intrarea Florilor"},
        {" Str.", "Prel. Ghencea", " Prel. Ghencea"},
        // streets whose name only begins like a kind keep the program's word
        {"Str. ", "Stradivarius", "Str. Stradivarius"},
        {"Str. ", "Alba Iulia", "Str. Alba Iulia"},
        {"Str. ", "Calarasi", "Str. Calarasi"},
        {"Str. ", "Aleksandri", "Str. Aleksandri"},
        {"Str. ", "  Lunga  ", "Str. Lunga"},
        {"Str. ", "1 Decembrie 1918", "Str. 1 Decembrie 1918"},
        {"Str. ", "", ""},
        {"Str. ", "   ", ""},
        // a prefix without the program's word is only put in front
        {", nr. ", "Str. 5", ", nr. Str. 5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.prefix) + "|" + c.street);
        EXPECT_EQ(rr::StreetWithPrefix(c.prefix, c.street), c.written);
    }
}

} // namespace
