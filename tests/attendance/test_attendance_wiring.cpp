// The timesheet as the program registers it: created once, with the holiday-pay spread.

#include "attendance/AttendanceForms.h"
#include "ground/ui/FormRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(AttendanceWiring, TheTimesheetAndTheSpreadAreCreatedOnce)
{
    rr::attendance::RegisterAttendanceForms();
    for (const char* form : {"TfPontajSalarizare", "TfEsalonareCo"}) EXPECT_TRUE(rr::IsRegistered(form)) << form;
}

} // namespace
