#include "declarations/insurance/DeclarationFiles.h"

#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/DbfTable.h"

#include <cmath>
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

namespace {

// Fills a copy of the template beside the target with the rows; returns the new file's path.
std::string fillBeside(const std::string& templatePath, const std::string& folder, const DeclarationFile& file)
{
    if (!fs::exists(templatePath)) throw DbError("Lipseste sablonul " + templatePath);
    const std::string stem = fs::path(file.name).stem().string();
    const std::string work = "~" + stem + "_" + std::to_string(::getpid()) + ".dbf";
    const fs::path workPath = fs::path(folder) / work;
    std::error_code ec;
    fs::remove(workPath, ec);
    fs::copy_file(templatePath, workPath, ec);
    if (ec) throw DbError("Eroare la salvarea declaratiei: " + ec.message());
    try {
        rr::data::DbfTable t("t" + stem, work, folder);
        t.open();
        t.emptyTable();
        t.beginBatch();
        for (Row row : file.rows) {
            if (file.adjust) file.adjust(row);
            t.append();
            for (const rr::data::DbfField& field : t.structure()) {
                const auto it = row.find(rr::data::lowerAscii(field.name));
                if (it == row.end() || it->second.isNull()) continue;
                t.field(field.name).setValue(DeclarationValueText(it->second));
            }
            t.post();
        }
        t.endBatch();
        t.close();
    } catch (...) {
        fs::remove(workPath, ec);
        throw;
    }
    return workPath.string();
}

} // namespace

void SaveDeclarationFiles(const std::vector<DeclarationFile>& files, const std::string& templateFolder,
                          const std::string& folder)
{
    std::vector<fs::path> made;
    std::error_code ignored;
    try {
        for (const DeclarationFile& f : files)
            made.emplace_back(fillBeside((fs::path(templateFolder) / f.name).string(), folder, f));
    } catch (...) {
        for (const fs::path& m : made) fs::remove(m, ignored);
        throw;
    }
    // The old declaration goes aside until every new file is in place, and comes back when
    // one cannot be put there.
    const std::size_t n = files.size();
    std::vector<fs::path> target(n), aside(n);
    std::vector<char> moved(n, 0), placed(n, 0);
    std::error_code ec;
    for (std::size_t i = 0; i < n; ++i) target[i] = fs::path(folder) / files[i].name;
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
    if (ec) {
        for (std::size_t i = 0; i < n; ++i) {
            if (placed[i]) fs::remove(target[i], ignored);
            fs::remove(made[i], ignored);
            if (moved[i]) fs::rename(aside[i], target[i], ignored);
        }
        throw DbError("Eroare la salvarea declaratiei: " + ec.message());
    }
    for (std::size_t i = 0; i < n; ++i)
        if (moved[i]) fs::remove(aside[i], ignored);
}

} // namespace rr::declarations::insurance
