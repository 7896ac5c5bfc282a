// The backup-password stamp: the salted form written now and the older hexadecimal form.
#include "admin/BackupStamp.h"

#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <set>

using namespace rr::admin;

namespace {

// The older form as the server itself computes it, for comparing with ours.
std::string serverOldForm(rr::data::Connection& db, const std::string& password)
{
    // The server does the whole conversion: text cast to bytea, Base64, that text as bytes again,
    // then hexadecimal digits. The bytea cast resolves backslash escapes before anything is
    // encoded. For "a" the Base64 is "YQ==" and the result "59513d3d".
    auto r = db.execParams("select encode(cast(encode(cast($1::text as bytea), 'base64') as bytea), 'hex')",
                           {rr::data::Value(password)});
    return r.scalar().value_or("");
}

// The entries cover the bytea cast's input rules and the Base64 line length. 57 bytes give 57 / 3
// * 4 = 76 characters, where PostgreSQL's encode breaks the line; 58 bytes step over that limit
// and 200 bytes fill several lines.
const std::vector<std::string> kPasswords = {
    "a",
    "parola",
    "Parola cu spatii si ' apostrof",
    "ăîșțâ ĂÎȘȚÂ",
    "back\\\\slash",                 // an escaped backslash for the bytea cast
    "oct\\101al",                   // \101 is "A"
    "\\x41 42",                     // the hex input form
    std::string(57, 'x'),           // exactly one full line of Base64
    std::string(58, 'y'),
    std::string(200, 'z'),
};

} // namespace

TEST(BackupStamp, EachStampDiffersAndVerifies)
{
    for (const std::string& pw : std::vector<std::string>{"parola", "ăîșțâ", "a'b\\c\"d e", std::string(300, 'q')}) {
        std::set<std::string> seen;
        for (int i = 0; i < 2; ++i) {
            // Both stamps of one password go into the same set, so a stamp made without a fresh
            // salt would fail the insert on the second pass.
            const std::string stamp = makeBackupStamp(pw);
            EXPECT_TRUE(seen.insert(stamp).second) << "stamp repeated";
            // rfind with position 0 can only match at the start, so this is a prefix test.
            EXPECT_EQ(stamp.rfind("$pbkdf2-sha256$", 0), 0u) << stamp;
            EXPECT_TRUE(backupStampTextIsSafe(stamp)) << stamp;
            EXPECT_EQ(stamp.find_first_of("'\\\r\n \t"), std::string::npos) << stamp;
            EXPECT_FALSE(isOldFormBackupStamp(stamp));
            EXPECT_FALSE(backupStampIsEmpty(stamp));
            EXPECT_EQ(stamp.find(pw), std::string::npos) << "the stamp carries the password";
            EXPECT_TRUE(verifyBackupStamp(stamp, pw));
            EXPECT_FALSE(verifyBackupStamp(stamp, pw + "x"));
            // A stamp made from a real password refuses the empty one; only an empty stamp accepts
            // anything, as a later case shows.
            EXPECT_FALSE(verifyBackupStamp(stamp, ""));
        }
    }
}

TEST(BackupStamp, WrongPasswordsAndDamagedStampsFail)
{
    // The near misses differ in letter case, a missing last character and a trailing blank: the
    // password is compared exactly, neither folded nor trimmed.
    const std::string stamp = makeBackupStamp("Secret1");
    EXPECT_FALSE(verifyBackupStamp(stamp, "secret1"));
    EXPECT_FALSE(verifyBackupStamp(stamp, "Secret"));
    EXPECT_FALSE(verifyBackupStamp(stamp, "Secret1 "));
    // Each part changed in turn: the stamp accepts nothing any more.
    const auto lastDollar = stamp.rfind('$');
    std::string digestChanged = stamp;
    // 'A' becomes 'B' and any other character becomes 'A', so the digest really changes. The first
    // Base64 character holds data bits only, while a last one may hold bits that belong to no
    // byte.
    digestChanged[lastDollar + 1] = digestChanged[lastDollar + 1] == 'A' ? 'B' : 'A';
    std::string fewerIterations = stamp;
    // 8 is the length of "$100000$", both separators included. With another iteration count in the
    // stamp, find returns npos and replace throws, so this line must follow the count that
    // makeBackupStamp writes.
    fewerIterations.replace(fewerIterations.find("$100000$"), 8, "$99999$");
    for (const std::string& bad : std::vector<std::string>{digestChanged, fewerIterations, std::string("$pbkdf2-sha256$0$AAAA$AAAA"),
                                   std::string("$pbkdf2-sha256$999999999$AAAA$AAAA"),
                                   std::string("$md5$1$AAAA$AAAA"), std::string("$pbkdf2-sha256$10$!!$AAAA"),
                                   std::string("parola"), std::string("zz12")})
        EXPECT_FALSE(verifyBackupStamp(bad, "Secret1")) << bad;
}

TEST(BackupStamp, EmptyPasswordAndEmptyStamp)
{
    // No password gives no stamp, and a stamp that is empty or only blanks accepts whatever is
    // typed.
    EXPECT_EQ(makeBackupStamp(""), "");
    EXPECT_TRUE(backupStampIsEmpty(""));
    EXPECT_TRUE(backupStampIsEmpty("  \n"));
    EXPECT_TRUE(verifyBackupStamp("", "anything"));
    EXPECT_TRUE(verifyBackupStamp(" ", ""));
    EXPECT_TRUE(backupStampTextIsSafe(""));
}

TEST(BackupStamp, ForbiddenCharactersAreDetected)
{
    // The last entry needs its explicit length 3, since a plain literal would end at the zero
    // byte. Blanks are listed at the edges of the text only.
    for (const std::string& bad : std::vector<std::string>{"a'b", "a\\b", "a\nb", "a\rb", " ab", "ab ", "\tab", std::string("a\0b", 3)})
        EXPECT_FALSE(backupStampTextIsSafe(bad)) << bad;
    EXPECT_TRUE(backupStampTextIsSafe("7061726f6c610a"));
}

TEST(BackupStamp, OldFormMatchesTheServerAndVerifies)
{
    rr::test::TempDatabase database("stamp");
    rr::data::Connection db;
    db.open(database.params());
    for (const auto& pw : kPasswords) {
        const std::string server = serverOldForm(db, pw);
        // An absent server value arrives here as an empty string; stopping now avoids comparing
        // our form with nothing.
        ASSERT_FALSE(server.empty()) << pw;
        const auto ours = oldFormBackupStamp(pw);
        ASSERT_TRUE(ours.has_value()) << pw;
        EXPECT_EQ(*ours, server) << pw;
        EXPECT_TRUE(isOldFormBackupStamp(server));
        EXPECT_TRUE(verifyBackupStamp(server, pw)) << pw;
        // For the password in hex input form the added "1" leaves five digits, which bytea cannot
        // read. Verification must then answer false, not throw.
        EXPECT_FALSE(verifyBackupStamp(server, pw + "1")) << pw;
        // Stored in capitals or with surrounding blanks, it still accepts its password.
        std::string upper = server;
        for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_TRUE(verifyBackupStamp("  " + upper + " \n", pw)) << pw;
    }
}

TEST(BackupStamp, PasswordsTheServerCouldNotCastHaveNoOldForm)
{
    // In order: a backslash before a letter that starts no escape, a backslash at the end, an odd
    // number of hex digits, and a character that is no hex digit.
    for (const std::string& pw : std::vector<std::string>{"lone\\back", "end\\", "\\xabc", "\\x4g"}) {
        EXPECT_FALSE(oldFormBackupStamp(pw).has_value()) << pw;
        // The salted form takes any text.
        EXPECT_TRUE(verifyBackupStamp(makeBackupStamp(pw), pw)) << pw;
    }
    // The server is asked too, so that the missing old form is shown to follow its own refusal of
    // the cast.
    rr::test::TempDatabase database("stampbad");
    rr::data::Connection db;
    db.open(database.params());
    EXPECT_ANY_THROW(serverOldForm(db, "lone\\back"));
}
