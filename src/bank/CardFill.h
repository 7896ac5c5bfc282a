#pragma once
// The card amounts of the working month (conturilabanci): the fill of the chosen sections from
// the month's pay statement and the cancel of chosen kinds of sum.
//
// Every amount goes to the person's first account: of the person's account rows of the month,
// the one whose bank has the lowest `ordine`, then the lowest row `id`. Further accounts keep
// what was entered by hand. Amounts are whole lei, halves rounded away from zero.

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::bank {

inline constexpr const char* kCardNoRights = "Nu aveti drepturi pentru a accesa aceasta prelucrare !";

// The kinds of sum ticked in the transfer dialog.
struct CardSums {
    bool lichidare = false;            // "suma lichidare"
    bool sal13 = false;                // "salariul 13": alone, whatever else is ticked
    bool avans = false;                // "suma avans"
    bool prima = false;                // "prima impozabila"
    bool prima_neimpozabila = false;   // "prima neimpozabila"
    bool stimulente = false;           // "stimulente"
    bool avansco = false;              // "avansco"
    bool any() const { return lichidare || sal13 || avans || prima || prima_neimpozabila || stimulente || avansco; }
};

// A visitor may write nothing.
bool MayWriteCards(const rr::data::Tdm& dm);

// The fill of the sections (ids; a section whose kind `tip` is 0 is never filled), all in one
// transaction: the account rows of deleted banks are removed first; then for each section the
// first accounts of its persons get the net pay to the card, the net taxable bonus, the
// non-taxable bonus and the net incentives of calcul_stat, each kind only when ticked (0 when
// not) and the thirteenth salary 0; with "suma avans" the advance less the deductions taken
// from it (never below 0), and the pay line's `cardavans` the advance; with "avansco" the
// holiday-pay advances, and the pay line's `cardavansco`. The advances are never reset.
// With "salariul 13" ticked the fill is that of the thirteenth salary alone: the first accounts
// get its rest to pay (calcul_stat_sal13) in `sumasal13` and nothing else changes.
// `progress(done, total)` follows the sections; whatever it or the server throws leaves the
// data as it was. A visitor is refused with kCardNoRights (std::runtime_error).
void FillCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections,
                     const std::function<void(int done, int total)>& progress = {});

// What the month's account rows of the sections' persons hold after a fill: the persons with
// an account and the whole lei of the ticked kinds on their accounts, and the persons with a
// pay line but no account in the month (they are paid in cash).
struct CardFillSummary {
    long long persons = 0;
    long long total = 0;
    long long withoutAccount = 0;
};
CardFillSummary SummariseCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections);

// The message the fill ends with.
std::string CardFillMessage(const CardFillSummary& summary);

// The cancel of the ticked kinds for the persons of the sections: the amount columns of their
// account rows of the month and the card columns of their pay lines set to 0, in one
// transaction. Returns false (nothing changed) when no kind is ticked.
bool CancelCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections);

} // namespace rr::bank
