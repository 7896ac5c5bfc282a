#include "declarations/d112/ui/DeclarationForms.h"

#include "declarations/d112/ui/TfDeclUnica.h"
#include "declarations/d112/ui/TfAnexa12.h"
#include "declarations/d112/ui/TfArhiva.h"
#include "declarations/d112/ui/TfCerePersoaneActive.h"
#include "declarations/d112/ui/TfDecedati.h"
#include "declarations/d112/ui/TfDirectoareCumul.h"
#include "declarations/d112/ui/TfErori.h"
#include "declarations/ui/TfVerificareDeclaratie.h"

#include "admin/AdminForms.h"
#include "admin/TfConfigurari.h"

#include "contributions/ContributionsForms.h"
#include "contributions/TfViramente.h"
#include "data/DataModules.h"
#include "preview/ui/BusyAnimation.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfAsteptati.h"
#include "reference/ReferenceForms.h"
#include "shell/ui/FileDialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>

namespace rr::declarations::d112 {

TfDeclUnica* fDeclUnica = nullptr;
TfDirectoareCumul* fDirectoareCumul = nullptr;
TfErori* fErori = nullptr;
TfDecedati* fDecedati = nullptr;
TfArhiva* fArhiva = nullptr;
TfAnexa12* fAnexa12 = nullptr;
TfCerePersoaneActive* fCerePersoaneActive = nullptr;

namespace {
// the wait window's own text, put back after a run showed its stages there
const QString kWaitText = QStringLiteral("Se proceseaza datele ...");
} // namespace

void RegisterDeclarationForms()
{
    // the list of the checks run before every declaration is written (this one, the insurance
    // declarations, the tax cards and the yearly return)
    rr::declarations::RegisterDeclarationCheckForm();
    // the validator's error window, which the declaration form fills
    RegisterForm(4639, "TfErori", [](QWidget* main) { fErori = new TfErori(main); });
    // the old layout's annex 1.2 listing, which the declaration form's "Anexa 1.2" opens before 2019;
    // its section B goes to the program's person multi-select in its declaration mode
    RegisterForm(4637, "TfAnexa12", [](QWidget* main) {
        fAnexa12 = new TfAnexa12(rr::program().dm(), rr::program().modules->extra_dm(), main);
        fAnexa12->personChooser = rr::reference::referenceForms().fCereSalariat;
    });
    // the deceased persons of the month, which the declaration form's "Defalcare ajutor deces" opens
    RegisterForm(4638, "TfDecedati", [](QWidget* main) {
        fDecedati = new TfDecedati(rr::program().dm(), rr::program().modules->extra_dm(), main);
    });
    // the archive of submitted declarations, which the declaration form's "Arhiva" opens
    RegisterForm(4636, "TfArhiva", [](QWidget* main) {
        fArhiva = new TfArhiva(rr::program().dm(), main);
        fArhiva->waitWindow = [](bool shown) {
            rr::preview::TfAsteptati& w = rr::preview::WaitWindowForm();
            if (shown)
                w.showNow();
            else
                w.close();
        };
    });
    // after the contributions form, whose button opens it
    RegisterForm(4640, "TfDeclUnica", [](QWidget* main) {
        auto* form = new TfDeclUnica(rr::program().dm(), rr::program().modules->extra_dm(), main);
        form->errorWindow = fErori;
        form->deceasedWindow = fDecedati;
        form->archiveWindow = fArhiva;
        form->annex12Window = fAnexa12;
        form->chooseOption = [](const std::vector<std::string>& options) -> std::optional<int> {
            auto* question = rr::preview::fAltaIntrebare;
            if (!question) return std::nullopt;
            question->clearItems();
            for (const std::string& o : options) question->addItem(QString::fromStdString(o));
            const int result = ShowFormModal(*question);
            const int index = question->itemIndex();
            question->clearItems();
            if (result != rr::preview::TfAltaIntrebare::kOk) return std::nullopt;
            return index;
        };
        form->askDocumentNumber = []() -> std::optional<std::string> {
            auto* question = rr::preview::fAltaIntrebare;
            if (!question) return std::nullopt;
            question->clearItems();
            question->TXT->setText("Nr.document");
            question->TXT->show();
            const int result = ShowFormModal(*question);
            question->TXT->hide();
            if (result != rr::preview::TfAltaIntrebare::kOk) return std::nullopt;
            return question->valoareTXT.toStdString();
        };
        form->askFolder = [form](const std::string& initial) -> std::optional<std::string> {
            const QString folder = rr::ExistingFolder(form, "Alegeti directorul", QString::fromStdString(initial));
            if (folder.isEmpty()) return std::nullopt;
            return folder.toStdString();
        };
        form->waitWindow = [](bool shown) {
            rr::preview::TfAsteptati& w = rr::preview::WaitWindowForm();
            if (shown) {
                w.jga1->hide();
                w.jga2->show();
                w.showNow();
                w.Label2->setText(kWaitText);
            } else {
                w.close();
                w.Label2->setText(kWaitText);
            }
        };
        form->waitStage = [](const std::string& stage) {
            rr::preview::WaitWindowForm().Label2->setText(QString::fromStdString(stage + " ..."));
            QCoreApplication::processEvents();
        };
        fDeclUnica = form;
        if (rr::contributions::TfViramente* contributions = rr::contributions::contributionsForms().fViramente) {
            QPointer<TfDeclUnica> f = form;
            contributions->openDeclaration = [f] {
                if (f) ShowFormModal(*f);
            };
        }
    });
    // the active persons' picker of the insured persons' annex, after the declaration form,
    // which shows it
    RegisterForm(4641, "TfCerePersoaneActive", [](QWidget* main) {
        fCerePersoaneActive = new TfCerePersoaneActive(rr::program().dm(), main);
        if (fDeclUnica) fDeclUnica->personWindow = fCerePersoaneActive;
    });
    // after the settings form, whose "Directoare Cumul" opens it
    RegisterForm(4645, "TfDirectoareCumul", [](QWidget* main) {
        auto* form = new TfDirectoareCumul(rr::program().dm(), main);
        fDirectoareCumul = form;
        if (rr::admin::TfConfigurari* settings = rr::admin::administrationForms().fConfigurari) {
            QPointer<TfDirectoareCumul> f = form;
            settings->setOpenCumulationFolders([f] {
                if (f) ShowFormModal(*f);
            });
        }
    });
}

} // namespace rr::declarations::d112
