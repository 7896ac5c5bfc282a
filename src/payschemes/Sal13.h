#pragma once
// The thirteenth salary ("salariul al 13-lea"): paid once a year from the twelve monthly bases
// of each employee, in whole lei. The bases are the pay-line column the app.ini setting Sal13
// names (0 salbaza, 1 tarifar, 2 salbrut, 3 salbazalucrat), read again at every use; the
// clerk's corrections and the rebuilt base salaries are kept in baze_sal13, which the stored
// functions read before the pay line, so no pay line of a closed month is ever written.
//
// The arithmetic is the company schema's (sql/functions/salariul13.sql): calcul_date_sal13
// (the bases of a section), validare_sal13 (the premium into the working month),
// calcul_stat_sal13 and calcul_centralizator_sal13 (the sheet and its summary),
// refacere_salarii_baza (the rebuild). The routines here bind and run them, each write in one
// transaction; a visitor is refused every write (kSal13NoRights), and the server refuses him too.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rr::data {
class Tdm;
class Query;
}

namespace rr::payschemes {

inline constexpr const char* kSal13NoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";
// The designed text of the bases query; ":schema" is bound to the open company at every use.
inline constexpr const char* kSal13BasesSql = "select * from :schema.calcul_date_sal13(:anul,:index,:sectia)";
// The pay-line columns Sal13 names, by its value.
inline constexpr std::array<const char*, 4> kSal13Columns = {"salbaza", "tarifar", "salbrut", "salbazalucrat"};

// The standard conversion error of a text that is not a whole number.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const std::string& text) : std::runtime_error("'" + text + "' is not a valid integer value") {}
};

// A whole number written in decimal (blanks around allowed); none otherwise, an empty text too.
std::optional<long long> WholeNumber(const std::string& text);
// The same, or the conversion error.
long long ToWholeNumber(const std::string& text);

// Sal13 of app.ini [Configurari] next to the program ("0" when missing), read now: its value,
// or the conversion error, or a refusal of a value that names no column.
int ReadSal13(const rr::data::Tdm& dm);

// Whether the user may write (not a visitor).
bool MayWriteSal13(const rr::data::Tdm& dm);

// Binds the bases query to the company open now (the designed text through the schema
// binding) and sets anul, index and sectia; the query is left closed.
void BindSal13Bases(rr::data::Tdm& dm, rr::data::Query& query, int anul, int index, long long sectia);

// The premium of the breakdown: the sum of the twelve bases times the percent over 1200, plus
// 0.5, the fraction dropped (halves away from zero below 0, as the schema's rounding).
long long Sal13Premium(long long sumOfBases, long long procent);

// Saves the twelve bases of a person and year in the column Sal13 names, in one transaction.
void SaveSal13Bases(rr::data::Tdm& dm, long long idpers, int anul, int index, const std::array<long long, 12>& bases);

// The validation: validare_sal13 of the year and percent into the working month (in one
// statement: whole or nothing). Returns the number of persons paid.
int ValidateSal13(rr::data::Tdm& dm, int anul, int procent, int index);

// The bases of the summary's employer contributions over every section of the working month:
// the gross of contract staff, of civil servants and of the three work groups (the five sums of
// calcul_centralizator_sal13), and the two CAM bases of the months from 2018: the gross of the
// persons whose insured type bears CAM (all but 3, 4 and 20, as the pay engine's CAM base) out of
// construction, and that of the construction employees (from 2019, the month's `intraoug144`,
// the person's `motiv_scutire_impozit` 7), whose CAM has a rate of its own.
struct Sal13Totals {
    long long contracte = 0, functionari = 0, grupa1 = 0, grupa2 = 0, grupa3 = 0;
    long long cam = 0, camConstructii = 0;
};
Sal13Totals ReadSal13Totals(rr::data::Tdm& dm);

// The rebuild of the base salaries of the months from..to of the working year, in one
// transaction. Returns "nume prenume" of each person passed over (orepezi 0).
std::vector<std::string> RebuildBaseSalaries(rr::data::Tdm& dm, int fromMonth, int toMonth);

} // namespace rr::payschemes
