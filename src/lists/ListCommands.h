#pragma once
// The commands of the lists menu over the working month, without windows: each asks its
// questions through `prompts` (the menu gives them its dialogs; a test answers them), opens its
// rows with every value bound, fills the report's labels and hands it to `preview`. Every
// figure is the pay engine's: the rows of calcul_stat, the pay lines and the month's
// certificates as calcul_stat counts them. The shared queries end closed, those of the report
// module with their bound texts again; the section filter of tPersonal goes on every way out.

#include "ground/Decimal.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Textra_dm;
class Query;
class Dataset;
}
namespace rr::preview {
class Report;
}

namespace rr::lists {

struct ListPrompts {
    // The multi-section chooser: the ids ticked.
    std::function<std::optional<std::vector<long long>>()> sections;
    // The multi-person chooser over tPersonal as filtered to the section: the ids ticked.
    std::function<std::optional<std::vector<long long>>()> persons;
    // A Yes/No question: true for Yes.
    std::function<bool(const std::string& question)> yesNo;
    // The payment choice: 0 "oricare", 1 "doar prin casierie", 2 "doar prin banca".
    std::function<std::optional<int>()> payment;
    // The bonus-type picker: the chosen type's id and name.
    struct BonusType {
        long long id = 0;
        std::string denumire;
    };
    std::function<std::optional<BonusType>()> bonusType;
    // A message to the user (an error of a write).
    std::function<void(const std::string& text)> error;
    // The net-right picker over dm.qRetineri (its text then lists the net rights), under the
    // caption "Selectati dreptul net ...": the chosen right's id and name.
    std::function<std::optional<BonusType>()> netRight;
    // An information message.
    std::function<void(const std::string& text)> message;

    // The options of the split statement ("Defalcare stat"): the chosen item of the list
    // filled with `items` (its index and text) and "grupat pe banci".
    struct SplitChoice {
        int index = 0;
        std::string text;
        bool byBank = false;
    };
    std::function<std::optional<SplitChoice>(const std::vector<std::string>& items)> splitOptions;
    // The later periods of the same company (the month picker in its later-months mode): the
    // chosen company's schema name.
    std::function<std::optional<std::string>()> laterPeriod;
    // The choice dialog over `items`: the index chosen.
    std::function<std::optional<int>(const std::vector<std::string>& items)> choice;
    // The save dialog of the workbook ("Document XLSX|*.xlsx"): the path chosen.
    std::function<std::optional<std::string>()> saveXlsx;
};

inline constexpr const char* kTransferQuestion = "Doriti transfer al sumei nete pe prima acordata?";
inline constexpr const char* kNotSecondingText = "Societatea nu intra la prev. art. 66 din OUG114/2018 ";
inline constexpr const char* kNoSecondedText = "Nu exista persoane cu detasare in luna";
inline constexpr const char* kNoNetRightsText = "   Nu exista drepturi nete   ";
inline constexpr const char* kNetRightsReport = "lista_drepturi_nete";
inline constexpr const char* kNetRightCaption = "Selectati dreptul net ...";
inline constexpr const char* kSecondedReport = "lista_detasati_v20200302";
inline constexpr const char* kSplitTitle = "Stat plata defalcat - ";
inline constexpr const char* kSplitBase = "Salariul de baza";
inline constexpr const char* kSplitMeal = "Indemnizatia de hrana";
inline constexpr const char* kEvolutionChoices[] = {"Evolutie salarii", "Modificari salarii pe sectii",
                                                    "Modificari salarii pe societate"};
inline constexpr const char* kChangesReport = "lista_modificari_salarii_v20210317";
inline constexpr const char* kNoChangesText = "Nu sunt modificari salariale";
inline constexpr const char* kSummaryChoices[] = {"Varianta afisata clasica", "Export .xlsx"};
inline constexpr const char* kNoCertificatesText = "Nu exista certificateinregistrate";
inline constexpr const char* kExportDoneText = "Export terminat";
inline constexpr const char* kPresenceQuestion = "Determin zilele de odihna cuvenite in functie de prezenta efectiva?";

// One month of the average head count: the saved nr_mediu, or the figure of its pay lines.
struct HeadCountMonth {
    int luna = 0;
    rr::Decimal value;
    bool saved = false;
};
struct HeadCount {
    std::vector<HeadCountMonth> months;   // January to the working month
    rr::Decimal average;                  // their mean, two decimals
};
inline constexpr const char* kSavedMark = " << salvata";
inline constexpr const char* kComputedMark = " = determinata";
// Each month from January to the working month: nr_mediu of its parameters when at least 1,
// else the sum over its pay lines of the share of the month's working days (zilelucratoare of
// its parameters) the person was employed, from the hiring to the leaving date, both included,
// as the pay engine counts them, times the share of a full-time norm (orepezi / orenormale, at
// most 1; 0 without a norm), to two decimals.
HeadCount ReadHeadCount(rr::data::Tdm& dm);

class ListCommands {
public:
    ListCommands(rr::data::Tdm& dm, rr::data::Textra_dm& extra);

    ListPrompts prompts;
    // Shows one prepared report (the program's preview; a test looks at the report instead).
    std::function<int(rr::preview::Report&)> preview;
    // Runs a designed report of the folder rapoarte over one dataset (dqry), with param1.
    std::function<void(const std::string& fileName, rr::data::Dataset* rows, const std::string& param1)> runReport;
    // The wait window around a long step (nothing shown when unset).
    std::function<void(const std::function<void()>&)> underWaitWindow;

    // "Lista personal": the chosen sections' pay of the month (calcul_stat per section).
    void ListaPersonal();
    // "Lista concedii efectuate": the chosen persons' leave of the working year.
    void ListaConcedii();
    // "Concedii medicale asigurari": the sick-pay sheet, all leave or the insurance's only.
    void ConcediiMedicale();
    // "Persoane angajate/plecate".
    void AngajatiPlecati();
    // "Persoane in intretinere".
    void Intretinuti();
    // "Stat prime": the bonus statement of each ticked section (any person, cash only, bank
    // only); on request, after each section's preview, the listed persons' net bonus written
    // into the month's pay lines, the section whole or not at all (not offered to a visitor).
    void StatPrime();
    // "Centralizator prime": the bonus summary by section with the employer contributions.
    void CentralizatorPrime();
    // "Fluturasi prime": the bonus payslips of each ticked section (persons with a bonus), or,
    // when one section is ticked, of the persons chosen there, a bonus or not.
    void FluturasiPrime();
    // "Stat prime de vacanta": the holiday-bonus statement of each ticked section (the persons
    // with a holiday bonus), no question asked.
    void StatPrimeVacanta();
    // "Lista sporuri modificate": the persons whose percentage of the chosen bonus changed since
    // the previous month.
    void ListaSporuriModificate();
    // "Stat prime neimpozabile": the untaxed-bonus statement of each ticked section.
    void StatPrimeNeimpozabile();
    // "Lista drepturi nete": the month's amounts of every person for one net right.
    void ListaDrepturiNete();
    // "Lista detasati constructori": the secondments that overlap the working month of the
    // persons with a pay line of the month, when the month's parameters have intraoug144.
    void ListaDetasati();
    // Its rows: parameters :luna, :anul (see ListaDetasati).
    static std::string SecondedSql(const std::string& prefixSchema);
    // "Stat stimulente": the incentive statement of each ticked section.
    void StatStimulente();
    // "Centralizator stimulente": the incentive summary by section.
    void CentralizatorStimulente();
    // "Fluturasi stimulente": the incentive payslips of each ticked section, the persons whose
    // incentive tax is above 0.
    void FluturasiStimulente();

    // "Lista stat defalcat": the month's pay of the chosen sections (or of all, by bank) split by
    // one component: the base salary, the meal allowance or one bonus.
    void StatDefalcat();
    // Its rows, by bank name then name: calcul_stat(:idsectie, :luna, :anul, 0, :ordonare, 1),
    // only the sections of :sectii when :filtru; the component :componenta (0 base salary, 1
    // meal allowance, 2 the bonus named :spor) with its parts, contributions, deduction, tax,
    // rest and the month's first account (see docs/lists.md).
    static std::string SplitSql(const std::string& prefixSchema);
    // The same arithmetic over rows of `source`, a select of the calcul_stat columns it reads
    // (idpers, marca, nume, prenume, cnp, seflucrat, suma_hrana, tarifarut, zileco, orepezi,
    // orenormale, orelucrate, zlp, sumaacord, baza2009, valoarecuponpensie, platestecas,
    // platestecass, platesteimpozit, arefunctiedebaza), with the parameters :luna, :anul,
    // :componenta, :spor (and whatever `source` binds).
    static std::string SplitSqlOver(const std::string& prefixSchema, const std::string& source);
    // Opens rows of SplitSql (bound) in a transaction of its own with jit off: the plan's cost
    // over calcul_stat would make the server compile a statement that is read once.
    static void OpenSplitRows(rr::data::Tdm& dm, rr::data::Query& rows);

    // "Stat - diferenta": the statement of the differences of each chosen section against a
    // later period of the same company, kept as another company.
    void StatDiferenta();
    static std::string DifferenceSql(const std::string& prefixSchema);

    // "Evolutie/Modificari salarii": the salaries and gross of each month of the year per
    // section, or the salary changes of the month per section or for the company.
    void EvolutieSalarii();

    // "Centralizator concedii medicale": the month's certificates printed, or as a workbook.
    void CentralizatorConcedii();

    // The bonus statement of a section from the month's pay lines (PrimeAvans off): parameters
    // :idsectie, :luna, :anul; the card part 0.
    static std::string PayLineBonusSql(const std::string& prefixSchema);
    // The bonus payslips of chosen persons of a section: parameters :idsectie, :luna_curenta,
    // :anul_curent, :persoane (an integer array).
    static std::string ChosenBonusSql(const std::string& prefixSchema);
    // The holiday-bonus statement of a section: parameters :idsectie, :luna_curenta, :anul_curent.
    static std::string HolidayBonusSql(const std::string& prefixSchema);
    // The bonus summary from the month's pay lines (PrimeAvans off): parameters :luna, :anul.
    static std::string PayLineBonusSummarySql(const std::string& prefixSchema);
    // Writes each row's prima_nete into primaneta of the person's pay lines of the working
    // month, in one statement and one transaction; on a failure nothing is written and the text
    // names the person (found by trying the rows one by one in a transaction rolled back).
    // Returns the failure text, empty on success.
    std::string WriteNetBonus(rr::data::Query& rows);

    // The personnel list's rows: calcul_stat(section, :luna, :anul, 0, :ordonare, 1) for each
    // section of :sectii (an integer array) in its order, each section's rows in the order the
    // function gives them.
    static std::string PersonnelSql(const std::string& prefixSchema);
    // The ordering argument of the lists: 1 when sortareliste is not 0, else 0.
    static int ListOrdering(int sortareliste);
    // The leave list's rows, one per person of :persoane (an integer array) in its order: the
    // person's columns and, for each month m of :anul, zileco<m>, zilecmu<m>, zilecmbfunass<m>,
    // zilecmfambp<m>, zileconeefectuat<m>, zilecfs<m> and zilenem<m> (the month's pay lines
    // added up; the medical days from the month's certificates when it has any, else from its
    // pay lines, as calcul_stat counts them), and zilelucratoare_an, the working days from
    // January (or the month of a hiring in the year) to :luna.
    static std::string LeaveRowsSql(const std::string& prefixSchema);
    // The dependants: every co-insured person marked as a dependant of an employee of a section
    // of kind above 0, by employee name.
    static std::string DependantsSql(const std::string& prefixSchema);

private:
    void show(rr::preview::Report& report);
    void waiting(const std::function<void()>& step);
    // The persons of the leave list: after the chooser(s), in their order (nullopt: cancelled).
    std::optional<std::vector<long long>> leavePersons();

    rr::data::Tdm& dm_;
    rr::data::Textra_dm& extra_;
};

} // namespace rr::lists
