#include "data/ClosedMonth.h"

#include "data/DbError.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"

namespace rr::data {

std::optional<std::string> ClosedMonthMessage(const std::exception& e)
{
    const auto* db = dynamic_cast<const DbError*>(&e);
    if (!db || db->sqlState() != kSqlStateClosedMonth) return std::nullopt;
    // The primary text alone: without the severity the connection puts before it and the
    // context lines the server may add after it.
    std::string text = db->what();
    if (const auto colon = text.find(":  "); colon != std::string::npos && colon < 10) text.erase(0, colon + 3);
    if (const auto eol = text.find('\n'); eol != std::string::npos) text.erase(eol);
    return text;
}

bool TellClosedMonth(Tdm& dm, const std::exception& e)
{
    const auto text = ClosedMonthMessage(e);
    if (!text) return false;
    rr::dialogs().error(*text);
    if (rr::dialogs().askYesNo(kRereadWorkingMonthQuestion, "ATENTIE!") && dm.rereadWorkingMonth) dm.rereadWorkingMonth();
    return true;
}

void ReportSaveError(Tdm& dm, const std::exception& e)
{
    if (!TellClosedMonth(dm, e)) rr::dialogs().error(e.what());
}

} // namespace rr::data
