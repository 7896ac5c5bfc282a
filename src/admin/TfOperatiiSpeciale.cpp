#include "admin/TfOperatiiSpeciale.h"

#include "admin/AdministrationForms.h"
#include "admin/BulkPay.h"
#include "admin/TfProcentIndexare.h"
#include "data/DataRoutines.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "admin/NoteSetup.h"
#include "admin/TfInstalareAplicatie.h"
#include "admin/TfActualizareUtilizatori.h"
#include "admin/TfAspectTematici.h"
#include "admin/TfConfigurari.h"
#include "admin/TfNoteTavrel.h"
#include "admin/TfParametrii.h"
#include "admin/TfUtilizatori.h"
#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCaseSanatate.h"
#include "reference/TfClase.h"
#include "reference/TfTranseVechime.h"
#include "reference/TfZile.h"
#include "preview/ui/Tfofo.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/ui/BaseDialog.h"
#include "shell/ui/ShowForm.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <memory>

namespace rr::admin {

namespace {

// The action that shows a long-lived form, or none (disabled) when the form was not made.
template <class Form>
std::function<void()> shows(Form* form)
{
    if (!form) return {};
    return [form] { rr::ShowFormModal(*form); };
}

// The same for a form that only an administrator opens.
template <class Form>
std::function<void()> showsToAdministrator(rr::data::Tdm& dm, Form* form)
{
    if (!form) return {};
    return [&dm, form] {
        if (!dm.administrare) {
            rr::dialogs().information("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
            return;
        }
        rr::ShowFormModal(*form);
    };
}

} // namespace

TfOperatiiSpeciale::TfOperatiiSpeciale(rr::data::Tdm& dm, rr::reference::ReferenceForms& forms,
                                       AdministrationForms& admin, Openers openers, QWidget* parent)
    : MenuForm("Operatii speciale", 4, parent), dm_(dm), forms_(forms), admin_(admin), openers_(std::move(openers))
{
    setObjectName("fOperatiiSpeciale");
    // Row by row, left to right.
    addButton("1", "Date Societate", shows(admin_.fInstalareAplicatie));
    addButton("2", "Parametrii aplicatiei", shows(admin_.fParametrii));
    zile_ = addButton("3", "Zile lucratoare", shows(forms_.fZile));
    addButton("4", "Case de sanatate", shows(forms_.fCaseSanatate));
    addButton("5", "Utilizatori aplicatie", showsToAdministrator(dm_, admin_.fUtilizatori));
    addButton("6", "Transe vechime", shows(forms_.fTranseVechime));
    addButton("7", "Procent vechime", [this] { VeskoButton7Click(); });
    addButton("8", "Initializare note contabile", [this] { VeskoButton12Click(); });
    addButton("9", "Configurare note contabile", {});
    addButton("0", "Aspecte si Tematici", shows(admin_.fAspectTematici));
    addButton("A", "Configurari aplicatie", shows(admin_.fConfigurari));
    addButton("B", "Salvare banca date", openers_.backup);
    addButton("C", "Restaurare banca date", openers_.restore);
    addButton("D", "Indexare salarii", [this] { VeskoButton16Click(); });
    addButton("E", "Clase salarizare", shows(forms_.fClase));
    addButton("F", "Tipuri note contabile", shows(admin_.fNoteTavrel));
    addButton("G", "Validare sporuri nete", [this] { VeskoButton17Click(); });
    addButton("H", "Optimizare memorie", [this] { VeskoButton18Click(); });
    // Position 5, 3 stays empty: the public holidays come after it.
    rr::TVeskoButton* gap = addButton("", "", {});
    gap->setVisible(false);
    addButton("S", "Sarbatori legale", openers_.holidays);
    // F11: the per-employee window.
    onF11 = openers_.perEmployee;
}

void TfOperatiiSpeciale::updateWorkingDays()
{
    const bool offered = forms_.fZile != nullptr && dm_.anulCurent < 2019;
    zile_->setEnabled(offered);
    zile_->setToolTip(forms_.fZile == nullptr ? QString(kNotBuilt) : QString());
}

void TfOperatiiSpeciale::VeskoButton12Click()
{
    if (!rr::dialogs().askYesNo(kAskInitialiseNotes, "ATENTIE!")) return;
    rr::BaseDialog::Guard([this] {
        const NoteInitialisation done = InitialiseNotes(dm_);
        for (const std::string& m : done.messages) rr::dialogs().information(m);
        if (dm_.tNote.active()) dm_.tNote.refresh();
        if (dm_.tObligatii.active()) dm_.tObligatii.refresh();
        if (dm_.tPersoaneNote.active()) dm_.tPersoaneNote.refresh();
    });
}

void TfOperatiiSpeciale::tell(const BulkResult& r, const std::string& what)
{
    if (!r.done) {
        if (!r.refusal.empty()) rr::dialogs().warning(r.refusal, "ATENTIE!");
        return;
    }
    rr::dialogs().information(r.report(what));
}

namespace {

// Runs a command under the busy overlay of the menu, when the program has one.
BulkResult Covered(rr::preview::Tfofo* fofo, QWidget* menu, const std::function<BulkResult()>& command)
{
    std::unique_ptr<rr::preview::OverForm> overlay;
    if (fofo) overlay = std::make_unique<rr::preview::OverForm>(*fofo, menu);
    return command();
}

void Reread(rr::data::Dataset& ds)
{
    try {
        if (ds.active()) ds.refresh();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

} // namespace

void TfOperatiiSpeciale::VeskoButton7Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    auto& d = rr::dialogs();
    if (d.askYesNo(kAskSeniority, "ATENTIE!") && d.askYesNo(kAskSure, "ATENTIE!")) {
        const BulkResult r = Covered(openers_.fofo, this, [this] { return RecalculateSeniority(dm_); });
        tell(r, "Vechimea a fost recalculata la " + std::to_string(r.changed) + " persoane.");
    }
    // Whatever was answered, the employees are read again before the second question.
    Reread(dm_.tPersonal);
    if (!d.askYesNo(kAskSeniorityBonus, "ATENTIE!")) return;
    const BulkResult r = Covered(openers_.fofo, this, [this] { return GrantSeniorityBonus(dm_); });
    tell(r, "Sporul de vechime: " + std::to_string(r.changed) + " modificate, " + std::to_string(r.created) + " adaugate.");
    Reread(dm_.tPersoaneSporuri);
}

void TfOperatiiSpeciale::VeskoButton16Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (dm_.salarizare) {
        rr::dialogs().information(rr::data::kNoRightsMessage);
        return;
    }
    if (!admin_.fProcentIndexare) admin_.fProcentIndexare = new TfProcentIndexare(this);
    if (rr::ShowFormModal(*admin_.fProcentIndexare) != QDialog::Accepted) return;
    SalaryIndexation in;
    in.grid = rr::dialogs().askYesNo(kAskIndexGrid, "ATENTIE!");
    in.percent = admin_.fProcentIndexare->percent().toStdString();
    if (!ParseIndexPercent(in.percent)) {
        rr::dialogs().warning("Introduceti o valoare corecta!!!");
        return;
    }
    if (!forms_.fCereSectii) forms_.fCereSectii = new rr::reference::TfCereSectii(dm_, this);
    rr::reference::TfCereSectii& sections = *forms_.fCereSectii;
    sections.AllSections = false;
    if (rr::ShowFormModal(sections) != QDialog::Accepted) return;
    in.sections = sections.chosenIds();
    if (in.sections.empty()) return;
    if (in.sections.size() == 1) {
        if (!forms_.fCereSalariat) forms_.fCereSalariat = new rr::reference::TfCereSalariat(dm_, nullptr, this);
        rr::reference::TfCereSalariat& people = *forms_.fCereSalariat;
        // The section's persons to choose from; the employees' filter is put back as it was.
        auto& t = dm_.tPersonal;
        const std::string filter = t.filter();
        const bool filtered = t.filtered();
        t.setFilter("idsectie = '" + std::to_string(in.sections[0]) + "'");
        t.setFiltered(true);
        people.DeclarationMode = false;
        const bool chosen = rr::ShowFormModal(people) == QDialog::Accepted;
        t.setFiltered(false);
        t.setFilter(filter);
        t.setFiltered(filtered);
        if (!chosen) return;
        in.persons = people.chosenIds();
        if (in.persons.empty()) return;
    }
    const BulkResult r = Covered(openers_.fofo, this, [&] { return IndexSalaries(dm_, in); });
    tell(r, "Salarii indexate: " + std::to_string(r.changed) + ".");
    Reread(dm_.tSalarizare);
}

void TfOperatiiSpeciale::VeskoButton17Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    auto& d = rr::dialogs();
    if (!d.askYesNo(kAskNetBonuses, "ATENTIE!") || !d.askYesNo(kAskSure, "ATENTIE!")) return;
    const BulkResult r = Covered(openers_.fofo, this, [this] { return GrossFromNetBonuses(dm_); });
    tell(r, "Sporuri nete transformate in sume brute: " + std::to_string(r.changed) + " randuri.");
    Reread(dm_.tPersoaneSporuri);
}

void TfOperatiiSpeciale::VeskoButton18Click()
{
    if (!rr::dialogs().askYesNo(kAskTempFiles)) return;
    std::unique_ptr<rr::preview::OverForm> overlay;
    if (openers_.fofo) overlay = std::make_unique<rr::preview::OverForm>(*openers_.fofo, this);
    {
        QEventLoop wait;
        QTimer::singleShot(500, &wait, &QEventLoop::quit);
        wait.exec();
    }
    QDir temp(QString::fromStdString(rr::TempPath()));
    const QStringList names =
        temp.entryList({"qrp*.tmp"}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        const QString path = temp.filePath(name);
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
        QFile::remove(path);   // a file in use or gone is skipped
    }
}

void TfOperatiiSpeciale::showEvent(QShowEvent* event)
{
    updateWorkingDays();
    MenuForm::showEvent(event);
}

std::string IntToText(int value) { return std::to_string(value); }

} // namespace rr::admin
