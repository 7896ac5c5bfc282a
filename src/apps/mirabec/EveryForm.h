#pragma once
// Every subsystem's forms, registered in the order the program's start-up registers them: the
// program and the tests that open every registered form (their sizes on the user's screen) call
// this one list.

#include "admin/AdminForms.h"
#include "attendance/AttendanceForms.h"
#include "attendance/AttendanceSheetForms.h"
#include "attendance/LeaveBaseForms.h"
#include "attendance/SickLeaveForms.h"
#include "bank/BankForms.h"
#include "contributions/ContributionsForms.h"
#include "declarations/d112/ui/DeclarationForms.h"
#include "declarations/d205/ui/D205Forms.h"
#include "declarations/insurance/ui/InsuranceForms.h"
#include "declarations/taxcards/ui/TaxCardForms.h"
#include "exchange/AttendanceSheetExchange.h"
#include "exchange/ExchangeForms.h"
#include "lists/ListsForms.h"
#include "payroll/AdvanceForms.h"
#include "payroll/MonthCloseForms.h"
#include "payroll/PayrollForms.h"
#include "payroll/PayrunOperationsForms.h"
#include "payschemes/ConventionForms.h"
#include "payschemes/Sal13Forms.h"
#include "payschemes/SocialAidForms.h"
#include "payschemes/TicketForms.h"
#include "personnel/PersonnelForms.h"
#include "preview/ui/PreviewForms.h"
#include "reference/ReferenceForms.h"
#include "shell/ui/Program.h"

namespace rr::apps {

inline void RegisterEveryForm()
{
    rr::RegisterShellForms();
    rr::preview::RegisterPreviewForms();
    rr::reference::RegisterReferenceForms();
    rr::personnel::RegisterPersonnelForms();
    rr::admin::RegisterAdministrationForms();
    rr::attendance::RegisterAttendanceForms();
    rr::attendance::RegisterAttendanceSheetForms();
    rr::attendance::RegisterSickLeaveForms();
    rr::attendance::RegisterLeaveBaseForms();
    rr::payroll::RegisterPayrollForms();
    rr::payroll::RegisterPayrunOperationForms();
    rr::payroll::RegisterAdvanceForms();
    rr::payroll::RegisterMonthCloseForms();
    rr::lists::RegisterListsForms();
    rr::exchange::RegisterExchangeForms();
    rr::exchange::RegisterAttendanceSheetExchangeForms();
    rr::payschemes::RegisterTicketForms();
    rr::payschemes::RegisterSal13Forms();
    rr::payschemes::RegisterConventionForms();
    rr::payschemes::RegisterSocialForms();
    rr::bank::RegisterBankForms();
    rr::contributions::RegisterContributionsForms();
    rr::declarations::d112::RegisterDeclarationForms();
    rr::declarations::d205::RegisterD205Forms();
    rr::declarations::taxcards::RegisterTaxCardForms();
    rr::declarations::insurance::RegisterInsuranceForms();
}

} // namespace rr::apps
