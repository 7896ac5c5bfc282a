#include "exchange/ExportChoice.h"

#include "data/Settings.h"

#include <filesystem>

namespace rr::exchange {

namespace fs = std::filesystem;

std::string ExportIniPath(const std::string& installationFolder)
{
    const fs::path dir(installationFolder);
    const fs::path local = dir / "export.ini", model = dir / "data" / "export.ini";
    std::error_code ec;
    if (!fs::exists(local, ec) && fs::exists(model, ec)) fs::copy_file(model, local, ec);
    return local.string();
}

ExportChoice ReadExportChoice(const std::string& iniPath)
{
    rr::data::IniFile ini(iniPath);
    ExportChoice c;
    for (int n = 1; n <= kExportEntries; ++n) {
        const std::string key = "c" + std::to_string(n);
        if (ini.readString("Valori", key, "0") != "1") continue;
        std::string name = ini.readString("Configurari", key, "");
        if (name.empty()) continue;
        c.entries.push_back({n, std::move(name), ini.readString("Denumiri", key, "")});
    }
    auto on = [&](const char* k) { return ini.readString("Valori", k, "0") == "1"; };
    c.plecati = on("plecati");
    c.sporuri = on("sporuri");
    c.retineri = on("retineri");
    c.cont = on("cont");
    c.centru = on("centru");
    return c;
}

} // namespace rr::exchange
