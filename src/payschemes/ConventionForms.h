#pragma once
// The windows of the persons paid outside the payroll, each in its own files:
//   Tfdda                "Conventii Cod Civil si Drepturi de Autor": the persons, their payment
//                        of the working month and the commands;
//   TfSectiiConventii    "Sectii conventii si drepturi de autor": the convention sections;
//   TfSelSectiiConventii "Sectii conventii": the section picker of the modules menu;
//   TfDateAn             "Date impozit": a person's monthly tax base and tax of the year, and the
//                        dividends.
// Here they are created once at start-up and joined to the modules menu. The work itself is in
// Conventions.h (no window code); a visitor is refused every change.

#include "payschemes/TfDateAn.h"
#include "payschemes/TfSectiiConventii.h"
#include "payschemes/TfSelSectiiConventii.h"
#include "payschemes/Tfdda.h"

namespace rr::data { class Tdm; }

namespace rr::payschemes {

// The windows, created once with the others after the modules menu, which they give the
// openers of "Alti beneficiari de venit" and "Sectii conventii".
struct ConventionForms {
    Tfdda* fdda = nullptr;
    TfSectiiConventii* fSectiiConventii = nullptr;
    TfSelSectiiConventii* fSelSectiiConventii = nullptr;
    TfDateAn* fDateAn = nullptr;
};
ConventionForms& conventionForms();
void RegisterConventionForms();

// "Alti beneficiari de venit": the picker first when sections are used (anything but OK ends),
// the persons form filtered to the chosen section.
void OpenConventionPersons(rr::data::Tdm& dm, ConventionForms& forms);

} // namespace rr::payschemes
