#pragma once
// The repairs of the repair form "Verificare/corectare date", without windows. Each is one
// transaction: it completes, or it leaves the company as it was and names the step (and the
// person) with the server's text. A visitor is refused each of them (the server refuses his
// writes too). The repairs that rewrite the pay lines of closed months (the empty figures, the
// duplicate pay lines) and the working days of the shared table are an administrator's.

#include "admin/BulkPay.h"

namespace rr::data { class Tdm; }

namespace rr::admin {

inline constexpr const char* kAskNullPayFields = "Doriti corectarea campurilor nume din salarizare?";
inline constexpr const char* kAskNullDeductions = "Doriti corectarea campurilor nume din retineri?";
inline constexpr const char* kAskDuplicates = "Doriti stergerea inregistrarii duplicate?";
inline constexpr const char* kAskCumulFolders = "Doriti stergerea tuturor directoarelor de cumul?";
inline constexpr const char* kAskSchedule = "Doriti initializarea orarului de lucru incepand cu ora 8?";
inline constexpr const char* kAskTasca = "Doriti modificarea campului tasca in valoarea \"1\" pentru toti salariatii?";
inline constexpr const char* kAskCauses = "Doriti repunerea explicatiilor din prezenta?";
inline constexpr const char* kAskLabels = "Doriti repunerea corespondentelor din fluturasi?";
inline constexpr const char* kAskWorkingDays = "Doriti repunerea zilelor lucratoare?";
inline constexpr const char* kDoneText = "Operatie efectuata!";
inline constexpr const char* kDoneWellText = "Operatie efectuata cu succes !";
inline constexpr const char* kTascaDoneText = "S-a executat modificarea !";

// The numeric columns (smallint, integer, numeric, real, double precision) of a company table
// whose name does not contain "id", in column order.
std::vector<std::string> NumericColumns(rr::data::Tdm& dm, const std::string& table);

// A: the empty numeric fields of the pay lines (every month) and of the employees set to 0,
// then the shares in the accounting notes trimmed: a person's shares in id order, of notes that
// exist, kept while their total stays within 100 (the one that passes it cut to the rest), the
// others deleted with their periods; an empty percent written 0.
BulkResult RepairNullPayFields(rr::data::Tdm& dm);

// B: the empty numeric fields of the deductions set to 0 (an administrator: every month; anybody
// else: the months not closed).
BulkResult RepairNullDeductions(rr::data::Tdm& dm);

// C: of several pay lines of one employee and month of the working year, the one of the lowest
// id is kept; the others are deleted, and listed.
BulkResult RemoveDuplicatePayLines(rr::data::Tdm& dm);

// D: the cumulation folders emptied.
BulkResult ClearCumulationFolders(rr::data::Tdm& dm);

// E: the schedule of the employees of even norm from 8 o'clock, the first interval ending after
// their hours a day (7.5 hours: 15:30); every employee's second and third intervals cleared. An
// employee of even norm whose hours a day are empty, 0 or above 16 keeps his first interval and
// is listed.
BulkResult ScheduleFromEight(rr::data::Tdm& dm);

// F: tasca 1 (normal) for every employee.
BulkResult TascaNormal(rr::data::Tdm& dm);

// G: the attendance causes put back to the program's list (a cause in use by the attendance
// sheets and missing from the list is kept, and named).
BulkResult ResetAttendanceCauses(rr::data::Tdm& dm);

// H: the payslip labels put back to the program's list (188 rows, four slots).
BulkResult ResetPayslipLabels(rr::data::Tdm& dm);

// I: the working days of 2013 to 2022 of the shared table put back to the program's grid.
BulkResult ResetWorkingDays(rr::data::Tdm& dm);

} // namespace rr::admin
