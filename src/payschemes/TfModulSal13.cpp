#include "payschemes/TfModulSal13.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/ui/TfCerePerioada.h"
#include "payschemes/Sal13.h"
#include "payschemes/Sal13Reports.h"
#include "payschemes/TfProcentAn.h"
#include "payschemes/TfSal13.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAsteptati.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

namespace rr::payschemes {

TfModulSal13::TfModulSal13(rr::data::Tdm& dm, Forms forms, QWidget* parent)
    : MenuForm("Salariul 13", 4, parent), dm_(dm), forms_(forms)
{
    setObjectName("fModulSal13");
    showReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };
    addButton("1", "Modificare date", [this] { ModificareDate(); });
    addButton("2", "Listare Desfasurator", [this] { ListareDesfasurator(); });
    addButton("3", "Validare suma bruta", [this] { ValidareSumaBruta(); });
    addButton("4", "Stat salariul 13", [this] { StatSal13(); });
    addButton("5", "Fluturasi salariul 13", [this] { FluturasiSal13(); });
    addButton("6", "Centralizator salariul 13", [this] { CentralizatorSal13(); });
    addButton("7", "Recalculare salarii baza", forms_.fCerePerioada ? std::function<void()>([this] { RecalculareSalariiBaza(); })
                                                                   : std::function<void()>());
}

void TfModulSal13::print(rr::preview::Report& report)
{
    if (showReport) showReport(report);
}

bool TfModulSal13::chooseSections(std::vector<long long>& ids)
{
    ids.clear();
    if (!forms_.fCereSectii || ShowFormModal(*forms_.fCereSectii) != QDialog::Accepted) return false;
    ids = forms_.fCereSectii->chosenIds();
    return !ids.empty();
}

std::string TfModulSal13::sectionName(long long id)
{
    const auto r = dm_.db.execParams("select denumire from " + dm_.prefixSchema + "sectii where id = $1", {id});
    return r.empty() ? std::string() : r.text(0, 0);
}

void TfModulSal13::ModificareDate()
{
    if (!forms_.fSelSectie || !forms_.fSal13) return;
    if (ShowFormModal(*forms_.fSelSectie) != QDialog::Accepted) return;
    const long long section = forms_.fSelSectie->chosenId();
    TfSal13& form = *forms_.fSal13;
    const bool opened = rr::BaseDialog::Guard([&] {
        BindSal13Bases(dm_, form.tSal13, dm_.anulCurent, ReadSal13(dm_), section);
        form.tSal13.open();
    });
    if (!opened) return;
    ShowFormModal(form);
    form.tSal13.close();
}

void TfModulSal13::ListareDesfasurator()
{
    if (!forms_.fProcentAn || !forms_.fSal13) return;
    int index = 0;
    if (!rr::BaseDialog::Guard([&] { index = ReadSal13(dm_); })) return;
    if (ShowFormModal(*forms_.fProcentAn) != QDialog::Accepted) return;
    int procent = 0, anul = 0;
    if (!rr::BaseDialog::Guard([&] {
            procent = forms_.fProcentAn->procentValue();
            anul = forms_.fProcentAn->anValue();
        }))
        return;
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    rr::data::Query& q = forms_.fSal13->tSal13;
    for (long long section : sections) {
        if (!rr::BaseDialog::Guard([&] {
                BindSal13Bases(dm_, q, anul, index, section);
                q.open();
            }))
            return;
        TqrDesfasurator report(dm_, &q);
        report.procent = procent;
        report.sectie = sectionName(section);
        print(report);
        q.close();
    }
}

void TfModulSal13::ValidareSumaBruta()
{
    if (!MayWriteSal13(dm_)) {
        rr::dialogs().warning(kSal13NoRights);
        return;
    }
    if (!forms_.fProcentAn) return;
    if (!rr::dialogs().askYesNo("Validati sumele din desfasurator?", "ATENTIE!")) return;
    if (!rr::dialogs().askYesNo("SIGUR ? (sumele introduse manual se vor inlocui)", "ATENTIE!")) return;
    if (ShowFormModal(*forms_.fProcentAn) != QDialog::Accepted) return;
    rr::BaseDialog::Guard([&] {
        const int index = ReadSal13(dm_);
        const int procent = forms_.fProcentAn->procentValue();
        const int anul = forms_.fProcentAn->anValue();
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        ValidateSal13(dm_, anul, procent, index);
        if (dm_.tSalarizare.active()) dm_.tSalarizare.refresh();
    });
}

bool TfModulSal13::openSheet(long long section)
{
    return rr::BaseDialog::Guard([&] {
        if (!dm_.extra_dm) throw std::logic_error("the report data module is not open");
        rr::data::Query& q = dm_.extra_dm->qStat_Sal13;
        q.close();
        q.paramByName("idsectie") = section;
        q.open();
    });
}

void TfModulSal13::StatSal13()
{
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    for (long long section : sections) {
        if (!openSheet(section)) return;
        TqrStatSal13 report(dm_, &dm_.extra_dm->qStat_Sal13);
        report.sect = sectionName(section);
        print(report);
        dm_.extra_dm->qStat_Sal13.close();
    }
}

void TfModulSal13::FluturasiSal13()
{
    std::vector<long long> sections;
    if (!chooseSections(sections)) return;
    for (long long section : sections) {
        if (!openSheet(section)) return;
        TqrFluturasSal13 report(dm_, &dm_.extra_dm->qStat_Sal13);
        report.perioada = dm_.numeLuni[size_t(dm_.lunaCurenta)] + " " + std::to_string(dm_.anulCurent);
        print(report);
        dm_.extra_dm->qStat_Sal13.close();
    }
}

void TfModulSal13::CentralizatorSal13()
{
    Sal13Totals totals;
    const bool opened = rr::BaseDialog::Guard([&] {
        if (!dm_.extra_dm) throw std::logic_error("the report data module is not open");
        dm_.extra_dm->qCentralizator_sal13.close();
        dm_.extra_dm->qCentralizator_sal13.open();
        totals = ReadSal13Totals(dm_);
    });
    if (!opened) return;
    TqrCentralizator_sal13 report(dm_, &dm_.extra_dm->qCentralizator_sal13);
    report.BrutContracte = totals.contracte;
    report.BrutFunctionari = totals.functionari;
    report.BrutGrupa1 = totals.grupa1;
    report.BrutGrupa2 = totals.grupa2;
    report.BrutGrupa3 = totals.grupa3;
    report.BazaCam = totals.cam;
    report.BazaCamConstructii = totals.camConstructii;
    print(report);
    dm_.extra_dm->qCentralizator_sal13.close();
}

void TfModulSal13::RecalculareSalariiBaza()
{
    if (!MayWriteSal13(dm_)) {
        rr::dialogs().warning(kSal13NoRights);
        return;
    }
    if (!forms_.fCerePerioada) return;
    if (!rr::dialogs().askYesNo("Doriti refacerea salariilor de baza din arhive?", "ATENTIE!")) return;
    forms_.fCerePerioada->HidePercent = true;
    const int result = ShowFormModal(*forms_.fCerePerioada);
    forms_.fCerePerioada->HidePercent = false;
    if (result != QDialog::Accepted) return;
    const int from = forms_.fCerePerioada->fromMonth(), to = forms_.fCerePerioada->toMonth();
    std::vector<std::string> passed;
    const bool done = rr::BaseDialog::Guard([&] {
        rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
        passed = RebuildBaseSalaries(dm_, from, to);
    });
    if (!done || passed.empty()) return;
    std::string names;
    for (const auto& n : passed) names += "\n" + n;
    rr::dialogs().warning("Nu au ore pe zi (orepezi 0) si nu s-au recalculat:" + names);
}

} // namespace rr::payschemes
