// The tax-card menu's checks, lists and corrections of the working year's pay lines.
#include "declarations/taxcards/ui/TfFiseFiscale.h"

#include "declarations/taxcards/TaxCardChecks.h"
#include "declarations/taxcards/TaxCardReports.h"
#include "declarations/taxcards/TaxCards.h"
#include "declarations/taxcards/ui/TfPersoanaContact.h"

#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "payschemes/ConventionReports.h"
#include "ground/Dialogs.h"
#include "ground/ui/BaseDialog.h"

#include <QApplication>
#include <QProgressBar>

namespace rr::declarations::taxcards {

namespace {

std::string companyName(rr::data::Tdm& dm) { return LoadTaxCardEmployer(dm.db, dm.idFirma).numefirma; }

void reread(rr::data::Dataset& ds)
{
    if (ds.active()) ds.refresh();
}

} // namespace

void TfFiseFiscale::VeskoButton2Click()
{
    if (!fPersoanaContact || fPersoanaContact->exec() != QDialog::Accepted) return;
    rr::BaseDialog::Guard([this] {
        const Bordereau b = LoadBordereau(dm_.db, dm_.prefixSchema, dm_.idFirma, dm_.anulCurent);
        rr::data::Query& rows = dm_.qManevra;
        rows.close();
        rows.setSql(BordereauSql(dm_.prefixSchema, dm_.anulCurent));
        rows.open();
        TqrBorderouFiseFiscale report(&rows);
        report.label("cui").text = b.cui;
        report.label("numefirma").text = b.numefirma;
        report.label("adresa").text = b.adresa;
        report.label("telefon").text = b.telefon;
        report.label("anul").text = b.anul;
        report.label("pers").text = fPersoanaContact->storedName();
        report.label("nr_are").text = std::to_string(b.cardsAtBase);
        report.label("nr_afara").text = std::to_string(b.cardsOutside);
        report.label("impozit_are").text = std::to_string(b.taxAtBase);
        report.label("impozit_afara").text = std::to_string(b.taxOutside);
        report.label("QRLabel28").text = std::to_string(b.cardsAtBase + b.cardsOutside);
        report.label("QRLabel27").text = std::to_string(b.taxAtBase + b.taxOutside);
        report.label("nume").text = b.signatory;
        report.label("functia").text = b.function;
        if (preview) preview(report);
    });
}

void TfFiseFiscale::VeskoButton4Click()
{
    rr::data::Connection& db = dm_.db;
    struct Drop {
        ~Drop()
        {
            verif.close();
            try {
                DropVerif(db);
            } catch (const std::exception&) {
            }
        }
        rr::data::Query& verif;
        rr::data::Connection& db;
    };
    rr::BaseDialog::Guard([&] {
        reread(dm_.tPersonal);
        rr::data::Query verif(&db, "tVerif", kVerifSql);
        Drop drop{verif, db};
        const std::string name = companyName(dm_);
        const long long found = FillTaxCardChecks(db, dm_.prefixSchema, dm_.anulCurent);
        if (found > 0) {
            verif.open();
            TqrVerificareFise report(&verif);
            report.label("numefirma").text = name;
            if (preview) preview(report);
        }
        rr::data::Query& codes = dm_.qManevra;
        codes.close();
        codes.setSql(InvalidEmployeeCnpSql(dm_.prefixSchema));
        codes.open();
        if (!codes.isEmpty()) {
            rr::payschemes::TqrCnp_eronat report(dm_, &codes);
            if (preview) preview(report);
        }
        if (codes.isEmpty() && found == 0) rr::dialogs().information("Nu exista inregistrari");
    });
}

void TfFiseFiscale::VeskoButton5Click()
{
    TaxListKind kind = TaxListKind::Company;
    if (rr::dialogs().askYesNo("Defalcat pe sectii", "Intrebare")) kind = TaxListKind::BySection;
    else if (rr::dialogs().askYesNo("Includeti si alti beneficiari de venit?", "Intrebare"))
        kind = TaxListKind::WithConventions;
    rr::BaseDialog::Guard([&] {
        rr::data::Query& rows = dm_.qManevra;
        rows.close();
        rows.setSql(TaxListSql(dm_.prefixSchema, dm_.lunaCurenta, dm_.anulCurent, kind));
        rows.open();
        if (rows.isEmpty()) return;
        TqrListaImpozit report(&rows);
        report.label("numefirma").text = companyName(dm_);
        report.prepare();
        if (preview) preview(report);
    });
}

namespace {

// A correction after its question, with the menu's progress bar; the pay-line datasets read
// again after it whatever the outcome.
void correct(rr::data::Tdm& dm, QProgressBar* pb, const std::string& question,
             const std::function<long long(rr::data::Tdm&, const CorrectionProgress&)>& run)
{
    if (rr::data::RefusedToVisitor(dm)) return;
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    pb->setRange(0, 1);
    pb->setValue(0);
    pb->show();
    rr::BaseDialog::Guard([&] {
        run(dm, [pb](int done, int total) {
            pb->setRange(0, std::max(total, 1));
            pb->setValue(done);
            QApplication::processEvents();
        });
    });
    pb->hide();
    rr::BaseDialog::Guard([&] {
        reread(dm.tSalarizare);
        reread(dm.qSalarizare);
    });
}

} // namespace

void TfFiseFiscale::VeskoButton6Click()
{
    correct(dm_, pb, "Doriti completarea venitului brut in fisele fiscale?",
            [](rr::data::Tdm& dm, const CorrectionProgress& p) { return CompleteGrossIncome(dm, p); });
}

void TfFiseFiscale::VeskoButton7Click()
{
    correct(dm_, pb, "Doriti stergerea inregistrarii in afara intervalului de activitate?",
            [](rr::data::Tdm& dm, const CorrectionProgress& p) { return ClearOutsideActivity(dm, p); });
}

} // namespace rr::declarations::taxcards
