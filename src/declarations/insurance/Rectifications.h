#pragma once
// The persons whose filed declarations must be corrected (`rectificari`, one row per person,
// kept so by the server) and the medical leaves of the working month marked for the corrective
// medical-leave declaration. Each change runs in one transaction; a visitor is refused by the
// server's rights.

#include <optional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::declarations::insurance {

inline constexpr const char* kNoDeclarationTicked = "Bifati cel putin o declaratie pentru rectificare!";

struct Rectification {
    long long idpers = 0;
    std::string nume;   // the current surname, a blank, the first name
    std::string numevechi, prenumevechi, cnpvechi;
    std::string tipm = "M";   // "M", "A", "S" or "C"
    bool rectsomaj = false, rectpensii = false, rectsanatate = false, rectconcedii = false, rectfiscala = false;
    bool anyDeclaration() const { return rectsomaj || rectpensii || rectsanatate || rectconcedii || rectfiscala; }
};

// Every row, of every section, by name.
std::vector<Rectification> ReadRectifications(rr::data::Tdm& dm);
std::optional<Rectification> FindRectification(rr::data::Tdm& dm, long long idpers);
// Writes the person's row (made when missing, never twice); refuses (DbError with
// kNoDeclarationTicked) a row without a declaration ticked. Old names are kept in capitals.
void SaveRectification(rr::data::Tdm& dm, const Rectification& r);
// Clears the marks of the person's medical leaves of the working month and after (a closed
// month's leaves are frozen with it) and deletes the row, in one transaction.
void RemoveRectification(rr::data::Tdm& dm, long long idpers);

// A medical leave of the working month, not carried over from another month.
struct LeaveMark {
    long long id = 0;
    std::string serie, numar;
    bool rectificare = false;
    std::string tipm;
};
std::vector<LeaveMark> ReadLeavesToRectify(rr::data::Tdm& dm, long long idpers);
void SaveLeaveMarks(rr::data::Tdm& dm, const std::vector<LeaveMark>& marks);

} // namespace rr::declarations::insurance
