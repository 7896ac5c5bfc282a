#include "declarations/d112/ValidationTool.h"

#include "controls/TKelmarRedirect.h"
#include "data/Settings.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"

#include <pugixml.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <unordered_map>

#include <unistd.h>

namespace rr::declarations::d112 {

namespace fs = std::filesystem;

namespace {

// A setting's path from the folder; an empty setting is the default.
std::string absoluteIn(const std::string& folder, const std::string& path, const char* fallback)
{
    const fs::path p(rr::preview::TrimReportWord(path).empty() ? std::string(fallback) : path);
    return p.is_absolute() ? p.string() : (fs::path(folder) / p).string();
}

bool readWhole(const std::string& path, std::string& content)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    content = s.str();
    return true;
}

std::vector<std::string> splitLines(const std::string& content)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < content.size(); ++i) {
        const char c = content[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

std::string localName(const char* name)
{
    const std::string n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string::npos ? n : n.substr(colon + 1);
}

std::string tail(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(s.size() - n) : s; }

// The modification time of a file, nothing when there is none.
std::optional<fs::file_time_type> modified(const std::string& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    const auto t = fs::last_write_time(path, ec);
    if (ec) return std::nullopt;
    return t;
}

} // namespace

// ------------------------------------------------------------------------------ settings

ToolSettings ReadToolSettings(const std::string& installationFolder)
{
    ToolSettings t;
    t.installationFolder = installationFolder;
    const rr::data::IniFile ini((fs::path(installationFolder) / "app.ini").string());
    t.validator = absoluteIn(installationFolder, ini.readString("Configurari", kValidatorKey, kValidatorDefault), kValidatorDefault);
    t.yearlyValidator = absoluteIn(installationFolder, ini.readString("Configurari", kYearlyValidatorKey, kYearlyValidatorDefault),
                                   kYearlyValidatorDefault);
    t.pdfTool = absoluteIn(installationFolder, ini.readString("Configurari", kPdfToolKey, kPdfToolDefault), kPdfToolDefault);
    t.runtimeVersion = ini.readString("Configurari", "Versiune Java", "1.6");
    return t;
}

// ------------------------------------------------------------------------------ verdict

std::string NoVerdictMessage(const std::string& result, bool read, const std::string& outcome, const ToolRun& run)
{
    std::string m =
        "Validatorul nu a dat niciun rezultat: fisierul " + result + (read ? " este gol" : " lipseste") + ".\n" + outcome;
    if (run.exitCode != 0) m += "\nValidatorul s-a incheiat cu codul " + std::to_string(run.exitCode) + ".";
    if (const std::string said = rr::preview::TrimReportWord(tail(run.output, 1000)); !said.empty())
        m += "\nValidatorul a afisat:\n" + said;
    return m;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path)
{
    std::string content;
    if (!readWhole(path, content)) return std::nullopt;
    return splitLines(content);
}

Verdict ProcessValidationResult(const std::optional<std::vector<std::string>>& lines)
{
    if (!lines) return Verdict::NoVerdict;
    bool anything = false;
    for (const std::string& l : *lines)
        if (!rr::preview::TrimReportWord(l).empty()) anything = true;
    if (!anything) return Verdict::NoVerdict;
    return lines->front() == "ok" ? Verdict::Valid : Verdict::Errors;
}

// --------------------------------------------------------------------------- error lines

std::vector<std::string> ListValidationErrors(const std::vector<std::string>& lines, const std::string& declarationPath)
{
    std::vector<std::string> out;
    out.reserve(lines.size() + 1);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(declarationPath.c_str());
    if (!parsed) {
        out.push_back(kNamesUnreadable + declarationPath + ": " + parsed.description() + ".");
        out.insert(out.end(), lines.begin(), lines.end());
        return out;
    }
    // Every person once, by the text of its number; the first element of a number counts.
    std::unordered_map<std::string, std::string> names;
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || localName(n.name()) != "asigurat") continue;
        const pugi::xml_attribute id = n.attribute("idAsig");
        if (!id) continue;
        names.emplace(id.value(), std::string(n.attribute("numeAsig").value()) + " " + n.attribute("prenAsig").value());
    }
    const std::size_t markerSize = std::char_traits<char>::length(kIdAsigMarker);
    for (const std::string& line : lines) {
        const std::size_t marker = line.find(kIdAsigMarker);
        const std::size_t close = line.find(']');
        if (marker != std::string::npos && close != std::string::npos && close > marker) {
            const std::string number = rr::preview::TrimReportWord(std::string_view(line).substr(marker + markerSize, close - marker - markerSize));
            if (!number.empty()) {
                if (const auto found = names.find(number); found != names.end()) {
                    out.push_back("Eroare la " + found->second + " " + (line.size() > 2 ? line.substr(2) : std::string()));
                    continue;
                }
            }
        }
        out.push_back(line);
    }
    return out;
}

// ---------------------------------------------------------------------- properties file

std::string ToolPropertiesPath(const std::string& installationFolder)
{
    return (fs::path(installationFolder) / "dist" / "config" / "config.properties").string();
}

std::string RewriteDeclarationType(const std::string& content, const std::string& kind)
{
    std::vector<std::string> lines = splitLines(content);
    static const std::string prefix = "tipDeclaratie=";
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (it->compare(0, prefix.size(), prefix) == 0) {
            lines.erase(it);
            lines.push_back(prefix + kind);
            break;
        }
    }
    std::string out;
    for (const std::string& l : lines) out += l + "\r\n";
    return out;
}

bool SetToolDeclarationType(const std::string& propertiesPath, const std::string& kind, std::string& error)
{
    std::string content;
    if (!readWhole(propertiesPath, content)) {
        error = "fisierul nu exista sau nu poate fi citit";
        return false;
    }
    // A file that may not be written is left alone, whoever the program runs as.
    std::error_code ec;
    const fs::perms p = fs::status(propertiesPath, ec).permissions();
    const fs::perms writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if (ec || (p & writable) == fs::perms::none || ::access(propertiesPath.c_str(), W_OK) != 0) {
        error = "fisierul nu poate fi scris";
        return false;
    }
    return rr::data::writeFileAtomically(propertiesPath, RewriteDeclarationType(content, kind), error);
}

// -------------------------------------------------------------------------- the tools

ToolRun RunTool(const std::string& program, const std::vector<std::string>& arguments, const std::string& folder,
                const std::function<void()>& pump)
{
    ToolRun r;
    std::error_code ec;
    if (program.empty() || !fs::is_regular_file(program, ec) || ::access(program.c_str(), X_OK) != 0) {
        r.message = "programul " + program + " nu exista sau nu poate fi pornit";
        return r;
    }
    std::mutex lock;
    std::string received;
    controls::TKelmarRedirect runner;
    runner.WorkingDirectory = folder;
    runner.OnReadFromPipe = [&](controls::ReadFromStdout*, std::string_view chunk) {
        std::lock_guard<std::mutex> guard(lock);
        received.append(chunk);
        if (received.size() > 8000) received.erase(0, received.size() - 4000);
    };
    if (!runner.StartProcess(program, arguments)) {
        r.message = "programul " + program + " nu a putut fi pornit";
        return r;
    }
    r.started = true;
    while (runner.IsAlive()) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    runner.WaitForOutputEnd();
    runner.StopProcess();
    r.exitCode = runner.exitCode().value_or(-1);
    std::lock_guard<std::mutex> guard(lock);
    r.output = tail(received, 4000);
    return r;
}

std::string ToolCleanupFolder(const std::string& installationFolder)
{
    return (fs::path(installationFolder) / "data" / "odc" / "jre1.8.0_201").string();
}

void CleanToolFolderOnce(rr::data::Tdm& dm, const std::string& installationFolder, const std::function<void()>& pump)
{
    if (dm.firDeclaratiePornit) return;
    dm.firDeclaratiePornit = true;
    const std::string folder = ToolCleanupFolder(installationFolder);
    std::atomic<bool> done{false};
    auto removal = [folder, &done] {
        std::error_code ec;
        fs::remove_all(folder, ec);   // a missing folder or a file in use: nothing to tell
        done = true;
    };
    std::thread worker;
    try {
        worker = std::thread(removal);
    } catch (const std::system_error&) {
        removal();   // no thread to be had: the removal on this one
    }
    while (!done) {
        if (pump) pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (worker.joinable()) worker.join();
}

// ------------------------------------------------------------------------ the whole step

std::string PdfPathFor(const std::string& declarationFile)
{
    fs::path p(declarationFile);
    p.replace_extension(".pdf");
    return p.string();
}

namespace {

// The PDF step: the kind, the tool, the PDF beside the declaration.
void pdfStep(const ToolSettings& tools, const fs::path& file, ValidationHost& host, ValidationOutcome& out)
{
    std::string why;
    const std::string properties = ToolPropertiesPath(tools.installationFolder);
    if (!SetToolDeclarationType(properties, "D112", why)) {
        rr::dialogs().error("Tipul declaratiei nu a putut fi scris in " + properties + " (" + why +
                            "). Aplicatia MF de generare a fisierului PDF nu a fost pornita.");
        return;
    }
    out.pdf = PdfPathFor(file.string());
    const std::optional<fs::file_time_type> before = modified(out.pdf);
    const ToolRun run = RunTool(tools.pdfTool, {file.parent_path().string(), file.filename().string(), tools.runtimeVersion},
                                tools.installationFolder, [&host] { host.pump(); });
    if (!run.started) {
        rr::dialogs().error("Aplicatia MF de generare a fisierului PDF nu a putut fi pornita: " + run.message + ".");
        return;
    }
    out.pdfToolRan = true;
    const std::optional<fs::file_time_type> after = modified(out.pdf);
    out.pdfMade = after && (!before || *after != *before);
    if (!out.pdfMade)
        rr::dialogs().warning("Aplicatia MF nu a creat fisierul " + out.pdf + ": CD-ul nu se poate inscriptiona.");
}

} // namespace

ValidationOutcome ValidateDeclaration(rr::data::Tdm& dm, const ToolSettings& tools, const std::string& declarationFile,
                                      ValidationHost& host)
{
    ValidationOutcome out;
    const fs::path file(declarationFile);
    const std::string folder = file.parent_path().string();
    const std::string result = (file.parent_path() / kResultFile).string();

    // A verdict of an earlier validation must never pass this file.
    std::error_code ec;
    fs::remove(result, ec);
    if (fs::exists(fs::symlink_status(result, ec))) {
        rr::dialogs().error("Rezultatul unei validari anterioare " + result +
                            " nu a putut fi sters: declaratia nu a fost validata.");
        return out;
    }
    // The tool's old runtime goes before the validator starts.
    CleanToolFolderOnce(dm, tools.installationFolder, [&host] { host.pump(); });

    const ToolRun run = RunTool(tools.validator, {folder, file.filename().string(), tools.runtimeVersion}, tools.installationFolder,
                                [&host] { host.pump(); });
    if (!run.started) {
        rr::dialogs().error("Validatorul declaratiei nu a putut fi pornit: " + run.message +
                            ".\nDeclaratia nu a fost validata; fisierul PDF nu se creeaza.");
        return out;
    }
    out.validatorRan = true;
    const std::optional<std::vector<std::string>> lines = ReadTextLines(result);
    out.verdict = ProcessValidationResult(lines);
    switch (out.verdict) {
    case Verdict::NoVerdict: {
        rr::dialogs().error(
            NoVerdictMessage(result, lines.has_value(), "Declaratia nu este validata; fisierul PDF nu se creeaza.", run));
        break;
    }
    case Verdict::Valid:
        rr::dialogs().information(kValidOk);
        pdfStep(tools, file, host, out);
        break;
    case Verdict::Errors:
        host.showErrors(kErrorsCaption, ListValidationErrors(*lines, declarationFile));
        if (rr::dialogs().askYesNo(kLaunchAnyway, "ATENTIE!")) pdfStep(tools, file, host, out);
        break;
    }
    return out;
}

// ------------------------------------------------------------------------ the CD burner

std::vector<std::string> BurnerArguments(const std::string& pdf)
{
    return {"--burn-data", "-device:0", std::string("-file[\\]:") + pdf, "-close", "-eject"};
}

bool BurnPdfToCd(const std::string& burnerFolder, const std::string& pdf, const std::function<void()>& pump)
{
    if (burnerFolder.empty()) {
        rr::dialogs().warning(kBurnerMissing);
        return false;
    }
    const std::string program = (fs::path(burnerFolder) / kBurnerProgram).string();
    const ToolRun run = RunTool(program, BurnerArguments(pdf), {}, pump);
    if (run.started && run.exitCode == 0) {
        rr::dialogs().information(kBurnOk);
        return true;
    }
    rr::dialogs().error(kBurnFailed);
    return false;
}

} // namespace rr::declarations::d112
