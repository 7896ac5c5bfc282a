#include "lists/TfListe.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "lists/ListCommands.h"
#include "lists/SupportLists.h"
#include "ground/Define.h"

namespace rr::lists {

TfListe::TfListe(rr::data::Tdm& dm, Openers openers, QWidget* parent)
    : MenuForm("Liste Aplicatie", 4, parent), dm_(dm), open_(std::move(openers))
{
    setObjectName("fListe");
    auto command = [this](void (ListCommands::*step)()) -> std::function<void()> {
        if (!open_.run) return {};
        return [this, step] { (open_.run->*step)(); };
    };
    addButton("1", "Lista personal", command(&ListCommands::ListaPersonal));
    addButton("2", "Lista concedii efectuate", command(&ListCommands::ListaConcedii));
    addButton("3", "Concedii medicale asigurari", command(&ListCommands::ConcediiMedicale));
    addButton("4", "Lista drepturi nete", command(&ListCommands::ListaDrepturiNete));
    addButton("5", "Stat prime", command(&ListCommands::StatPrime));
    addButton("6", "Fluturasi prime", command(&ListCommands::FluturasiPrime));
    addButton("7", "Centralizator prime", command(&ListCommands::CentralizatorPrime));
    addButton("8", "Lista sporuri modificate", command(&ListCommands::ListaSporuriModificate));
    addButton("9", "Stat stimulente", command(&ListCommands::StatStimulente));
    addButton("A", "Fluturasi stimulente", command(&ListCommands::FluturasiStimulente));
    addButton("B", "Centralizator stimulente", command(&ListCommands::CentralizatorStimulente));
    addButton("C", "Centralizator concedii medicale", command(&ListCommands::CentralizatorConcedii));
    addButton("D", "Stat prime de vacanta", command(&ListCommands::StatPrimeVacanta));
    addButton("E", "Stat - diferenta", command(&ListCommands::StatDiferenta));
    addButton("F", "Persoane angajate/plecate", command(&ListCommands::AngajatiPlecati));
    addButton("G", "Lista stat defalcat", command(&ListCommands::StatDefalcat));
    addButton("H", "Persoane in intretinere", command(&ListCommands::Intretinuti));
    addButton("I", "Evolutie/Modificari salarii", command(&ListCommands::EvolutieSalarii));
    addButton("J", "Numar efectiv salariati", open_.numarMediu);
    addButton("K", "Stat prime neimpozabile", command(&ListCommands::StatPrimeNeimpozabile));
    addButton("L", "Lista detasati constructori", command(&ListCommands::ListaDetasati));
    auto support = [this](void (SupportLists::*step)()) -> std::function<void()> {
        if (!open_.support) return {};
        return [this, step] { (open_.support->*step)(); };
    };
    addButton("M", BeneficiariesCaption(dm_.lunaCurenta, dm_.anulCurent), support(&SupportLists::L19));
    addButton("N", "Lista beneficiari OUG30/2020", support(&SupportLists::Oug30));
    addButton("O", "Lista beneficiari OUG 132/2020", support(&SupportLists::Oug132));
    onF11 = open_.meniuPersonal;
}

QString TfListe::BeneficiariesCaption(int luna, int anul)
{
    return QString::fromStdString("Lista beneficiari " + rr::ParentLeaveAct(luna, anul));
}

void TfListe::showEvent(QShowEvent* event)
{
    button("M")->setCaption(BeneficiariesCaption(dm_.lunaCurenta, dm_.anulCurent));
    MenuForm::showEvent(event);
}

} // namespace rr::lists
