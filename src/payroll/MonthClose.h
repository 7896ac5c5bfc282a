#pragma once
// The month close without windows: freezes the working month's pay, rolls the calculation base,
// moves the company to the next month with its parameters row, carries every person (seniority,
// the new pay line, bonuses and kept deductions), carries the bank accounts, empties the month's
// work tables, moves expired fixed-term contracts to the passive section and runs the
// parameter script of update.xml - all on a connection of its own, in one transaction, after a
// lock on the company's row. Either the whole close is committed or nothing of it is: any error
// rolls everything back and names the step, the person (where there is one) and the server's
// message.
//
// The close may run on a thread of its own (it touches no dataset and no window); progress
// reaches the caller through `progress`, called on the close's thread.

#include "data/Connection.h"
#include "reference/SeniorityBrackets.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace rr::data {
class DataModules;
class Tdm;
}

namespace rr::payroll {

inline constexpr const char* kMonthAlreadyClosed = "Luna a fost deja inchisa!";
inline constexpr const char* kCloseRunningElsewhere = "Inchiderea lunii este in curs pe alt calculator!";

// What the close needs of the open company and of the installation, taken once before it runs.
struct MonthCloseInput {
    rr::data::ConnectionParams connection;   // the program's own connection parameters
    long long companyId = 0;                 // public.scheme_salarii.id
    std::string schema;                      // "salarii0001"
    int luna = 0, anul = 0;                  // the month being closed (the program's working month)
    bool pastrezAsig = false;                // app.ini PastrezAsig is "1"
    bool initializarePontaj = true;          // app.ini InitializarePontaj
    bool corvela = false;                    // the client switch
    int sortareliste = 1;                    // the ordering argument of the pay calculation
    std::string defaultSettings = "{}";      // the installation's default-value settings (JSON) for the new year
    std::string paramsScript;                // update.xml sql/postgresql/params; ":schema" stands for the schema
};

// The input of the company open in the data modules (settings from its app.ini, the parameter
// script from the installation's update.xml).
MonthCloseInput MonthCloseInputOf(rr::data::Tdm& dm);

struct MonthCloseProgress {
    int step = 0;            // 1, 2, 3 (0 while the lock is taken)
    std::string person;      // "NUME PRENUME" of the person reached, or empty
    double fraction = 0;     // 0..1 within the step
};

// A close that did not happen: `text` is what the user is told.
class MonthCloseError : public std::runtime_error {
public:
    MonthCloseError(const std::string& text, int step, std::string person, std::string serverMessage)
        : std::runtime_error(text), step_(step), person_(std::move(person)), serverMessage_(std::move(serverMessage)) {}
    int step() const { return step_; }                    // 0: refused before anything was written
    const std::string& person() const { return person_; }
    const std::string& serverMessage() const { return serverMessage_; }

private:
    int step_;
    std::string person_;
    std::string serverMessage_;
};

struct MonthCloseResult {
    int luna = 0, anul = 0;          // the company's new working month
    long long rowsWritten = 0;       // rows inserted, updated or deleted by the close
};

using rr::reference::SeniorityPercentSql;   // reference/SeniorityBrackets.h

// The next month of (luna, anul).
inline std::pair<int, int> NextMonth(int luna, int anul) { return luna >= 12 ? std::pair{1, anul + 1} : std::pair{luna + 1, anul}; }

class MonthClose {
public:
    explicit MonthClose(MonthCloseInput input);

    std::function<void(const MonthCloseProgress&)> progress;
    // When set, told of every writing statement as it ends: its step, its text, its duration
    // in milliseconds and the rows it touched (to read where a close spends its time).
    std::function<void(int step, const std::string& sql, double ms, long long rows)> statementTimed;

    // Runs the whole close; throws MonthCloseError (nothing written) when it does not happen.
    MonthCloseResult run();

private:
    struct Run;
    MonthCloseInput in_;
};

// After a committed close: the program's working state moves to the company's month as its row
// holds it, and every dataset of the data modules is bound again (the parameters row located,
// the per-section salary query rebuilt).
void RebindToCompanyMonth(rr::data::DataModules& modules);

} // namespace rr::payroll
