#pragma once
// The lists of the state support measures of 2020-2021, without windows (buttons M, N and O of
// the lists menu):
// - N "Lista beneficiari OUG30/2020" (from March 2020): the technical-unemployment annexes, the
//   statement of the sums not yet collected back, the contributions and tax to transfer on
//   them, the reset of the month's collected mark, the XML of the OUG 30/2020 list and of the
//   Order 457/2020 request (the 41.5 % support of OUG 92/2020);
// - O "Lista beneficiari OUG 132/2020" (from September 2020): the beneficiaries of the reduced
//   working time, employees or conventions, and the employees' XML;
// - M "Lista beneficiari L19/2020" (any month): the parents' days off with spouse, child and
//   period.
// Every figure is the pay engine's: calcul_stat's rows and the keys of its myjson
// (masuri_sprijin_json). The XML files are written through the declarations' document layer,
// whole, beside the target and renamed over it. docs/support-lists.md.

#include "data/Dataset.h"

#include <pugixml.hpp>

#include <ctime>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Query;
}

namespace rr::lists {

struct SupportPrompts {
    // The choice dialog with these items, the first preselected; with `date` set, its text input
    // is shown holding *date and gets back what the input held. nullopt: cancelled.
    std::function<std::optional<int>(const std::vector<std::string>& items, std::string* date)> choose;
    // The save dialog of the XML files with the proposed name: the chosen path, nullopt when
    // cancelled.
    std::function<std::optional<std::string>(const std::string& proposed)> saveFile;
    // A Yes/No question (the overwrite and the reset): true for Yes.
    std::function<bool(const std::string& question)> yesNo;
    std::function<void(const std::string& text)> message;
    std::function<void(const std::string& text)> error;
};

// The report inputs by name: "param1" ... "param20", "param100".
using ReportParams = std::map<std::string, std::string>;

inline constexpr const char* kFromMarch2020 = "Optiune activa din 03/2020";
inline constexpr const char* kFromSeptember2020 = "Optiune activa din 09/2020";
inline constexpr const char* kNoTechnicalUnemployment = "Nu exista persoane care buneficiaza de zile somaj tehnic cf OUG 30/2020";
inline constexpr const char* kNoUncollected = "Nu exista persoane care au sume neincasate din somajul tehnic";
inline constexpr const char* kNoTransfers = "Nu exista sume aferente";
inline constexpr const char* kResetQuestion = "Sunteti sigur/a sa repuneti ca neincasat somajul tehnic la toti salariatii ?";
inline constexpr const char* kResetDone = "Modificare facuta cu succes !";
inline constexpr const char* kResetRefused = "Repunerea ca neincasat nu este permisa utilizatorului vizitator";
inline constexpr const char* kNoOrder457 = "Nu exista persoane care buneficiaza de Ordinul 457/2020";
inline constexpr const char* kNoOug132 = "Nu sunt beneficiari";
inline constexpr const char* kNoL19 = "Nu exista buneficiari";
inline constexpr const char* kExportDone = "Export incheiat cu succes";
inline constexpr const char* kExportEmpty = "Nu s-au gasit persoane, Export gol";
inline constexpr const char* kListDate = "Data listei";
inline constexpr const char* kListDate132 = "Data listei zz.ll.aaaa";
inline constexpr const char* kXfaNamespace = "http://www.xfa.org/schema/xfa-data/1.0/";

inline constexpr const char* kOug30Pattern = "listaOUG30_v2-%s_%04d.%02d-%02d.%02d.%04d-%s.xml";
inline constexpr const char* kOrder457Pattern = "listaOrdin457-%s_%04d.%02d-%02d.%02d.%04d-%s.xml";
inline constexpr const char* kOug132Pattern = "listaOUG132-%s_%04d.%02d-%02d.%02d.%04d-%s.xml";

inline constexpr const char* kAnnex1Report = "anexa_oug30_2020_somajtehnic_v20200331";
inline constexpr const char* kAnnex2Report = "anexa_oug30_2020_somajtehnic_v20200504";
inline constexpr const char* kAnnexConvReport = "anexa_oug30_2020_somajtehnic_conv_v20200427";
inline constexpr const char* kUncollectedReport = "stat_oug30_suma_st_neincasat_v20200403";
inline constexpr const char* kTransfersReport = "lista_viramente_oug30_v20200609";
inline constexpr const char* kOug132Report = "lista_oug132_2020_v20201001";
inline constexpr const char* kOug132ConvReport = "lista_oug132_2020_conv_v20201009";
inline constexpr const char* kL19Report = "lista_leg19din2020_v20200505";

// A myjson value that is not a whole number: the message names the person, the key and the
// value.
struct NotWholeNumber {
    std::string text;
};
// The key's value of a flat JSON text as a whole number (0 when absent); throws NotWholeNumber.
long long JsonWholeNumber(const std::string& json, const std::string& key, const std::string& who);

// The share R of the Order 457 support: oreefectiv / orelucratoare, at most 1, 0 without
// working hours; the amount R x base x 0.415, halves up, whole lei (one rounding, exact).
long long Order457Amount(long long oreEfectiv, long long oreLucratoare, long long base);

class SupportLists {
public:
    explicit SupportLists(rr::data::Tdm& dm);
    ~SupportLists();

    SupportPrompts prompts;
    // Runs a designed report of the folder rapoarte over one dataset (none: null).
    std::function<void(const std::string& fileName, rr::data::Dataset* rows, const ReportParams& params)> runReport;
    // Covers the lists menu with the busy overlay while the step runs (down on every way out).
    std::function<void(const std::function<void()>& step)> underOverlay;
    // The local time of the proposed file names (tests fix it).
    std::function<std::tm()> now;

    // N "Lista beneficiari OUG30/2020".
    void Oug30();
    // O "Lista beneficiari OUG 132/2020".
    void Oug132();
    // M "Lista beneficiari L19/2020" (the caption names the act of the period).
    void L19();

    // The proposed name of an export: the pattern with the company name and the time through
    // SafeIdentifier, the working year and month, today's date.
    std::string ProposedName(const char* pattern) const;

    // The statements (every value bound: :luna, :anul, :w).
    // Person filter: 0 employees (tip_asigurat <> 27), 1 conventions (= 27), 2 both.
    static std::string BeneficiariesSql(const std::string& prefixSchema, int filter);
    static std::string UncollectedSql(const std::string& prefixSchema, int filter);
    static std::string TransfersSql(const std::string& prefixSchema);
    static std::string Order457Sql(const std::string& prefixSchema);
    static std::string Oug132Sql(const std::string& prefixSchema, bool conventions);
    static std::string L19Sql(const std::string& prefixSchema);

    // The writers over qManevra open on their rows (from its first row; left open).
    void WriteOug30ListXml();
    void WriteOrder457Xml();
    void WriteOug132ListXml(const std::string& listDate);

    // The datasets of the statement of uncollected sums and of the L19 list (their last rows
    // stay until the next run fills them).
    rr::data::Dataset& memDataAngajatST() { return *memST_; }
    rr::data::Dataset& memDataAngajat() { return *memL19_; }

private:
    // The export procedure shared by the writers: name, dialog, overwrite question, overlay,
    // the document built by `build` (which returns the rows written), the file whole or not at
    // all, the messages.
    void exportXml(const char* pattern, bool overlay, const char* emptyMessage,
                   const std::function<int(pugi::xml_node form1)>& build);
    void overlaid(const std::function<void()>& step);
    void say(const std::string& text);
    void report(const std::string& name, rr::data::Dataset* rows, const ReportParams& params);

    void beneficiaries();
    void uncollected(int filter);
    void transfers();
    void reset();
    void order457();

    rr::data::Tdm& dm_;
    std::unique_ptr<rr::data::MemoryDataset> memST_, memL19_;
};

} // namespace rr::lists
