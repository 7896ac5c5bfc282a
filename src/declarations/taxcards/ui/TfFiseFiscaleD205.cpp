// The tax-card menu's commands of the yearly return of the tax withheld at source.

#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/DeclarationChecks.h"
#include "declarations/d205/Tqr2052.h"
#include "declarations/d205/YearlyReturn.h"
#include "declarations/d205/YearlyValidation.h"
#include "declarations/d205/ui/TfDecl205.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>

namespace rr::declarations::taxcards {

namespace {

class MenuValidationHost : public rr::declarations::d205::YearlyValidationHost {
public:
    explicit MenuValidationHost(TfFiseFiscale& menu) : menu_(menu) {}
    void pump() override { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50); }
    void waiting(bool shown) override
    {
        if (menu_.waitWindow) menu_.waitWindow(shown);
    }
    void showErrors(const std::string& caption, const std::vector<std::string>& lines) override
    {
        if (menu_.showErrors) menu_.showErrors(caption, lines);
    }

private:
    TfFiseFiscale& menu_;
};

} // namespace

void TfFiseFiscale::VeskoButton9Click()
{
    using namespace rr::declarations::d205;
    if (dm_.lunaCurenta != 12) {
        rr::dialogs().information("Declaratia se genereaza doar din luna a 12-a!!!");
        return;
    }
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!decl205 || ShowFormModal(*decl205) != QDialog::Accepted) return;
    const Declarant who{decl205->Edit1->text().toStdString(), decl205->Edit2->text().toStdString(),
                        decl205->Edit3->text().toStdString()};
    GeneratedReturn made;
    try {
        made = GenerateReturn(dm_, who, decl205->cb->isChecked(), decl205->folder(),
                              [](rr::declarations::CheckList& list) { return rr::declarations::ReviewChecks(list); });
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    if (made.file.empty()) return;
    MenuValidationHost host(*this);
    try {
        ValidateReturn(rr::declarations::d112::ReadToolSettings(dm_.installationFolder), made.file, host);
    } catch (const std::exception& e) {
        rr::dialogs().error(std::string("Validarea declaratiei s-a oprit: ") + e.what() + "\nDeclaratia ramane in " + made.file +
                            ".");
    }
}

void TfFiseFiscale::VeskoButton10Click()
{
    using namespace rr::declarations::d205;
    rr::data::Query& q = dm_.qManevra;
    rr::data::Query& totals = dm_.qManevra2;
    struct Close {
        ~Close()
        {
            a.close();
            b.close();
        }
        rr::data::Query& a;
        rr::data::Query& b;
    } close{q, totals};
    try {
        q.close();
        q.setSql(InformativeListSql(dm_.prefixSchema));
        q.paramByName("anul") = rr::data::Value(dm_.anulCurent);
        q.open();
        if (q.isEmpty()) return;
        Tqr2052 report(&q);
        std::string company;
        if (dm_.tMonitor.active() && !dm_.tMonitor.isEmpty() && dm_.tMonitor.hasField("numefirma"))
            company = dm_.tMonitor.field("numefirma").asString();
        report.label("QRLabel2").text = company;
        report.label("QRLabel3").text = std::to_string(dm_.anulCurent);
        totals.close();
        totals.setSql(InformativeTotalsSql(dm_.prefixSchema));
        totals.paramByName("anul") = rr::data::Value(dm_.anulCurent);
        totals.open();
        report.label("QRLabel19").text = totals.field("bazaimpozit").asString();
        report.label("QRLabel20").text = totals.field("impozit").asString();
        totals.close();
        if (preview) preview(report);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace rr::declarations::taxcards
