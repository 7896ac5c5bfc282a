#include "declarations/d205/YearlyValidation.h"

#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"

#include <pugixml.hpp>

#include <filesystem>
#include <system_error>

namespace rr::declarations::d205 {

namespace fs = std::filesystem;
using namespace rr::declarations::d112;

namespace {

std::string_view localName(const char* name)
{
    const std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

bool wholeNumber(const std::string& s)
{
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

} // namespace

std::vector<std::string> ListReturnErrors(const std::vector<std::string>& lines, const std::string& returnPath)
{
    std::vector<std::string> out;
    out.reserve(lines.size() + 1);
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(returnPath.c_str());
    if (!parsed) {
        out.push_back("Numele beneficiarilor nu au putut fi citite din declaratia " + returnPath + ": " + parsed.description() +
                      ".");
        out.insert(out.end(), lines.begin(), lines.end());
        return out;
    }
    // The beneficiaries once, in document order.
    std::vector<std::string> names;
    for (pugi::xml_node n = doc.document_element().first_child(); n; n = n.next_sibling())
        if (n.type() == pugi::node_element && localName(n.name()) == "benef") names.emplace_back(n.attribute("den1").value());
    static const std::string marker = "benef (";
    for (const std::string& line : lines) {
        const std::size_t at = line.find(marker);
        if (at != std::string::npos) {
            const std::size_t from = at + marker.size();
            const std::size_t close = line.find(')', from);
            if (close != std::string::npos) {
                const std::string position = rr::preview::TrimReportWord(std::string_view(line).substr(from, close - from));
                if (wholeNumber(position)) {
                    const std::size_t k = std::stoul(position);
                    if (k >= 1 && k <= names.size() && !names[k - 1].empty()) {
                        out.push_back("Eroare la " + names[k - 1] + " " + (line.size() > 2 ? line.substr(2) : std::string()));
                        continue;
                    }
                }
            }
        }
        out.push_back(line);
    }
    return out;
}

YearlyValidationOutcome ValidateReturn(const ToolSettings& tools, const std::string& returnFile, YearlyValidationHost& host)
{
    YearlyValidationOutcome out;
    const fs::path file(returnFile);
    const std::string folder = file.parent_path().string();
    const std::string result = (file.parent_path() / kResultFile).string();
    const std::vector<std::string> arguments{folder, file.filename().string(), tools.runtimeVersion};

    // A verdict of an earlier run must never pass this return.
    std::error_code ec;
    fs::remove(result, ec);
    if (fs::exists(fs::symlink_status(result, ec))) {
        rr::dialogs().error("Rezultatul unei validari anterioare " + result +
                            " nu a putut fi sters: declaratia nu a fost validata. Declaratia ramane in " + returnFile + ".");
        return out;
    }
    auto run = [&](const std::string& program) {
        host.waiting(true);
        struct Hide {
            YearlyValidationHost& h;
            ~Hide() { h.waiting(false); }
        } hide{host};
        return RunTool(program, arguments, tools.installationFolder, [&host] { host.pump(); });
    };
    const ToolRun validator = run(tools.yearlyValidator);
    if (!validator.started) {
        rr::dialogs().error("Validatorul declaratiei 205 nu a putut fi pornit: " + validator.message +
                            " (setarea \"" + std::string(kYearlyValidatorKey) + "\" din app.ini).\nDeclaratia nu a fost "
                            "validata; ea ramane in " + returnFile + ".");
        return out;
    }
    out.validatorRan = true;
    const std::optional<std::vector<std::string>> lines = ReadTextLines(result);
    out.verdict = ProcessValidationResult(lines);
    switch (out.verdict) {
    case Verdict::NoVerdict: {
        rr::dialogs().error(NoVerdictMessage(result, lines.has_value(),
                                             "Declaratia nu este validata; ea ramane in " + returnFile + ".", validator));
        break;
    }
    case Verdict::Valid: {
        rr::dialogs().information(kValidOk);
        std::string why;
        const std::string properties = ToolPropertiesPath(tools.installationFolder);
        if (!SetToolDeclarationType(properties, kDeclarationKind, why))
            rr::dialogs().warning("Tipul declaratiei nu a putut fi scris in " + properties + " (" + why + ").");
        const ToolRun pdf = run(tools.pdfTool);
        if (!pdf.started)
            rr::dialogs().error("Aplicatia MF de generare a fisierului PDF nu a putut fi pornita: " + pdf.message + ".");
        out.pdfToolRan = pdf.started;
        break;
    }
    case Verdict::Errors:
        host.showErrors(kErrorsCaption, ListReturnErrors(*lines, returnFile));
        break;
    }
    return out;
}

} // namespace rr::declarations::d205
