#include "bank/BankForms.h"

#include "bank/TfCareLaBanca.h"
#include "bank/TfCarduri.h"
#include "bank/TfCeTransfera.h"
#include "bank/TfCeTransferaAlteSume.h"
#include "bank/TfTransferPeCard.h"
#include "ground/ModuleMenu.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "reference/ReferenceForms.h"
#include "reference/TfActualizareBanciForm.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSectie.h"
#include "ground/Installation.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QLineEdit>

namespace rr::bank {

BankForms& bankForms()
{
    static BankForms forms;
    return forms;
}

void RegisterBankForms()
{
    RegisterForm(4620, "TfCeTransfera", [](QWidget* main) {
        auto* form = new TfCeTransfera(rr::program().dm(), main);
        form->chooseSections = []() -> std::optional<std::vector<long long>> {
            auto* chooser = rr::reference::referenceForms().fCereSectii;
            if (!chooser || ShowFormModal(*chooser) != QDialog::Accepted) return std::nullopt;
            return chooser->chosenIds();
        };
        bankForms().fCeTransfera = form;
    });
    RegisterForm(4621, "TfCareLaBanca", [](QWidget* main) {
        auto* form = new TfCareLaBanca(rr::program().dm(), rr::program().modules->extra_dm(), main);
        form->preview = [](rr::preview::Report& report) { return rr::preview::PreviewReport(report); };
        form->askName = [](const std::string& defaultName) -> std::optional<std::string> {
            auto* question = rr::preview::fAltaIntrebare;
            if (!question) return std::nullopt;
            question->clearItems();
            question->TXT->setText(QString::fromStdString(defaultName));
            question->TXT->show();
            if (ShowFormModal(*question) != rr::preview::TfAltaIntrebare::kOk) return std::nullopt;
            return question->valoareTXT.toStdString();
        };
        form->askFolder = [form] { return AskFolder(form); };
        form->openBanks = [] {
            if (auto* banks = rr::reference::referenceForms().fActualizareBanciForm) ShowFormModal(*banks);
        };
        form->templatesFolder = rr::installationFile("data");
        if (!rr::program().formatDataScurtSistem.isEmpty())
            form->shortDateFormat = rr::program().formatDataScurtSistem.toStdString();
        bankForms().fCareLaBanca = form;
    });
    RegisterForm(4622, "TfCarduri", [](QWidget* main) {
        BankForms& f = bankForms();
        TfCarduri::Openers o;
        if (auto* banks = rr::reference::referenceForms().fActualizareBanciForm) o.banci = [banks] { ShowFormModal(*banks); };
        if (f.fCeTransfera) o.transfer = [&f] { ShowFormModal(*f.fCeTransfera); };
        if (f.fCareLaBanca) o.raportari = [&f] { ShowFormModal(*f.fCareLaBanca); };
        f.fCarduri = new TfCarduri(std::move(o), main);
        if (rr::ModuleMenu* module = rr::TheModuleMenu())
            module->setCarduriOpener([&f] { ShowFormModal(*f.fCarduri); });
    });
    RegisterForm(4623, "TfCeTransferaAlteSume", [](QWidget* main) {
        bankForms().fCeTransferaAlteSume = new TfCeTransferaAlteSume(rr::program().dm(), main);
    });
    RegisterForm(4624, "TfTransferPeCard", [](QWidget* main) {
        BankForms& f = bankForms();
        f.fTransferPeCard = new TfTransferPeCard(rr::program().dm(), main);
        f.fTransferPeCard->fAlteSume = f.fCeTransferaAlteSume;
        if (!f.fCarduri) return;
        f.fCarduri->setModificareOpener([&f] {
            ModifyCardAmounts(
                rr::program().dm(),
                []() -> std::optional<long long> {
                    auto* picker = rr::reference::referenceForms().fSelSectie;
                    if (!picker || ShowFormModal(*picker) != QDialog::Accepted || picker->chosenId() == 0)
                        return std::nullopt;
                    return picker->chosenId();
                },
                [&f] { ShowFormModal(*f.fTransferPeCard); });
        });
    });
}

} // namespace rr::bank
