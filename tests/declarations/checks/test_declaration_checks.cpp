// The check of an identification code through a table of cases (the check digits worked out by
// hand from the weights 2 7 9 1 4 6 3 5 8 2 7 9), the findings of a list of persons, and the
// reviewer without a window: a refusal names only the refused persons and asks nothing, the
// rest is asked once with every name in the question, and the persons without income are left
// out unless ticked.

#include "declarations/DeclarationChecks.h"
#include "declarations/DeclarationCheckReport.h"

#include "ground/Dialogs.h"

#include <gtest/gtest.h>

using namespace rr::declarations;

namespace {

struct CodeCase {
    const char* code;
    CodeVerdict verdict;
};

// The weighted sums of the first twelve digits and their remainders by 11, the check digit:
// 1800101123450: 1*2+8*7+0*9+0*1+1*4+0*6+1*3+1*5+2*8+3*2+4*7+5*9 = 165, remainder 0;
// 2800101123452: 167, remainder 2; 8800101123450: 179, remainder 3 (not 0);
// 9000101123454: 125, remainder 4; 9876543210128: 239, remainder 8.
const CodeCase kCodes[] = {
    {"1800101123450", CodeVerdict::Valid},
    {"  1800101123450 ", CodeVerdict::Valid},
    {"2800101123452", CodeVerdict::Valid},
    {"9000101123454", CodeVerdict::Valid},                // a foreign worker's NIF with a good digit
    {"9876543210128", CodeVerdict::Valid},
    {"", CodeVerdict::Missing},
    {"   ", CodeVerdict::Missing},
    {"180010112345", CodeVerdict::NotThirteenDigits},
    {"18001011234500", CodeVerdict::NotThirteenDigits},
    {"18001011234A0", CodeVerdict::NotThirteenDigits},
    {"1800101 23450", CodeVerdict::NotThirteenDigits},
    {"1800101123451", CodeVerdict::BadCheckDigit},
    {"2800101123450", CodeVerdict::BadCheckDigit},
    {"8800101123450", CodeVerdict::BadCheckDigit},
    {"9876543210123", CodeVerdict::ForeignBadCheckDigit},
    {"9000101123450", CodeVerdict::ForeignBadCheckDigit},
};

class CodeCheck : public ::testing::TestWithParam<CodeCase> {};

TEST_P(CodeCheck, Verdict)
{
    const CodeCase& c = GetParam();
    EXPECT_EQ(CheckPersonCode(c.code), c.verdict) << "'" << c.code << "'";
    EXPECT_EQ(CodeReason(CheckPersonCode(c.code), c.code).empty(), c.verdict == CodeVerdict::Valid);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodeCheck, ::testing::ValuesIn(kCodes));

std::vector<CheckedPerson> persons()
{
    return {
        {"personal", 1, "POPESCU ION", "1800101123450", true},
        {"personal", 2, "FARA COD", "", true},
        {"personal", 3, "GRESIT CIFRA", "1800101123451", true},
        {"personal", 4, "STRAIN NIF", "9876543210123", true},
        {"personal", 5, "PLECAT ANUL", "2800101123452", false},
        {"dda", 5, "SCURT COD", "12345", true},
    };
}

TEST(CheckList, FindingsByName)
{
    CheckList list;
    CheckPersons(list, persons(), true);
    ASSERT_EQ(list.findings.size(), 5u);
    using K = CheckFinding::Kind;
    const std::vector<std::pair<std::string, K>> want = {
        {"FARA COD", K::Refused}, {"GRESIT CIFRA", K::Refused}, {"STRAIN NIF", K::Asked}, {"PLECAT ANUL", K::Offered},
        {"SCURT COD", K::Refused}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(list.findings[i].name, want[i].first);
        EXPECT_EQ(list.findings[i].kind, want[i].second) << want[i].first;
    }
    EXPECT_TRUE(list.refused());
    EXPECT_TRUE(list.leftOut("personal", 5));
    EXPECT_FALSE(list.leftOut("dda", 5));
    list.findings[3].filed = true;
    EXPECT_FALSE(list.leftOut("personal", 5));
    // A monthly check does not look at the year's income.
    CheckList month;
    CheckPersons(month, persons(), false);
    EXPECT_EQ(month.findings.size(), 4u);
}

TEST(TextReviewer, RefusalNamesTheRefusedAndAsksNothing)
{
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    CheckList list;
    CheckPersons(list, persons(), true);
    EXPECT_FALSE(ReviewChecks(list));
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Warning);
    const std::string& text = dialogs.shown()[0].text;
    EXPECT_EQ(text.rfind(kRefusedText, 0), 0u);
    for (const char* name : {"FARA COD", "GRESIT CIFRA (1800101123451)", "SCURT COD (12345)"})
        EXPECT_NE(text.find(name), std::string::npos) << name;
    EXPECT_EQ(text.find("STRAIN NIF"), std::string::npos);
}

TEST(TextReviewer, TheRestIsAskedOnce)
{
    CheckList list;
    auto all = persons();
    all.erase(all.begin() + 1, all.begin() + 3);
    all.pop_back();
    CheckPersons(list, all, true);
    ASSERT_FALSE(list.refused());
    for (bool answer : {false, true}) {
        rr::ScriptedDialogs dialogs;
        rr::DialogServiceGuard guard(&dialogs);
        dialogs.answer({answer});
        EXPECT_EQ(ReviewChecks(list), answer);
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].kind, rr::DialogKind::Question);
        EXPECT_NE(dialogs.shown()[0].text.find("STRAIN NIF (9876543210123)"), std::string::npos);
        EXPECT_NE(dialogs.shown()[0].text.find("PLECAT ANUL"), std::string::npos);
        EXPECT_TRUE(list.leftOut("personal", 5));   // unticked without a window
    }
    // Nothing to say: nothing asked.
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    CheckList none;
    EXPECT_TRUE(ReviewChecks(none));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(Treatment, OfTheFindings)
{
    CheckFinding f;
    f.kind = CheckFinding::Kind::Refused;
    EXPECT_EQ(TqrVerificareDeclaratie::Treatment(f), "REFUZAT");
    f.kind = CheckFinding::Kind::Asked;
    EXPECT_EQ(TqrVerificareDeclaratie::Treatment(f), "INTREBARE");
    f.kind = CheckFinding::Kind::Offered;
    EXPECT_EQ(TqrVerificareDeclaratie::Treatment(f), "Nu se depune");
    f.filed = true;
    EXPECT_EQ(TqrVerificareDeclaratie::Treatment(f), "Se depune");
}

} // namespace
