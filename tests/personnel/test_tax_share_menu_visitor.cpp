// "Beneficiari sume din impozit" at a visitor's workstation: he may look at the month's
// allocations, but allocating, cancelling and copying are refused with the rights message
// before any chooser opens, and the server's rows stay as they were.

#include "support/WindowTesting.h"

#include "controls/TVeskoButton.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "exchange/TfModule.h"
#include "personnel/TaxShareAllocations.h"
#include "personnel/TaxShareMenu.h"
#include "personnel/TfE4.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"

using namespace rr::personnel;
using rr::test::whenShown;

namespace {

[[maybe_unused]] const bool kOpenedAs = rr::test::UseCompanyAs(rr::test::UserKind::Visitor);

TEST(TaxShareMenuVisitor, MayListButNotWrite)
{
    rr::test::OpenCompany& co = rr::test::company();
    co.reset();
    rr::data::Tdm& dm = co.dm();
    rr::ScriptedDialogs dialogs;
    rr::DialogServiceGuard guard(&dialogs);
    const int wasMonth = dm.lunaCurenta, wasYear = dm.anulCurent;
    // the company works before June 2020 while the case writes its rows, and back after
    const std::string was = co.scalar("select luna || ',' || anul from public.scheme_salarii where id = $1", {dm.idFirma});
    co.setupDb().execParams("update public.scheme_salarii set luna = 1, anul = 2019 where id = $1", {dm.idFirma});
    struct Back {
        rr::test::OpenCompany& co;
        std::string was, id;
        ~Back()
        {
            const auto comma = was.find(',');
            co.setupDb().execParams("update public.scheme_salarii set luna = $1, anul = $2 where id = $3",
                                    {std::stoi(was.substr(0, comma)), std::stoi(was.substr(comma + 1)), id});
        }
    } back{co, was, dm.idFirma};
    dm.lunaCurenta = 6;
    dm.anulCurent = 2020;
    const long long section = co.addSection("SECTIA UNU");
    const long long person = co.addEmployees(section, 1).front();
    const std::string cnp = co.scalar("select cnp from :schema.personal where id = " + std::to_string(person));
    const std::string e4 = co.scalar("insert into :schema.asigurat_e4 (identificator, este_ctr, cota, den, cui) values ('ALFA', "
                                     "false, 2, 'ASOCIATIA', 'RO1') returning id");
    co.setupDb().execParams("insert into " + co.prefix() + "asigurat_e4_leg (cnppers, ide4, luna, anul, suma) values ($1, $2, 6, 2020, 4)",
                            {cnp, std::stoll(e4)});
    rr::preview::TfAltaIntrebare question;
    TfSelE4 picker(dm);
    TfE4 editor(dm);
    rr::reference::TfCereSectii sections(dm);
    rr::reference::TfCereSalariat persons(dm);
    rr::exchange::TfModule menu(dm, {});
    auto taxShare = std::make_shared<TaxShareMenu>(dm, TaxShareMenu::Forms{&question, &picker, &editor, &sections, &persons});
    std::vector<std::string> reports;
    taxShare->runReport = [&](const std::string& file, rr::data::Dataset*) { reports.push_back(file); };
    menu.setBeneficiariOpener([taxShare] { taxShare->run(); });
    auto choose = [&](int option, int order = -1) {
        dialogs.clear();
        whenShown<rr::preview::TfAltaIntrebare>([option, order](rr::preview::TfAltaIntrebare& q) {
            q.setItemIndex(option);
            if (order >= 0)
                whenShown<rr::preview::TfAltaIntrebare>([order](rr::preview::TfAltaIntrebare& o) {
                    o.setItemIndex(order);
                    o.j1Click();
                });
            q.j1Click();
        });
        rr::test::runModal(menu, [&] {
            menu.button("4")->ActionExecute();
            rr::test::settle();
            menu.reject();
        });
    };
    for (int option : {0, 3, 4}) {
        choose(option);
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{rr::data::kNoRightsMessage}) << option;
    }
    EXPECT_EQ(co.scalar("select string_agg(cnppers || ':' || ide4 || ':' || luna || ':' || suma, ',') from :schema.asigurat_e4_leg"),
              cnp + ":" + e4 + ":6:4");
    // the month's list is there to look at
    choose(2, 1);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kTaxShareListNote});
    EXPECT_EQ(reports, std::vector<std::string>{"lista_e4_v20200714.fr3"});
    dm.lunaCurenta = wasMonth;
    dm.anulCurent = wasYear;
}

} // namespace
