// The time system's Access database read through mdbtools' library, on files of the tests' own
// JET 4 writer that mdb-tables and mdb-export read first: every kind of column the reader turns
// into text (letters beyond ASCII, negative numbers, dates, NULLs), a table over many data
// pages in its order, columns asked by name in any case and order, and the refusals (also of a
// file cut short).

#include "exchange/AccessDatabase.h"
#include "exchange/AttendanceImport.h"

#include "support/JetWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

using namespace rr::exchange;
using T = rr::test::JetColumn::Type;

namespace {

class AccessDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() / ("access-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = (dir / "Prezenta de proba.mdb").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::filesystem::path dir;
    std::string path;
};

rr::test::JetTable Kinds()
{
    return {"Tabela",
            {{"Nume", T::Text, 40}, {"Mic", T::Integer}, {"Numar", T::Long}, {"Valoare", T::Double}, {"Ziua", T::Date}},
            {{std::string("Ștefan Țară"), std::string("-7"), std::string("-2147483648"), std::string("2.5"),
              std::string("2024-02-29")},
             {std::string("O\"K, da"), std::string("32767"), std::string("2147483647"), std::string("-0.125"),
              std::string("1900-03-01")},
             {std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt},
             {std::string(""), std::string("0"), std::string("0"), std::string("0"), std::string("2099-12-31")}}};
}

TEST_F(AccessDatabaseTest, EveryKindOfColumnReadsAsItsText)
{
    rr::test::WriteJetDatabase(path, {Kinds()});
    const auto tables = rr::test::MdbTables(path);
    ASSERT_EQ(tables.status, 0) << tables.text;
    EXPECT_EQ(tables.text, "Tabela\n");
    const auto exported = rr::test::MdbExport(path, "Tabela");
    ASSERT_EQ(exported.status, 0) << exported.text;
    EXPECT_EQ(exported.text, "Nume,Mic,Numar,Valoare,Ziua\n"
                             "\"Ștefan Țară\",-7,-2147483648,2.5,\"2024-02-29\"\n"
                             "\"O\"\"K, da\",32767,2147483647,-0.125,\"1900-03-01\"\n"
                             ",,,,\n"
                             ",0,0,0,\"2099-12-31\"\n");   // an empty text as mdb-export shows it
    // Asked in another order and case; a NULL is an empty value.
    const AccessTable t = ReadAccessTable(path, "tabela", {"ZIUA", "nume", "Numar", "Mic", "Valoare"});
    ASSERT_EQ(t.rows(), 4u);
    ASSERT_EQ(t.columns(), 5u);
    const char* expected[4][5] = {{"2024-02-29", "Ștefan Țară", "-2147483648", "-7", "2.5"},
                                  {"1900-03-01", "O\"K, da", "2147483647", "32767", "-0.125"},
                                  {"", "", "", "", ""},
                                  {"2099-12-31", "", "0", "0", "0"}};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 5; ++c) EXPECT_EQ(t.at(r, c), expected[r][c]) << r << "," << c;
}

TEST_F(AccessDatabaseTest, CompressedTextReadsAsItsLetters)
{
    // Text as Access writes it with compression, beside the same text uncompressed: letters of
    // ASCII, letters of one byte beyond it, letters of two bytes (the form switches and back).
    rr::test::JetTable t{"Tabela", {{"Scurt", T::Text, 40, true}, {"Lung", T::Text, 40}}, {}};
    const std::vector<std::string> texts = {"001000123", "S1", "café", "Ștefan Țară", "a\"b,c", "", "x"};
    for (const auto& text : texts) t.rows.push_back({text, text});
    t.rows.push_back({std::nullopt, std::nullopt});
    rr::test::WriteJetDatabase(path, {t});
    const auto exported = rr::test::MdbExport(path, "Tabela");
    ASSERT_EQ(exported.status, 0) << exported.text;
    EXPECT_EQ(exported.text, "Scurt,Lung\n\"001000123\",\"001000123\"\n\"S1\",\"S1\"\n\"café\",\"café\"\n"
                             "\"Ștefan Țară\",\"Ștefan Țară\"\n\"a\"\"b,c\",\"a\"\"b,c\"\n,\n\"x\",\"x\"\n,\n");
    const AccessTable read = ReadAccessTable(path, "Tabela", {"Scurt", "Lung"});
    ASSERT_EQ(read.rows(), texts.size() + 1);
    for (std::size_t r = 0; r < texts.size(); ++r) {
        EXPECT_EQ(read.at(r, 0), texts[r]) << r;
        EXPECT_EQ(read.at(r, 1), texts[r]) << r;
    }
    EXPECT_EQ(read.at(texts.size(), 0), "");
    // Row by row, a value asked for twice or not at all.
    AccessRows rows(path, "Tabela", {"Lung", "Scurt"});
    EXPECT_EQ(rows.announced(), texts.size() + 1);
    std::size_t r = 0;
    while (rows.next()) {
        const std::string expected = r < texts.size() ? texts[r] : "";
        if (r % 2 == 0) {
            EXPECT_EQ(rows.at(1), expected) << r;
        }
        EXPECT_EQ(rows.at(0), expected) << r;
        EXPECT_EQ(rows.at(0), expected) << r;
        ++r;
    }
    EXPECT_EQ(r, texts.size() + 1);
    EXPECT_FALSE(rows.next());
}

TEST_F(AccessDatabaseTest, ATableOverManyPagesIsReadWholeInItsOrder)
{
    rr::test::JetTable big{"risultati", {{"CODICEMECCA", T::Text, 20}, {"DATA", T::Date}, {"risultato_0", T::Long}}, {}};
    constexpr int kRows = 5000;
    for (int i = 0; i < kRows; ++i) {
        char badge[16], date[16];
        std::snprintf(badge, sizeof badge, "001%06d", i);
        std::snprintf(date, sizeof date, "2022-05-%02d", 1 + i % 31);
        big.rows.push_back({std::string(badge), std::string(date), std::to_string(i * 3)});
    }
    rr::test::WriteJetDatabase(path, {big, Kinds()});
    EXPECT_GT(std::filesystem::file_size(path), 40u * 4096);   // many data pages
    const auto tables = rr::test::MdbTables(path);
    EXPECT_EQ(tables.text, "risultati\nTabela\n");
    const auto exported = rr::test::MdbExport(path, "risultati");
    ASSERT_EQ(exported.status, 0);
    EXPECT_EQ(std::count(exported.text.begin(), exported.text.end(), '\n'), kRows + 1);
    EXPECT_NE(exported.text.find("\n\"001004999\",\"2022-05-09\",14997\n"), std::string::npos);
    const AccessTable t = ReadAccessTable(path, "risultati", {"codicemecca", "risultato_0", "data"});
    ASSERT_EQ(t.rows(), std::size_t(kRows));
    for (int i = 0; i < kRows; i += 997) {
        char badge[16];
        std::snprintf(badge, sizeof badge, "001%06d", i);
        EXPECT_EQ(t.at(std::size_t(i), 0), badge);
        EXPECT_EQ(t.at(std::size_t(i), 1), std::to_string(i * 3));
    }
    EXPECT_EQ(t.at(kRows - 1, 2), "2022-05-09");
    // The other table of the same file.
    EXPECT_EQ(ReadAccessTable(path, "Tabela", {"Nume"}).rows(), 4u);
}

TEST_F(AccessDatabaseTest, WhatCannotBeReadIsRefusedByName)
{
    auto refusal = [&](const std::string& table, const std::vector<std::string>& columns) {
        try {
            ReadAccessTable(path, table, columns);
        } catch (const ImportError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string head = std::string(kAccessNotOpened) + "\n";
    EXPECT_EQ(refusal("Tabela", {"Nume"}), head + "Nu gasesc baza de date " + path + ".");
    std::filesystem::create_directories(path);   // a folder of that name
    EXPECT_EQ(refusal("Tabela", {"Nume"}), head + "Nu gasesc baza de date " + path + ".");
    std::filesystem::remove(path);
    std::ofstream(path) << "a text file";
    EXPECT_EQ(refusal("Tabela", {"Nume"}), head + "Fisierul " + path + " nu este o baza de date Access.");
    rr::test::WriteJetDatabase(path, {Kinds()});
    EXPECT_EQ(refusal("risultati", {"Nume"}), head + "Baza de date nu are tabela risultati.");
    // A file cut short: in the middle of a page, or without the last pages of a table.
    {
        rr::test::JetTable big{"Mare", {{"Nume", T::Text, 20}}, {}};
        for (int i = 0; i < 2000; ++i) big.rows.push_back({"rand " + std::to_string(i)});
        rr::test::WriteJetDatabase(path, {big});
        ASSERT_EQ(ReadAccessTable(path, "Mare", {"Nume"}).rows(), 2000u);
        const auto whole = std::filesystem::file_size(path);
        std::filesystem::resize_file(path, whole - 100);
        EXPECT_EQ(refusal("Mare", {"Nume"}), head + "Fisierul " + path + " este incomplet.");
        std::filesystem::resize_file(path, whole - 2 * 4096);
        const std::string cut = refusal("Mare", {"Nume"});
        EXPECT_EQ(cut.rfind(head + "Tabela Mare are 2000 randuri, dar s-au putut citi doar ", 0), 0u) << cut;
        EXPECT_NE(cut.find(" pare deteriorat."), std::string::npos) << cut;
        rr::test::WriteJetDatabase(path, {Kinds()});
    }
    EXPECT_EQ(refusal("Tabela", {"Nume", "sedeappa"}), head + "Tabela Tabela nu are coloana sedeappa.");
}

} // namespace
