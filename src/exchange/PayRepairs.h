#pragma once
// The repairs of pay data of the takeovers menu, without windows, each one transaction (whole or
// nothing):
//   CheckSickPayBases      - in every calculation-base row, a month slot whose days with
//                            contributions (zc) exceed its normed days (zl) gets the two
//                            exchanged and its base (bazacm), rounded, held at 7200;
//   ValidateBonuses2010    - in a company working in 2010: the January 2010 percentage of each
//                            bonus named with "diri" taken from the same person's same kind in
//                            December 2009 (kept when there is none), the kind "Compensatie"
//                            added when missing, and "innouabaza" set on the kinds named with
//                            "conduc", "vech" or "stab" only; then the stored function
//                            validare_sporuri checks the working month's bonus rows (those of
//                            no employee or no kind removed, empty amounts made 0); January 2010
//                            is written under the history switch;
//   CopyBaseSalary2009     - the working month's pay lines get in baza2009 the same person's
//                            December 2009 salbaza (kept when there is none).

namespace rr::data { class Tdm; }

namespace rr::exchange {

inline constexpr const char* kCheckSickPayQuestion = "Doriti verificarea(corectarea) bazei de calcul concedii medicale?";
inline constexpr const char* kValidateBonusesQuestion = "Doriti validare sume sporuri?\n (Doar pentru unitatile bugetare!!!)";
inline constexpr const char* kCopyBase2009Question = "Doriti preluarea salariului din 2009?";
// The highest base of a month slot whose days were exchanged.
inline constexpr int kSickPayBaseCeiling = 7200;

// Each returns the number of rows it changed; a server error throws with nothing changed.
int CheckSickPayBases(rr::data::Tdm& dm);
// Whether the bonus validation applies: the working year is 2010.
bool BonusValidationApplies(const rr::data::Tdm& dm);
int ValidateBonuses2010(rr::data::Tdm& dm);
int CopyBaseSalary2009(rr::data::Tdm& dm);

} // namespace rr::exchange
