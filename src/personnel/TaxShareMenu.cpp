#include "personnel/TaxShareMenu.h"

#include "personnel/TaxShareAllocations.h"
#include "personnel/TfE4.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "preview/ReportRunner.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfPreview.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QGuiApplication>

namespace rr::personnel {

namespace {

constexpr int kCancelled = -2;

// The filter of tPersonal while the person chooser is open, taken off on every way out.
struct PersonFilter {
    rr::data::Tdm& dm;
    ~PersonFilter()
    {
        dm.tPersonal.setFiltered(false);
        dm.tPersonal.setFilter({});
    }
};

// What the clerk must be told of a write that failed: nothing was changed.
void tellFailure(const std::exception& e) { rr::dialogs().error(std::string(e.what()) + "\nNu s-a modificat nimic."); }

} // namespace

TaxShareMenu::TaxShareMenu(rr::data::Tdm& dm, Forms forms) : dm_(dm), forms_(forms)
{
    runReport = [](const std::string& file, rr::data::Dataset* data) {
        rr::preview::TfPreview& runner = rr::preview::fPreview ? *rr::preview::fPreview : rr::preview::ReportRunnerForm();
        rr::preview::RunReport(runner, file, data);
    };
}

int TaxShareMenu::choose(const std::vector<std::string>& options)
{
    rr::preview::TfAltaIntrebare* q = forms_.question;
    if (!q) return kCancelled;
    q->clearItems();
    for (const std::string& o : options) q->addItem(QString::fromStdString(o));
    const int result = rr::ShowFormModal(*q);
    const int index = q->itemIndex();
    q->clearItems();
    return result == rr::preview::TfAltaIntrebare::kOk ? index : kCancelled;
}

void TaxShareMenu::run()
{
    if (!TaxSharePeriodOpen(dm_.lunaCurenta, dm_.anulCurent)) {
        rr::dialogs().information(kTaxShareFromJune2020);
        return;
    }
    const int choice = choose({"Repartizare", "Beneficiari", "Lista", "Anulare Repartizare",
                               "Preluare repartizari din luna precedenta"});
    try {
        switch (choice) {
        case kCancelled: return;
        case 0: allocate(); return;
        case 1:
            if (forms_.editor) rr::ShowFormModal(*forms_.editor);
            return;
        case 2: list(); return;
        case 3: cancel(); return;
        case 4: copyPrevious(); return;
        default: rr::dialogs().information(kUnknownChoice); return;
        }
    } catch (const std::exception& e) {
        tellFailure(e);
    }
}

std::vector<long long> TaxShareMenu::choosePersons()
{
    if (!forms_.sections || !forms_.persons) return {};
    forms_.sections->AllSections = false;
    if (rr::ShowFormModal(*forms_.sections) != QDialog::Accepted) return {};
    const std::vector<long long> sections = forms_.sections->chosenIds();
    if (sections.empty()) return {};
    std::string filter;
    for (long long id : sections) filter += (filter.empty() ? "" : " or ") + std::string(" idsectie = '") + std::to_string(id) + "' ";
    PersonFilter off{dm_};
    // the persons as they stand now: another workstation may have hired or moved some
    dm_.tPersonal.active() ? dm_.tPersonal.refresh() : dm_.tPersonal.open();
    dm_.tPersonal.setFilter(filter);
    dm_.tPersonal.setFiltered(true);
    forms_.persons->DeclarationMode = false;
    if (rr::ShowFormModal(*forms_.persons) != QDialog::Accepted) return {};
    return forms_.persons->chosenIds();
}

void TaxShareMenu::allocate()
{
    if (!HasTaxShareBeneficiaries(dm_)) {
        rr::dialogs().information(kNoTaxShareBeneficiaries);
        return;
    }
    if (rr::data::RefusedToVisitor(dm_) || !forms_.picker) return;
    // the list as it stands now: another workstation may have added a beneficiary
    if (dm_.qe4.active()) dm_.qe4.close();
    dm_.qe4.open();
    if (rr::ShowFormModal(*forms_.picker) != QDialog::Accepted || forms_.picker->chosenId() == 0) return;
    const long long beneficiary = forms_.picker->chosenId();
    const std::vector<long long> persons = choosePersons();
    if (persons.empty()) return;
    AllocateTaxShare(dm_, beneficiary, persons);
    rr::dialogs().information(kTaxShareAllocated);
}

void TaxShareMenu::list()
{
    rr::dialogs().information(kTaxShareListNote);
    const int order = choose({"Ordonare dupa beneficiari", "Ordonare dupa salariati"});
    if (order == kCancelled) return;
    const bool byBeneficiary = order != 1;
    rr::data::Query& q = dm_.qManevra;
    q.close();
    struct Closed {
        rr::data::Query& q;
        ~Closed() { q.close(); }
    } closed{q};
    q.setSql(TaxShareListSql(dm_.prefixSchema, byBeneficiary));
    q.paramByName("luna") = rr::data::Value(dm_.lunaCurenta);
    q.paramByName("anul") = rr::data::Value(dm_.anulCurent);
    q.open();
    if (q.isEmpty()) {
        rr::dialogs().information(kNoTaxShareInMonth);
        return;
    }
    rr::data::LogUsage(dm_, kTaxShareList, "ShowRaport");
    if (runReport) runReport(std::string(byBeneficiary ? kTaxShareGroupList : kTaxShareList) + ".fr3", &q);
}

void TaxShareMenu::cancel()
{
    if (!HasTaxShareBeneficiaries(dm_)) {
        rr::dialogs().information(kNoTaxShareBeneficiaries);
        return;
    }
    if (rr::data::RefusedToVisitor(dm_)) return;
    const std::vector<long long> persons = choosePersons();
    if (persons.empty()) return;
    if (!rr::dialogs().askYesNo(kCancelTaxShareQuestion, "ATENTIE!")) return;
    CancelTaxShare(dm_, persons);
    rr::dialogs().information(kTaxShareCancelled);
}

void TaxShareMenu::copyPrevious()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const std::optional<int> copied = CopyPreviousTaxShare(dm_);
    rr::dialogs().information(copied ? TaxShareCopiedText(*copied) : std::string(kNoTaxShareLastMonth));
}

} // namespace rr::personnel
