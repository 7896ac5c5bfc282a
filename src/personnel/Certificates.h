#pragma once
// The certificates of the certificates window without windows: what each certificate's
// template is filled with, and the pictures of the firm header the certificate reports print
// above the text.

#include "personnel/PersonnelDocuments.h"

#include <QImage>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr::data { class Connection; }

namespace rr::personnel::certificates {

// The employee certificate: its template and the working file it is reviewed in.
inline constexpr const char* kEmployeeTemplate = "adeverintas.rtf";
inline constexpr const char* kEmployeeWorkingFile = "adeverintasv.rtf";

// The occupation printed on a certificate: the employee's `cor` trimmed; a code of fewer than
// 2 characters gives `functia`, a longer one the `denumire` of its row in `cor`, or the empty
// text when it has none.
std::string Occupation(rr::data::Connection& db, const documents::Row& employee);

// The employee certificate's placeholders, each filling the first remaining occurrence: v01
// the name, v02 the CNP, v03-v06 the identity card (series, number, issued by, date), v05 once
// more for its second occurrence, v07 the occupation, v11 the general manager, v08
// "determinata" / "nedeterminata" by the fixed-term flag (null counts as not fixed-term).
documents::DocumentFill EmployeeCertificateFill(const documents::Row& employee, const documents::Row& company,
                                                const std::string& occupation);

// The income certificate: its template and the working file of the certificates.
inline constexpr const char* kIncomeTemplate = "adeverinta.rtf";
inline constexpr const char* kIncomeWorkingFile = "adeverintav.rtf";

// The gross pay of the months before the working month, as the pay lines hold it.
struct IncomeMonth {
    int anul = 0;
    int luna = 0;
    long long venit = 0;   // salbrut rounded to a whole number, halves away from zero
};
struct IncomeWindow {
    std::vector<IncomeMonth> months;   // the most recent first, at most six
    long long average = 0;             // the whole quotient; 0 without a month
    std::string dela;                  // "01/m/yyyy" of the oldest month found, "" without one
    std::string panala;                // "d/m/yyyy", the last day of the month before
};
// From the month before (luna, anul) backwards, up to six months, stopping at the first month
// without a pay line. grossOf gives a month's salbrut text, nullopt without a pay line.
IncomeWindow SixMonthIncome(int luna, int anul,
                            const std::function<std::optional<std::string>(int luna, int anul)>& grossOf);
// The same over the employee's pay lines (salarizare) in the company's schema.
IncomeWindow SixMonthIncome(rr::data::Connection& db, const std::string& prefixSchema, long long idpers, int luna,
                            int anul);

inline constexpr const char* kNoHoursPerDay = "Nu are ore pe zi lucrate introduse!!!";
inline constexpr const char* kNoHoursWorked = "Nu are ore lucrate introduse!!!";
inline constexpr const char* kNoBasePay = "Nu are introdus salariul tarifar!!";

// What the income certificate reads of the pay engine for one employee in the working month.
struct IncomeData {
    std::string refusal;                  // one of the three texts above, "" when it can be made
    documents::Row payLine;               // tarifar, orepezi, orelucrate
    std::string salnet;                   // of the section's pay calculation; "0" without a row
    // The month's bonuses (calcul_sporuri): name and amount.
    std::vector<std::pair<std::string, std::string>> bonuses;
    IncomeWindow window;
};
IncomeData ReadIncome(rr::data::Connection& db, const std::string& prefixSchema, const documents::Row& employee,
                      long long idsectie, int luna, int anul);

// The income certificate's placeholders (v01 name, v_loc locality, v03 street, v02 CNP, v04-v08
// the rest of the address, v09 county, v10 occupation, v11 tarifar, v12 net pay, v18 general
// manager, v13 hire date, v14 the bonus lines, v15-v16 the period, v17 the average).
documents::DocumentFill IncomeCertificateFill(const documents::Row& employee, const documents::Row& company,
                                              const documents::Place& place, const std::string& occupation,
                                              const IncomeData& income);
// The occupation of the income certificate: the `cor` row's denumire, "" for an empty code.
std::string IncomeOccupation(rr::data::Connection& db, const documents::Row& employee);

// The health-insurance certificate: its template (reviewed in kIncomeWorkingFile).
inline constexpr const char* kHealthTemplate = "adeverinta_sanatate.rtf";

// The sick days of the unbroken run of months with medical leave that ends with the month
// before (luna, anul), at most twelve months. daysOf gives a month's days, nullopt for a month
// without a medical certificate.
int SickDaysRun(int luna, int anul, const std::function<std::optional<int>(int luna, int anul)>& daysOf);
// The same over the employee's medical certificates (every certificate of a month counts),
// read with a statement of its own, whatever filter a window left on the certificates.
int SickDaysRun(rr::data::Connection& db, const std::string& prefixSchema, long long idpers, int luna, int anul);
// The health-insurance house's denumire ("" when none matches).
std::string HealthHouse(rr::data::Connection& db, const std::string& prefixSchema, const documents::Row& employee);

// The health-insurance certificate's placeholders: v01 name, v02 locality, v03-v08 the address,
// v09 county, v10 hire date, v11 CNP, v13 the house, v14-v19 eight dots each for the clerk,
// v20 the general manager, v12 the sick days.
documents::DocumentFill HealthCertificateFill(const documents::Row& employee, const documents::Row& company,
                                              const documents::Place& place, const std::string& house, int sickDays);

// The leave request: its template (reviewed in kIncomeWorkingFile).
inline constexpr const char* kLeaveTemplate = "adeverinta_cm.rtf";
inline constexpr const char* kDaysNotWhole = "Numarul de zile trebuie sa fie un numar intreg!";
inline constexpr const char* kYearsNotNumber = "Vechimea in ani nu este un numar!";
inline constexpr int kDefaultLeaveDays = 21;

// The days of a leave request in the working year: taken (the pay lines' zileco), entitled (21,
// or with brackets and a seniority recorded the zileco of the first bracket of transev by dela
// holding the years, 0 outside every bracket; empty years with months recorded count as 0
// years), asked, and remaining = entitled - taken - asked. refusal: kDaysNotWhole for a days
// text that is not a whole number, kYearsNotNumber for years that are not a number.
struct LeaveDays {
    std::string refusal;
    long long taken = 0, entitled = 0, asked = 0, remaining = 0;
};
LeaveDays LeaveRequestDays(rr::data::Connection& db, const std::string& prefixSchema, const documents::Row& employee,
                           int anul, const std::string& daysText);
// v01 name, v02 occupation, v03 the days as typed, v04 the start as typed, v05 today, v07 the
// general manager, v06 the remaining days.
documents::DocumentFill LeaveRequestFill(const documents::Row& employee, const documents::Row& company,
                                         const std::string& occupation, const std::string& daysText,
                                         const std::string& startText, const std::string& today, long long remaining);

// The insured-person certificate: its template (reviewed in kIncomeWorkingFile).
inline constexpr const char* kInsuredTemplate = "adv_medic_coas.rtf";

// The co-insured of an employee the certificate lists: the dependants (esteinintretinere) that
// are a spouse (tip 1) or report to the health fund (seraporteazalacass), by name.
struct CoInsured {
    std::string nume, prenume, cnp;
};
std::vector<CoInsured> CoInsuredOf(rr::data::Connection& db, const std::string& prefixSchema, long long idpers);
// Their lines, each a paragraph " n     Nume si prenume: nume prenume CNP:cnp;", and a last
// paragraph break.
rr::controls::rtf::Text CoInsuredLines(const std::vector<CoInsured>& people);
// The first day of the year before a reference date: the same day one year earlier (29
// February gives 28 February); both "yyyy-mm-dd".
std::string YearBefore(const std::string& isoReference);
// The days of the code-01 medical leaves that begin from YearBefore(reference) up to the
// reference date, each from dela to panala, both included.
long long Code01SickDays(rr::data::Connection& db, const std::string& prefixSchema, long long idpers,
                         const std::string& isoReference);
// v01 company, v02 fiscal code, v03 trade register, v04 name, v05 CNP, v07-v10 identity card,
// v11 locality, v12-v15 address, v22 hire date, v16 county, v17 the co-insured lines, v18 "nu"
// without sick days, v19 the days (empty without), v21 the general manager.
documents::DocumentFill InsuredCertificateFill(const documents::Row& employee, const documents::Row& company,
                                               const documents::Place& place, const std::vector<CoInsured>& coInsured,
                                               long long sickDays);

// The identity block of the designed certificates (memDataAngajat's one row): nume "nume
// prenume", cnp, ai_tip (the identity document type's name, "......." without one), ai_serie,
// ai_nr, ai_elib, ai_data ("dd/mm/yyyy", empty without a date), localitate ("................"
// without one found) and judet ("........" without a locality, ".........." without its county),
// str, nr, bl, ap, data_a (the hire date "dd/mm/yyyy") and data_p (" pana la data de
// dd/mm/yyyy" of the leaving date), each empty without a date.
documents::Row IdentityBlock(rr::data::Connection& db, const std::string& prefixSchema, const documents::Row& employee);

// The pictures of the firm header, from the working month's row of parametri: a text of fewer
// than 11 characters gives no picture; one that is not a Base64 Windows bitmap gives no
// picture and its message ("Eroare afisare Sigla", "Eroare afisare Poza ISO") in errors.
struct FirmPictures {
    QImage sigla;
    QImage iso;
    std::vector<std::string> errors;
};
inline constexpr const char* kBadLogo = "Eroare afisare Sigla";
inline constexpr const char* kBadIsoMark = "Eroare afisare Poza ISO";
FirmPictures DecodeFirmPictures(const std::string& sigla, const std::string& iso);

} // namespace rr::personnel::certificates
