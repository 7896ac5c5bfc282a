#include "payschemes/TfTicheteEcran.h"

#include "data/Tdm.h"
#include "payschemes/TfSerii.h"
#include "payschemes/TfTichete.h"
#include "payschemes/TicketReports.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

using rr::data::Value;

TfTicheteEcran::TfTicheteEcran(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : MenuForm("Tichete de masa", 4, parent), dm_(dm), forms_(forms)
{
    setObjectName("fTicheteEcran");
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    addButton("1", "Serii tichete", [this] { SeriiTichete(); });
    addButton("2", "Tichete avans", [this] { ListaTichete(true); });
    addButton("3", "Tichete lichidare", [this] { ListaTichete(false); });
    addButton("4", "Generare serii tichete lichidare", [this] { GenerareSerii(false); });
    addButton("5", "Generare serii tichete avans", [this] { GenerareSerii(true); });
    addButton("6", "Anulare serii tichete lichidare", [this] { AnulareSerii(false); });
    addButton("7", "Anulare serii tichete avans", [this] { AnulareSerii(true); });
    addButton("8", "Borderou sume compensate", [this] { BorderouCompensate(); });
    addButton("9", "Borderou numar tichete", [this] { BorderouNumar(); });
    addButton("0", "Centralizator tichete", [this] { Centralizator(); });
}

void TfTicheteEcran::print(rr::preview::Report& report)
{
    if (showReport) showReport(report);
}

bool TfTicheteEcran::chooseSections(std::vector<long long>& ids)
{
    ids.clear();
    if (!forms_.fCereSectii || forms_.fCereSectii->exec() != QDialog::Accepted) return false;
    ids = forms_.fCereSectii->chosenIds();
    return !ids.empty();
}

bool TfTicheteEcran::SelectTicketTargets()
{
    targets_ = {};
    std::vector<long long> sections;
    if (!chooseSections(sections)) return false;
    if (sections.size() < 2) {
        // One section: which of its people.
        auto& p = dm_.tPersonal;
        p.setFilter("idsectie = '" + std::to_string(sections.front()) + "'");
        p.setFiltered(true);
        if (forms_.fCereSalariat) {
            forms_.fCereSalariat->DeclarationMode = false;
            if (forms_.fCereSalariat->exec() == QDialog::Accepted) targets_.persons = forms_.fCereSalariat->chosenIds();
        }
        p.setFiltered(false);
        p.setFilter({});
    } else {
        targets_.sections = sections;
    }
    return !targets_.empty();
}

void TfTicheteEcran::SeriiTichete()
{
    if (!forms_.fSelSectie || !forms_.fTichete) return;
    auto& p = dm_.tPersonal;
    if (forms_.fSelSectie->exec() == QDialog::Accepted) {
        const long long section = forms_.fSelSectie->chosenId();
        p.setFilter("idsectie = '" + std::to_string(section) + "'");
        p.setFiltered(true);
        forms_.fTichete->sectionId = section;
        ShowFormModal(*forms_.fTichete);
    }
    p.setFiltered(false);
    p.setFilter({});
}

void TfTicheteEcran::GenerareSerii(bool deAvans)
{
    if (RefuseVisitor(dm_) || !forms_.fSerii) return;
    if (!SelectTicketTargets()) return;
    TfSerii& prompt = *forms_.fSerii;
    prompt.setDela({});
    prompt.setPanala({});
    bool further = false;
    for (;;) {
        // A later range starts where the previous one ended.
        prompt.setDela(prompt.panala());
        prompt.setPanala({});
        if (ShowFormModal(prompt) != QDialog::Accepted) return;
        bool done = false;
        try {
            rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
            done = GenerateSeriesRange(dm_, prompt.dela().trimmed().toStdString(), prompt.panala().trimmed().toStdString(),
                                       deAvans, targets_, further);
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
        if (done) return;
        further = true;
    }
}

void TfTicheteEcran::AnulareSerii(bool deAvans)
{
    if (RefuseVisitor(dm_)) return;
    const char* question = deAvans ? "Doriti anulare serii tichete avans?" : "Doriti anulare serii tichete lichidare?";
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    if (!SelectTicketTargets()) return;
    try {
        CancelSeries(dm_, deAvans, targets_);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfTicheteEcran::ListaTichete(bool deAvans)
{
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    auto& q = dm_.qManevra;
    for (long long section : sections) {
        auto name = dm_.db.execParams("select denumire from " + dm_.prefixSchema + "sectii where id = $1", {section});
        const std::string denumire = name.rows() ? name.text(0, 0) : std::string();
        try {
            q.close();
            q.setSql(TqrListaTichete::sql(dm_.prefixSchema, deAvans, dm_.settings.sortareliste == 1));
            q.paramByName("idsectie") = section;
            q.paramByName("luna") = dm_.lunaCurenta;
            q.paramByName("anul") = dm_.anulCurent;
            q.open();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
            return;
        }
        TqrListaTichete report(dm_, &q);
        report.deAvans = deAvans;
        report.fillFrom(dm_, denumire);
        print(report);
        q.close();
    }
}

namespace {

void openBySections(rr::data::Tdm& dm, const std::string& sql, const std::vector<long long>& sections)
{
    auto& q = dm.qManevra;
    q.close();
    q.setSql(sql);
    if (auto* s = q.findParam("sectii")) *s = IdArray(sections);
    q.paramByName("luna") = dm.lunaCurenta;
    q.paramByName("anul") = dm.anulCurent;
    q.open();
}

} // namespace

void TfTicheteEcran::BorderouCompensate()
{
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    try {
        openBySections(dm_, TqrTicheteCompensate::sql(dm_.prefixSchema), sections);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    TqrTicheteCompensate report(&dm_.qManevra);
    report.fillFrom(dm_);
    print(report);
    dm_.qManevra.close();
}

void TfTicheteEcran::BorderouNumar()
{
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    try {
        openBySections(dm_, TqrNumarTichete::sql(dm_.prefixSchema), sections);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    TqrNumarTichete report(&dm_.qManevra);
    report.fillFrom(dm_);
    print(report);
    dm_.qManevra.close();
}

void TfTicheteEcran::Centralizator()
{
    try {
        openBySections(dm_, TqrCentralizatorTichete::sql(dm_.prefixSchema), {});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    TqrCentralizatorTichete report(&dm_.qManevra);
    report.fillFrom(dm_);
    print(report);
    dm_.qManevra.close();
}

} // namespace rr::payschemes
