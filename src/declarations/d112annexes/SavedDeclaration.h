#pragma once
// The declaration of the working month as the run saved it, read back by the annex views:
// "d112_<CUI>_<YYYY>_<MM>.xml" in the declaration folder. The views never recompute: what they
// print is what the file declares.

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/DeclarationPeriod.h"

#include <string>

namespace rr::declarations::d112annexes {

using rr::declarations::d112::DeclarationDocument;
using rr::declarations::d112::Period;

inline constexpr const char* kGenerateFirst = "Generati mai intai fisierul XML!!!";
inline constexpr const char* kNotDeclaration = "Fisierul XML nu este o declaratie 112 valida!";

// The saved file of the period in the folder (the run's own naming, the code trimmed).
std::string SavedDeclarationPath(const std::string& folder, const std::string& cui, const Period& period);

enum class ReadBack {
    Loaded,          // a declaration: its root is declaratieUnica and it has an angajator
    Missing,         // no such file: kGenerateFirst
    NotXml,          // the file does not load: the loader's message in `message`
    NotDeclaration,  // another document, or no employer: kNotDeclaration
};

struct ReadBackResult {
    ReadBack outcome = ReadBack::Missing;
    std::string message;   // what to tell the user (empty when loaded)
};

// Loads the file into doc and checks that it is a declaration with its employer.
ReadBackResult LoadSavedDeclaration(const std::string& path, DeclarationDocument& doc);

} // namespace rr::declarations::d112annexes
