#pragma once
// The time of one cause of the time system, person by person and day by day, in the working
// month at one site (under the Corvela switch). The causes (`causali`) and the records
// (`risultati`) are read from the time system's Access database through mdbtools' library; the
// records of the month, the site and the cause are chosen here, in code (nothing of them goes
// into a statement's text), copied into `arhiva` and arranged by the stored function
// `prezenta_pe_causale()`. The copy and the read run in one transaction holding `arhiva`,
// so that two workstations' listings never mix.

#include "exchange/AccessDatabase.h"

#include <functional>
#include <string>
#include <vector>

namespace rr::data {
class Query;
class Tdm;
} // namespace rr::data

namespace rr::exchange {

struct OutsideCause {
    std::string codice;
    std::string descrizione;
};

// The causes of the time system, in the order of the table. Throws ImportError
// (kAccessNotOpened and the reason) when the database cannot be read.
std::vector<OutsideCause> ReadOutsideCauses(const std::string& path);

// One record of the cause: the badge code, the day of the month and the amount (minutes) of
// the first of the ten slots whose cause is the chosen one.
struct CauseAmount {
    std::string marca;
    int day = 0;
    std::string amount;   // the amount's text as a number ("0" for an empty one)
};

// The columns of `risultati` that the listing needs (badge code, date, site and the ten slots),
// read once from the Access file at `path`. Throws ImportError as ReadOutsideCauses.
AccessTable ReadCauseSlots(const std::string& path);

// The records of `risultati` (as ReadCauseSlots gives them) of the month, the site (sedeappa
// equal to `site`) and the cause (one of causale_0 .. causale_9 equal to `cause`). Rows whose
// date or amount cannot be read are counted in `passedOver`.
std::vector<CauseAmount> ChooseCauseRecords(const AccessTable& risultati, int year, int month, const std::string& site,
                                            const std::string& cause, int* passedOver = nullptr);

// The listing's rows into `rows` (the rows of prezenta_pe_causale() ordered by nume, the query
// left open), from the table `risultati` of the Access file at `path`: `arhiva` emptied and
// filled with the records that ChooseCauseRecords would choose, and read back, in one
// transaction under a hold of `arhiva`. The file is opened and the table's columns found before
// `arhiva` is touched (refused as ReadCauseSlots refuses); the rows are then read one by one,
// each record sent to the server as it is chosen, so that the server writes the records while
// the file is still being read. A row that cannot be read rolls the whole listing back.
// `passedOver` as for ChooseCauseRecords; `progress(done, total)` is told as the table's rows are
// gone through.
void ListCauseRecords(rr::data::Tdm& dm, const std::string& path, int year, int month, const std::string& site,
                      const std::string& cause, rr::data::Query& rows, int* passedOver = nullptr,
                      const std::function<void(int, int)>& progress = {});

} // namespace rr::exchange
