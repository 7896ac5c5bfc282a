#include "preview/ReportRunner.h"

#include "data/Dataset.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "ground/Installation.h"
#include "ground/Version.h"

#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace rr::preview {

using rr::controls::TCalcItem;

namespace {

bool endsWithNoCase(const std::string& s, const std::string& tail)
{
    if (s.size() < tail.size()) return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        char a = s[s.size() - tail.size() + i], b = tail[i];
        if (a >= 'A' && a <= 'Z') a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = char(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// The name without the extension the callers give (".fr3") or that of the definitions.
std::string withoutExtension(const std::string& name)
{
    for (const char* ext : {".fr3", kReportDefinitionExtension})
        if (endsWithNoCase(name, ext) && name.size() > std::string(ext).size())
            return name.substr(0, name.size() - std::string(ext).size());
    return name;
}

bool sameNoCase(const std::string& a, const std::string& b) { return a.size() == b.size() && endsWithNoCase(a, b); }

} // namespace

std::string QuoteReportText(const std::string& text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\r' && c != '\n') || u == 0x7F) out += ' ';
        else if (c == '\'') out += "''";
        else out += c;
    }
    if (out.empty()) out = " ";
    return "'" + out + "'";
}

std::string ReportBaseName(const std::string& fileName)
{
    std::string name = fileName;
    if (const auto slash = name.find_last_of("/\\"); slash != std::string::npos) name = name.substr(slash + 1);
    return withoutExtension(name);
}

ReportRunner::ReportRunner()
{
    caleRapoarte = (std::filesystem::path(rr::installationDir()) / "rapoarte").string() + "/";
    const char* names[] = {"qryMonitor", "dqry", "dqry1", "dqry2", "dqry3", "dqry4",
                           "dqry5",      "dqry6", "dqry7", "dqry8", "dqry9", "dqry10"};
    for (std::size_t i = 0; i < links_.size(); ++i) links_[i].name = names[i];
    ReadProgramVersion(*this);
}

ReportRunner::~ReportRunner() = default;

ReportLink* ReportRunner::findLink(const std::string& name)
{
    for (auto& l : links_)
        if (sameNoCase(l.name, name)) return &l;
    return nullptr;
}

ReportLink& ReportRunner::link(const std::string& name)
{
    if (ReportLink* l = findLink(name)) return *l;
    throw std::out_of_range("no dataset link " + name);
}

rr::data::Dataset* ReportRunner::firstBoundDataset() const
{
    for (std::size_t i = 1; i < links_.size(); ++i)
        if (links_[i].tag == 1 && links_[i].dataset) return links_[i].dataset;
    return nullptr;
}

rr::data::Dataset* ReportRunner::firstBoundExportDataset() const
{
    for (std::size_t i = 1; i <= 6; ++i)
        if (links_[i].tag == 1 && links_[i].dataset) return links_[i].dataset;
    return nullptr;
}

std::string ReportRunner::definitionPath(const std::string& fileName) const
{
    return caleRapoarte + withoutExtension(fileName) + kReportDefinitionExtension;
}

bool ReportRunner::LoadReport(const std::string& fileName, const std::vector<rr::data::Dataset*>& datasets)
{
    if (datasets.size() > 11) throw std::invalid_argument("RunReport: at most eleven datasets (dqry ... dqry10)");
    sortareInitiala.clear();

    const std::string path = definitionPath(fileName);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::unique_ptr<DefinedReport> report;
    try {
        report = ReadReportDefinition(path);
    } catch (const std::exception& e) {
        std::cerr << "Raportul " << path << " nu poate fi citit: " << e.what() << std::endl;
        return false;
    }

    // The printer chosen in the print dialog, one copy.
    report->printSettings() = printOptions_;
    report->printSettings().copies = 1;

    // Datasets: the company list, then the caller's in order. A link the run does not bind
    // forgets its dataset, which may be gone by now.
    rr::data::Tdm* dm = rr::data::currentDm();
    links_[0].dataset = dm ? &dm->tMonitor : nullptr;
    links_[0].tag = links_[0].dataset ? 1 : 0;
    for (std::size_t i = 1; i < links_.size(); ++i) {
        links_[i].tag = 0;
        links_[i].dataset = nullptr;
    }
    for (std::size_t i = 0; i < datasets.size(); ++i) {
        if (!datasets[i]) continue;
        links_[i + 1].dataset = datasets[i];
        links_[i + 1].tag = 1;
    }
    if (rr::data::Dataset* first = firstBoundDataset()) sortareInitiala = first->sortFields();

    // Variables, each read from its input (then emptied, but for the period) and given as
    // a text literal.
    std::map<std::string, TCalcItem> vars;
    rr::controls::TFormula literal;
    auto define = [&](const std::string& name, const std::string& value) {
        const std::string quoted = QuoteReportText(value);
        // A text longer than an expression may be is given as it is.
        vars[name] = quoted.size() <= rr::controls::TFormula::kMaxLength
                         ? literal.Compute(quoted, 0, {}, {})
                         : TCalcItem::text(quoted.substr(1, quoted.size() - 2));
    };
    auto text = [&](const char* name, std::string& input, bool keep = false) {
        define(name, input);
        if (!keep) input.clear();
    };
    auto flag = [&](const char* name, bool& input) {
        define(name, input ? "1" : "0");
        input = true;
    };
    define("program", "Riradur v " + std::to_string(versiuneMajora) + "." + std::to_string(versiuneMinora));
    text("comisie1", comisie1);
    text("comisie2", comisie2);
    text("comisie3", comisie3);
    text("comisie4", comisie4);
    text("comisie5", comisie5);
    text("dela", dela, true);
    text("panala", panala, true);
    std::string* params[] = {&param1,  &param2,  &param3,  &param4,  &param5,  &param6,  &param7,
                             &param8,  &param9,  &param10, &param11, &param12, &param13, &param14,
                             &param15, &param16, &param17, &param18, &param19, &param20};
    for (std::size_t i = 0; i < std::size(params); ++i) text(("param" + std::to_string(i + 1)).c_str(), *params[i]);
    text("param100", param100);
    text("sigla", sigla);
    bool* enables[] = {&enable1, &enable2, &enable3,  &enable4,  &enable5,  &enable6, &enable7,
                       &enable8, &enable9, &enable10, &enable11, &enable12, &enable13};
    for (std::size_t i = 0; i < std::size(enables); ++i) flag(("enable" + std::to_string(i + 1)).c_str(), *enables[i]);
    report->variables = std::move(vars);

    report->linkedDataset = [this](const std::string& name) -> rr::data::Dataset* {
        const ReportLink* l = findLink(name);
        return l && l->tag == 1 ? l->dataset : nullptr;
    };
    report->formula().addFunction("GETVALUEFROM", {2, 2, [this](const std::vector<TCalcItem>& a) {
                                                       return GetValueFrom(a[0].toText(), a[1].toText());
                                                   }});

    // Display formats by tag.
    for (const auto& m : report->memos()) {
        switch (m->tag) {
        case 0: m->displayFormat = DisplayFormat::none(); break;
        case 1: m->displayFormat = DisplayFormat::number("%2.3f"); break;
        case 2:
        case 3: m->displayFormat = DisplayFormat::number("%2.2f"); break;
        case 4: m->displayFormat = DisplayFormat::date("dd/mm/yyyy", true); break;
        default: m->displayFormat = m->designedFormat; break;
        }
    }

    rp_ = std::move(report);
    fileName_ = fileName;
    return true;
}

TCalcItem ReportRunner::GetValueFrom(const std::string& linkName, const std::string& fieldName) const
{
    const ReportLink* l = const_cast<ReportRunner*>(this)->findLink(linkName);
    rr::data::Dataset* ds = l && l->tag == 1 ? l->dataset : nullptr;
    if (!ds || !ds->active() || ds->isEmpty()) return TCalcItem::text({});
    for (int i = 0; i < ds->fieldCount(); ++i)
        if (ds->fieldDefs()[std::size_t(i)].name == fieldName) return reportValue(ds->field(i).value());
    return TCalcItem::text({});
}

void ReadProgramVersion(ReportRunner& runner)
{
    runner.versiuneMajora = rr::kVersionMajor;
    runner.versiuneMinora = rr::kVersionMinor;
}

void RunReport(ReportRunner& runner, const std::string& fileName, const std::vector<rr::data::Dataset*>& datasets)
{
    if (!runner.LoadReport(fileName, datasets)) return;
    runner.ShowReport();
}

void RunReport(ReportRunner& runner, const std::string& fileName) { RunReport(runner, fileName, std::vector<rr::data::Dataset*>{}); }

void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1)
{
    RunReport(runner, fileName, std::vector<rr::data::Dataset*>{d1});
}

void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1, rr::data::Dataset* d2)
{
    RunReport(runner, fileName, std::vector<rr::data::Dataset*>{d1, d2});
}

void RunReport(ReportRunner& runner, const std::string& fileName, rr::data::Dataset* d1, rr::data::Dataset* d2,
               rr::data::Dataset* d3)
{
    RunReport(runner, fileName, std::vector<rr::data::Dataset*>{d1, d2, d3});
}

} // namespace rr::preview
