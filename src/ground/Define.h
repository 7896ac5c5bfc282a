#pragma once
// Shared free routines every subsystem calls: text replacement and search, SQL quoting,
// number parsing and the program's two rounding rules, small date helpers, the check of
// Romanian fiscal codes, temporary files, blocking socket transfers and diacritics folding.
//
// Texts are UTF-8 in std::string. Positions inside texts are 1-based byte positions;
// 0 means "not found". None of these routines keeps state.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rr {

// ---- Text -------------------------------------------------------------------------------

// Replaces every occurrence of find in source (only the first with firstOnly), scanning
// left to right; an inserted replacement is never searched again. A find equal to the
// replacement, or an empty find, returns the source unchanged.
std::string ReplaceText(std::string_view source, std::string_view find, std::string_view replacement,
                        bool firstOnly = false);

// 1-based position of the first occurrence of sub in text, 0 when absent; an empty sub gives 1.
int TextPos(std::string_view sub, std::string_view text);

// Number of occurrences of c in text.
int CountChar(char c, std::string_view text);

// " " for the empty text, otherwise the text unchanged.
std::string BlankIfEmpty(std::string_view text);

// Every line feed becomes "<br>"; carriage returns stay.
std::string NewlinesToBr(std::string_view text);

// Every character that is not an ASCII letter or digit becomes "_". One "_" stands for one
// character, so a letter written in UTF-8 with several bytes gives a single "_".
std::string SafeIdentifier(std::string_view text);

// "\" to "^" and back: folder paths in the per-company settings are stored with carets.
std::string BackslashToCaret(std::string_view text);
std::string CaretToBackslash(std::string_view text);

// Folds accented letters, and UTF-8 letters whose bytes were once read as Windows-1252 or
// Windows-1250 characters, to plain ASCII; every other character outside 32..126 becomes "?".
// Same result in every locale.
std::string FoldDiacritics(std::string_view text);

// ---- SQL --------------------------------------------------------------------------------

// Doubles every apostrophe; backslashes stay as they are (the server runs with
// standard_conforming_strings on). No surrounding quotes are added.
std::string SqlQuote(std::string_view text);

// ---- Numbers and dates --------------------------------------------------------------------

// The months' names, 1 to 12 ("Ianuarie" .. "Decembrie"; index 0 is empty).
inline constexpr const char* kMonthNames[13] = {"",       "Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                                 "Iulie", "August",   "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};

// 0 for the empty text; otherwise the text must be an optional sign followed by digits
// within the 32-bit range, else std::invalid_argument (a single blank included).
std::int32_t StrToIntOrZero(std::string_view text);

// Keeps only the digits (and, with pointAllowed, the first ".") and reads them as a number;
// never fails: whatever cannot be read gives 0. «-12,50» gives 1250, «1.2.3» gives 1.23 with
// the point allowed and 123 without.
double TextToFloat(std::string_view text, bool pointAllowed);

// Rounds to n decimals, ties to even, after nudging the value up by 1e-10 when its printed
// form ("%.15g") ends in "5": 1.25 -> 1.3, 2.5 -> 3, -1.25 -> -1.2.
double RoundHalfUp(double value, int decimals);

// Rounds half away from zero on the value's fixed text printed with n + 1 decimals:
// 2.675 -> 2.68, 1.2349 -> 1.24, -9.95 (n = 1) -> -10.0. decimals must be 0 to 30,
// else std::invalid_argument.
double RoundDecimalText(double value, int decimals);

// True only for exactly "t", PostgreSQL's text form of a true boolean.
bool IsTrueText(std::string_view text);

// Whether day, month and year form a Gregorian date with a year from 1 to 9999.
bool IsValidDate(int day, int month, int year);

// year * 10000 + month * 100 + day (31 May 2022 gives 20220531).
int DateToYmd(int year, int month, int day);
int DateToYmd(const std::chrono::year_month_day& date);

// Check-digit test of a company fiscal code (CUI, 2 to 10 digits) or of a personal numeric
// code (CNP, 13 digits). "_" (the blank of masked fields) counts as a blank and blanks at
// both ends are ignored. Any other text, a non-digit inside included, is not valid.
bool CheckFiscalCode(std::string_view text);

// Check-digit test of an IBAN (ISO 13616, mod 97): blanks anywhere are ignored and letters may
// be small. A Romanian one ("RO") must also have its 24 characters: two check digits, the
// bank's four letters and sixteen letters or digits. Any other country's is checked by its
// digits only (letters and digits, 15 to 34 in all).
bool CheckIban(std::string_view text);

// An account symbol as the bank files carry it. A text that, its blanks taken out, has the
// shape of an IBAN (two letters, two digits, then only letters and digits, 15 to 34 in all,
// small letters allowed) is given in its electronic form (ISO 13616): no blanks (the groups
// of four of the printed form, tabs, line ends) and capitals, whether its check digits are
// right or not. Any other text is only trimmed of the blanks at its ends.
std::string NormalizeIban(std::string_view text);

// ---- Files and sockets ---------------------------------------------------------------------

// The system's temporary folder with a trailing separator. When the system cannot give one,
// shows "System error" and returns "kk.tmp".
std::string TempPath();

// Creates a new empty file with a unique name ("tar" and six characters) in the temporary
// folder and returns its full path; the caller owns and deletes it. On failure shows
// "System error" and returns "kk.tmp".
std::string TempFileName();

// Blocking transfers of exactly n bytes on a connected stream socket (a POSIX descriptor).
// Both return n. A peer that closes before n bytes arrived, or a socket error, throws
// std::runtime_error; neither waits for ever on a closed connection.
std::size_t SocketReceiveAll(int socket, void* buffer, std::size_t n);
std::size_t SocketSendAll(int socket, const void* buffer, std::size_t n);

// The act that governs the parental-leave allowance paid through the pay lines in a working
// period: "L19/2020" before October 2020, "OUG 147/2020" from October 2020 to September 2021,
// "OUG 110/2021" from October 2021 on. The lists menu, the pay register and the timesheet name
// the period by it.
std::string ParentLeaveAct(int luna, int anul);

} // namespace rr
