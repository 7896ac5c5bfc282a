// The reader of the seed files.

#include "dbsetup/CsvFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rr::dbsetup::CsvError;
using rr::dbsetup::CsvField;
using rr::dbsetup::parseCsv;

TEST(SeedCsv, ReadsQuotedFieldsNullsAndLineEnds)
{
    struct Case {
        std::string text;
        std::vector<std::vector<CsvField>> rows;
    };
    // A default-made CsvField stands for null and differs from empty text, so the two lines "1,"
    // and ,"" give null for a bare empty field and "" for a quoted one.
    const CsvField null;
    const std::vector<Case> cases = {
        {"a,b\n1,x\n2,y\n", {{"1", "x"}, {"2", "y"}}},
        {"a,b\r\n1,x\r\n2,y", {{"1", "x"}, {"2", "y"}}},            // CRLF, no final line end
        {"\xEF\xBB\xBF" "a,b\n1,x\n", {{"1", "x"}}},                 // byte-order mark
        {"a,b\n1,\"x, \"\"y\"\"\nz\"\n", {{"1", "x, \"y\"\nz"}}},     // comma, quote, line break
        {"a,b\n1,\n,\"\"\n", {{"1", null}, {null, ""}}},              // null and empty text
        {"a,b\n1,\" arsurile;\"\n", {{"1", " arsurile;"}}},           // blanks kept
        {"a,b\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto t = parseCsv(c.text, "t.csv");
        EXPECT_EQ(t.header, (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(t.rows, c.rows);
    }
}

TEST(SeedCsv, MalformedTextNamesFileAndLine)
{
    struct Case {
        std::string text;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"", "t.csv: fisierul este gol"},
        {"a,b\n1,2\n3\n", "t.csv, randul 3: 1 campuri in loc de 2"},
        {"a,b\n1,2,3\n", "t.csv, randul 2: 3 campuri in loc de 2"},
        {"a,b\n1,\"open\n2,3\n", "t.csv, randul 2: ghilimele neinchise"},
        {"a,b\n1,\"x\"y\n", "t.csv, randul 2: text dupa ghilimelele de inchidere"},
        {"a,b\n1,x\"y\n", "t.csv, randul 2: ghilimele in mijlocul"},
        {"a,,b\n", "t.csv, randul 1: antet cu un nume de coloana gol"},
        {"a,b\n\"1\nx\",2\n3\n", "t.csv, randul 4: 1 campuri"},  // lines counted inside quotes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            parseCsv(c.text, "t.csv");
            // Reached only when parseCsv returns normally; without it a text wrongly accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const CsvError& e) {
            // rfind with position 0 matches only at the start of the text, so each case may give
            // just the beginning of its message.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

} // namespace
