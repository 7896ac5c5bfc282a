#pragma once
// The cumulation file viramente.dbf: the month's contribution totals of the open company as one
// dBASE record, saved into a folder the accounting office keeps for the company, where the
// summing of several companies reads it. The record is written into the working copy
// (tViramente of the report module, lucru/viramente.dbf in the user's own data folder, made from
// the installed template data/viramente.dbf); the save copies that file into the chosen folder.
#include "contributions/Contributions.h"

#include <string>

namespace rr::data { class Textra_dm; }

namespace rr::contributions {

// Empties tViramente and appends the one record of the run: the form totals, the bases, the
// withheld contributions and the card sums, each in whole lei (halves away from zero); `id`
// stays empty. ALTE_DR is the gross less every other part of it. With farahandicapati set for
// the month the handicap fund (BAZAHANDIC) is 0, as the contributions list shows it.
void WriteCumulationRecord(rr::data::Textra_dm& x, const ContributionResult& r, const CardSums& cards);

// Copies the working file into `folder` as viramente.dbf, after deleting the folder's
// viramente.dbf and ret_v.dbf. A deletion that fails shows "Eroare la salvarea viramentelor !!!"
// (caption "Eroare") and copies nothing: false. A copy that fails throws
// std::filesystem::filesystem_error (no success message then). On success "Salvare incheiata
// cu succes!" is shown and the result is true.
bool SaveCumulationFile(rr::data::Textra_dm& x, const std::string& folder);

} // namespace rr::contributions
