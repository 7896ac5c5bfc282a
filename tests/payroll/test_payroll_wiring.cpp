// The pay run as the program registers it: its menus stand behind the main window's buttons 1
// ("Avans"), 2 ("Lichidare") and 8 ("Deschidere luna"), each form created once; the deduction
// picker given to the modules menu once that menu exists.
#include "exchange/ExchangeForms.h"
#include "payroll/AdvanceForms.h"
#include "payroll/MonthCloseForms.h"
#include "payroll/PayrollForms.h"
#include "payroll/PayrunOperationsForms.h"
#include "ground/ui/FormRegistry.h"

#include <gtest/gtest.h>

namespace {

TEST(PayrollWiring, TheMenusStandBehindTheirButtonsAndEachFormIsCreatedOnce)
{
    for (int button : {1, 2, 8}) EXPECT_FALSE(bool(rr::MainMenu(button))) << button;
    rr::payroll::RegisterPayrollForms();
    rr::payroll::RegisterPayrunOperationForms();
    rr::payroll::RegisterAdvanceForms();
    rr::payroll::RegisterMonthCloseForms();
    for (int button : {1, 2, 8}) EXPECT_TRUE(bool(rr::MainMenu(button))) << button;
    for (const char* form : {"TfLichidare", "TfIntrebare", "TfIntrebareStat", "TfTipPersonal", "TfCereValoare",
                             "TfCerePerioada", "TfProcentPenalizari", "TfCereProcent", "TfAvans", "TfDescluna"})
        EXPECT_TRUE(rr::IsRegistered(form)) << form;
    // The menus' writing commands are given to the pay-run menu after it is created.
    int menu = 0, operations = 0;
    for (const auto& entry : rr::RegisteredForms()) {
        if (entry.className == "TfLichidare") menu = entry.order;
        if (entry.className == "TfCereProcent") operations = entry.order;
    }
    EXPECT_LT(menu, operations);
    // The modules menu's mutual-aid fund buttons get the deduction picker after the menu exists.
    rr::exchange::RegisterExchangeForms();
    int modules = 0, picker = 0;
    for (const auto& entry : rr::RegisteredForms()) {
        if (entry.className == "TfModule") modules = entry.order;
        if (entry.className == "TfModuleDeductionPicker") picker = entry.order;
    }
    EXPECT_GT(modules, 0);
    EXPECT_LT(modules, picker);
}

} // namespace
