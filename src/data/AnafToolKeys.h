#pragma once
// The app.ini keys (section "Configurari") naming the tax authority's programs around a saved
// declaration, and the names taken when a key is missing; a relative path is taken from the
// installation folder. The settings form writes them and the declarations' validation reads
// them, so both name them from here.

namespace rr::data {

inline constexpr const char* kValidatorKey = "Comanda validare D112";
inline constexpr const char* kPdfToolKey = "Comanda PDF D112";
// The yearly return's validator (the PDF tool is the same).
inline constexpr const char* kYearlyValidatorKey = "Comanda validare D205";
#ifdef _WIN32
inline constexpr const char* kValidatorDefault = "ver_du.bat";
inline constexpr const char* kYearlyValidatorDefault = "ver_duf.bat";
inline constexpr const char* kPdfToolDefault = "gen_du.bat";
#else
inline constexpr const char* kValidatorDefault = "ver_du.sh";
inline constexpr const char* kYearlyValidatorDefault = "ver_duf.sh";
inline constexpr const char* kPdfToolDefault = "gen_du.sh";
#endif

} // namespace rr::data
