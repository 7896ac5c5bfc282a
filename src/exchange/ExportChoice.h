#pragma once
// The choice of the database export, kept in export.ini of the installation folder: for each
// entry cN (N = 1 to 260) the name of the exported column (section Configurari), its title
// (Denumiri) and whether it is exported (Valori, "1" = yes), and the five options of Valori
// (plecati, sporuri, retineri, cont, centru). The shipped template data/export.ini is never
// written: with no export.ini of its own the installation gets a copy of the template, or a
// new file when there is no template either.

#include <string>
#include <vector>

namespace rr::exchange {

inline constexpr int kExportEntries = 260;
inline constexpr const char* kExportOptions[5] = {"plecati", "sporuri", "retineri", "cont", "centru"};

// The installation's export.ini, copied from data/export.ini when it is missing (the copy
// is what the chooser and the export work on). The path is returned even when neither file
// exists (the chooser then makes it).
std::string ExportIniPath(const std::string& installationFolder);

struct ExportEntry {
    int number = 0;        // N of cN
    std::string name;      // the column of the exported row, or "myjson_" and a key
    std::string title;     // the header field
};

struct ExportChoice {
    std::vector<ExportEntry> entries;   // the exported entries, in entry order
    bool plecati = false, sporuri = false, retineri = false, cont = false, centru = false;
};

// The exported entries (value "1" and a name) and the five options of the file.
ExportChoice ReadExportChoice(const std::string& iniPath);

} // namespace rr::exchange
