/*
 * Turns rows of database values into two kinds of output: one bulk insert into a database table,
 * and a set of dBASE files filled from templates. Small converters give a value as file text, as
 * JSON text or as a decimal, and the two writers build on them. File writing has two stages: each
 * template is copied and filled under a work name in the destination folder, and once all are
 * filled the finished files are renamed over the old ones. An error in either stage is thrown as
 * an exception after the work files are removed.
 */
#include "declarations/insurance/DeclarationFiles.h"

#include "data/Connection.h"
#include "data/DbfTable.h"
#include "ground/Decimal.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include <unistd.h>

namespace rr::declarations::insurance {

namespace fs = std::filesystem;
using rr::data::DbError;
using rr::data::Value;

std::string DeclarationValueText(const Value& v)
{
    if (v.isNull()) return {};
    if (const auto* d = std::get_if<double>(&v.storage())) return std::to_string(std::llround(*d));
    return v.toParamText().value_or(std::string());
}

void AppendJsonText(std::string& out, const std::string& t)
{
    out += '"';
    for (const char ch : t) {
        // Through unsigned char, bytes from 0x80 up stay above the control range and are copied
        // unchanged; with a signed char they would be negative and take the escape branch.
        const unsigned char c = (unsigned char)ch;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += ch;
        }
    }
    out += '"';
}

std::string RowsAsJson(const std::vector<Row>& rows, const std::function<std::optional<std::string>(const Value&)>& text)
{
    std::string json = "[";
    json.reserve(rows.size() * 400);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        json += i ? ",{" : "{";
        bool first = true;
        for (const auto& [name, value] : rows[i]) {
            // A null, or a value for which the callback returns nothing, leaves its key out of the
            // object. Names are written without escaping, so they must hold no quotes or
            // backslashes.
            if (value.isNull()) continue;
            const std::optional<std::string> t = text(value);
            if (!t) continue;
            json += first ? "\"" : ",\"";
            first = false;
            json += name;
            json += "\":";
            AppendJsonText(json, *t);
        }
        json += "}";
    }
    json += "]";
    return json;
}

// Sends all rows as one JSON parameter in a single statement, and PostgreSQL converts each text to
// the type given in `columns`. A listed column absent from a row is inserted as null, not as the
// table's default; a row key that is not listed is ignored. Table, column and type names go into
// the SQL text as they stand.
void InsertRowsAsJson(rr::data::Connection& db, const std::string& table, const std::vector<TypedColumn>& columns,
                      const std::vector<Row>& rows)
{
    if (rows.empty()) return;
    std::string names, typed;
    for (const TypedColumn& c : columns) {
        names += std::string(names.empty() ? "" : ", ") + c.name;
        typed += std::string(typed.empty() ? "" : ", ") + c.name + " " + c.type;
    }
    db.execParams("insert into " + table + " (" + names + ") select " + names + " from json_to_recordset($1::json) as x(" +
                      typed + ")",
                  {RowsAsJson(rows, [](const Value& v) { return v.toParamText(); })});
}

// Null and empty text count as zero, while other text that does not parse throws. A double passes
// through std::to_string and so keeps six decimals.
rr::Decimal DeclarationDecimal(const Value& v)
{
    if (v.isNull()) return {};
    if (const auto* d = std::get_if<rr::Decimal>(&v.storage())) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&v.storage())) return rr::Decimal::fromInt(*i);
    if (const auto* b = std::get_if<bool>(&v.storage())) return rr::Decimal::fromInt(*b ? 1 : 0);
    const std::string text = v.toParamText().value_or(std::string());
    if (const auto* d = std::get_if<double>(&v.storage())) {
        if (const auto x = rr::Decimal::parse(std::to_string(*d))) return *x;
    }
    if (text.empty()) return {};
    if (const auto x = rr::Decimal::parse(text)) return *x;
    throw DbError("Valoarea '" + text + "' nu este un numar");
}

long long DeclarationWhole(const Value& v)
{
    // raw() is the number scaled by kOne and the integer division drops any fraction, so the
    // rounding must come first: 12.7 becomes 13, where division alone would give 12.
    return DeclarationDecimal(v).round(0).raw() / rr::Decimal::kOne;
}

// A missing column and a null one both give empty text, so the caller can't tell them apart.
std::string RowValueText(const Row& row, const char* column)
{
    const auto it = row.find(column);
    return it == row.end() ? std::string() : DeclarationValueText(it->second);
}

namespace {

// Whether the field can take the text as the file writes it.
bool Fits(const rr::data::DbfField& f, const std::string& text)
{
    if (text.empty()) return true;
    switch (f.type) {
    case 'N':
    case 'F': {
        const std::optional<rr::Decimal> d = rr::Decimal::parse(text);
        // The width covers the sign, the point and the decimals: with width 5 and 2 decimals,
        // 99.99 fits and 100.00, six characters long, does not.
        return d && d->toString(f.decimals).size() <= std::size_t(f.width);
    }
    case 'D': return rr::data::parseDate(text).has_value();
    default: return true;
    }
}

// Fills a copy of the template beside the target; returns the work file's path.
fs::path FillBeside(const DeclarationFile& file, const std::string& folder)
{
    if (!fs::exists(file.templatePath)) throw DbError("Lipseste sablonul " + file.templatePath);
    const std::string stem = fs::path(file.target).stem().string();
    // The name is built from the target's stem and the process id, so the targets of one call need
    // different stems, or a later file would replace an earlier one's work copy. Staying in the
    // destination folder lets the final step be a plain rename.
    const std::string work = "~" + stem + "_" + std::to_string(::getpid()) + ".dbf";
    const fs::path workPath = fs::path(folder) / work;
    std::error_code ec;
    // copy_file without options fails when its destination exists, so a leftover of the same name
    // goes first.
    fs::remove(workPath, ec);
    fs::copy_file(file.templatePath, workPath, ec);
    if (ec) throw DbError("Eroare la salvarea declaratiei: " + ec.message());
    try {
        rr::data::DbfTable t("t" + stem, work, folder);
        t.open();
        t.emptyTable();
        t.beginBatch();
        // Each row is taken by copy because `adjust` may change it, and the caller's rows must
        // stay as they were.
        for (Row row : file.rows) {
            if (file.adjust) file.adjust(row);
            t.append();
            for (const rr::data::DbfField& field : t.structure()) {
                // Row keys must be in lower case to be found. A field with no key or a null value
                // is left as append() set it.
                const auto it = row.find(rr::data::lowerAscii(field.name));
                if (it == row.end() || it->second.isNull()) continue;
                const std::string text = DeclarationValueText(it->second);
                // The check runs only when the caller supplied `refusal`, which also words the
                // error; it stops the file before the value is stored.
                if (file.refusal && !Fits(field, text)) throw DbError(file.refusal(row, field.name));
                t.field(field.name).setValue(text);
            }
            t.post();
        }
        t.endBatch();
        t.close();
    } catch (...) {
        // The table object is already destroyed when this handler runs, so the work file is
        // removed after it.
        fs::remove(workPath, ec);
        throw;
    }
    return workPath;
}

} // namespace

void WriteDeclarationFiles(const std::vector<DeclarationFile>& files, const std::string& folder)
{
    const std::size_t n = files.size();
    std::vector<fs::path> made;
    // With the space reserved, push_back can't fail on allocation after a file was made, which
    // would leave that file out of the cleanup below.
    made.reserve(n);
    try {
        for (const DeclarationFile& f : files) made.push_back(FillBeside(f, folder));
    } catch (...) {
        std::error_code ec;
        for (const fs::path& m : made) fs::remove(m, ec);
        throw;
    }
    // The old declaration goes aside until every new file is in place, and comes back when
    // one cannot be put there.
    std::vector<fs::path> target(n), aside(n);
    // These flags record how far each file got, so that the undo touches only what was really
    // done.
    std::vector<char> moved(n, 0), placed(n, 0);
    std::error_code ec;
    for (std::size_t i = 0; i < n; ++i) target[i] = fs::path(folder) / files[i].target;
    // The loop ends at the first error, and the shared `ec` then keeps the next loop from
    // starting.
    for (std::size_t i = 0; i < n && !ec; ++i) {
        if (!fs::exists(target[i])) continue;
        aside[i] = fs::path(folder) / ("~" + target[i].stem().string() + "_old_" + std::to_string(::getpid()) + ".dbf");
        fs::rename(target[i], aside[i], ec);
        moved[i] = !ec;
    }
    for (std::size_t i = 0; i < n && !ec; ++i) {
        fs::rename(made[i], target[i], ec);
        placed[i] = !ec;
    }
    std::error_code ignored;
    if (ec) {
        // Example with two existing files where the second can't be placed: moved is {1,1} and
        // placed is {1,0}. The first new file is deleted and its old one renamed back; for the
        // second, the work file is deleted and the old one renamed back. Errors here are ignored
        // so that the first one is reported.
        for (std::size_t i = 0; i < n; ++i) {
            if (placed[i]) fs::remove(target[i], ignored);
            fs::remove(made[i], ignored);
            if (moved[i]) fs::rename(aside[i], target[i], ignored);
        }
        throw DbError("Eroare la salvarea declaratiei: " + ec.message());
    }
    // The new set is complete by now, so failing to delete an old copy does not fail the save; the
    // copy just stays under its "_old_" name.
    for (std::size_t i = 0; i < n; ++i)
        if (moved[i]) fs::remove(aside[i], ignored);
}

} // namespace rr::declarations::insurance
