#include "lists/ListsForms.h"

#include "data/DataModules.h"
#include "lists/ListCommands.h"
#include "lists/SupportLists.h"
#include "lists/TfListe.h"
#include "lists/TfNumarMediu.h"
#include "lists/TfCereSporuri.h"
#include "lists/TfSelDefalcareStat.h"
#include "preview/ui/SaveFileDialog.h"
#include "shell/ui/MonthPickerForms.h"
#include "payroll/OtherStatementsForms.h"
#include "payroll/TfSelRetineri.h"
#include "personnel/PersonnelForms.h"
#include "personnel/TfMeniuPersonal.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ReportRunner.h"
#include "preview/ui/TfPreview.h"
#include "preview/ui/TfAltaIntrebare.h"
#include "preview/ui/TfAsteptati.h"
#include "preview/ui/Tfofo.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCereSalariat.h"
#include "reference/TfCereSectii.h"
#include "reference/TfSelSporuri.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QFileDialog>
#include <QLineEdit>

#include <memory>

namespace rr::lists {

ListsForms& listsForms()
{
    static ListsForms forms;
    return forms;
}

namespace {

// The questions of the support-measure lists: the choice dialog, the save dialog sf, the
// overlay over the menu, the designed reports.
void WireSupportLists(SupportLists& s, ListsForms& f)
{
    SupportPrompts& p = s.prompts;
    p.choose = [](const std::vector<std::string>& items, std::string* date) -> std::optional<int> {
        auto* q = rr::preview::fAltaIntrebare;
        if (!q) return std::nullopt;
        QStringList options;
        for (const auto& i : items) options << QString::fromStdString(i);
        q->setItems(options);
        if (date) {
            q->TXT->setText(QString::fromStdString(*date));
            q->TXT->show();
        }
        const bool ok = ShowFormModal(*q) == rr::preview::TfAltaIntrebare::kOk;
        const int chosen = items.empty() ? 0 : q->itemIndex();
        q->clearItems();
        if (!ok || chosen < 0) return std::nullopt;
        if (date) *date = q->valoareTXT.toStdString();
        return chosen;
    };
    p.saveFile = [&f](const std::string& proposed) -> std::optional<std::string> {
        QFileDialog sf(f.fListe, "Salvare fisier XML", {}, "Document XML (*.xml)");
        sf.setAcceptMode(QFileDialog::AcceptSave);
        sf.setDefaultSuffix("xml");
        sf.setOption(QFileDialog::DontConfirmOverwrite, true);   // the export asks its own question
        sf.selectFile(QString::fromStdString(proposed));
        rr::PrepareFileDialog(sf);
        if (sf.exec() != QDialog::Accepted || sf.selectedFiles().isEmpty()) return std::nullopt;
        return sf.selectedFiles().front().toStdString();
    };
    p.yesNo = [](const std::string& question) { return rr::dialogs().askYesNo(question); };
    p.message = [](const std::string& text) { rr::dialogs().information(text); };
    p.error = [](const std::string& text) { rr::dialogs().error(text); };
    s.underOverlay = [&f](const std::function<void()>& step) {
        rr::preview::OverForm cover(rr::preview::Overlay(), f.fListe);
        step();
    };
    s.runReport = [](const std::string& file, rr::data::Dataset* rows, const ReportParams& params) {
        rr::preview::TfPreview& runner = rr::preview::ReportRunnerForm();
        std::string* inputs[] = {&runner.param1,  &runner.param2,  &runner.param3,  &runner.param4,  &runner.param5,
                                &runner.param6,  &runner.param7,  &runner.param8,  &runner.param9,  &runner.param10,
                                &runner.param11, &runner.param12, &runner.param13, &runner.param14, &runner.param15,
                                &runner.param16, &runner.param17, &runner.param18, &runner.param19, &runner.param20};
        for (const auto& [name, value] : params) {
            if (name == "param100") runner.param100 = value;
            else if (name.rfind("param", 0) == 0) {
                const int i = std::atoi(name.c_str() + 5);
                if (i >= 1 && i <= 20) *inputs[i - 1] = value;
            }
        }
        if (rows) rr::preview::RunReport(runner, file, {rows});
        else rr::preview::RunReport(runner, file);
    };
}

} // namespace

void RegisterListsForms()
{
    ListsForms& f = listsForms();
    RegisterForm(4700, "TfNumarMediu", [&f](QWidget* main) { f.fNumarMediu = new TfNumarMediu(rr::program().modules->dm(), main); });
    RegisterForm(4705, "TfCereSporuri", [&f](QWidget* main) { f.fCereSporuri = new TfCereSporuri(rr::program().modules->dm(), main); });
    RegisterForm(4706, "TfSelDefalcareStat", [&f](QWidget* main) { f.fSelDefalcareStat = new TfSelDefalcareStat(main); });
    RegisterForm(4710, "TfListe", [&f](QWidget* main) {
        rr::data::DataModules& m = *rr::program().modules;
        static std::unique_ptr<ListCommands> run;
        run = std::make_unique<ListCommands>(m.dm(), m.createExtra());
        f.run = run.get();
        auto& r = rr::reference::referenceForms();
        auto accepted = [](QDialog* form) { return form && ShowFormModal(*form) == QDialog::Accepted; };
        ListPrompts& p = run->prompts;
        p.sections = [&r, accepted]() -> std::optional<std::vector<long long>> {
            if (!accepted(r.fCereSectii)) return std::nullopt;
            return r.fCereSectii->chosenIds();
        };
        p.persons = [&r, accepted]() -> std::optional<std::vector<long long>> {
            if (!r.fCereSalariat) return std::nullopt;
            r.fCereSalariat->DeclarationMode = false;
            if (!accepted(r.fCereSalariat)) return std::nullopt;
            return r.fCereSalariat->chosenIds();
        };
        // The transfer question of the bonus statement has an empty caption.
        p.yesNo = [](const std::string& question) {
            return question == kTransferQuestion ? rr::dialogs().askYesNo(question, "") : rr::dialogs().askYesNo(question);
        };
        p.payment = [accepted]() -> std::optional<int> {
            auto* q = rr::preview::fAltaIntrebare;
            if (!q) return std::nullopt;
            q->setItems({"oricare", "doar prin casierie", "doar prin banca"});
            if (!accepted(q)) return std::nullopt;
            return q->itemIndex();
        };
        p.error = [](const std::string& text) { rr::dialogs().error(text); };
        p.message = [](const std::string& text) { rr::dialogs().information(text); };
        run->runReport = [](const std::string& file, rr::data::Dataset* rows, const std::string& param1) {
            rr::preview::TfPreview& runner = rr::preview::ReportRunnerForm();
            runner.param1 = param1;
            rr::preview::RunReport(runner, file, {rows});
        };
        p.netRight = [accepted]() -> std::optional<ListPrompts::BonusType> {
            rr::payroll::TfSelRetineri* picker = rr::payroll::otherStatementsForms().fSelRetineri;
            if (!picker) return std::nullopt;
            const QString caption = picker->windowTitle();
            picker->setWindowTitle(QString::fromUtf8(kNetRightCaption));
            const bool ok = accepted(picker);
            picker->setWindowTitle(caption);
            if (!ok || picker->chosenId() == 0) return std::nullopt;
            return ListPrompts::BonusType{picker->chosenId(), picker->chosenName()};
        };
        p.bonusType = [&r, &m, accepted]() -> std::optional<ListPrompts::BonusType> {
            if (!accepted(r.fSelSporuri) || r.fSelSporuri->chosenId() == 0) return std::nullopt;
            rr::data::Tdm& dm = m.dm();
            return ListPrompts::BonusType{r.fSelSporuri->chosenId(), dm.tSporuri.field("denumire").asString()};
        };
        p.splitOptions = [&f, accepted](const std::vector<std::string>& items) -> std::optional<ListPrompts::SplitChoice> {
            TfSelDefalcareStat* d = f.fSelDefalcareStat;
            if (!d) return std::nullopt;
            d->setItems(items);
            if (!accepted(d) || d->itemIndex() < 0) return std::nullopt;
            return ListPrompts::SplitChoice{d->itemIndex(), d->itemText(), d->byBank()};
        };
        p.laterPeriod = [&m, accepted]() -> std::optional<std::string> {
            rr::TfSelLunaPrecedenta* picker = rr::program().fSelLunaPrecedenta;
            if (!picker) return std::nullopt;
            rr::data::Tdm& dm = m.dm();
            picker->perioadeUlterioare = true;
            const bool ok = accepted(picker) && dm.qManevra2.active() && !dm.qManevra2.isEmpty();
            std::optional<std::string> schema;
            if (ok) schema = dm.qManevra2.field("nume").asString();
            dm.qManevra2.close();
            return schema;
        };
        p.choice = [accepted](const std::vector<std::string>& items) -> std::optional<int> {
            auto* q = rr::preview::fAltaIntrebare;
            if (!q) return std::nullopt;
            QStringList texts;
            for (const auto& t : items) texts << QString::fromStdString(t);
            q->setItems(texts);
            const bool ok = accepted(q);
            const int index = q->itemIndex();
            q->setItems({});
            if (!ok) return std::nullopt;
            return index;
        };
        p.saveXlsx = [main]() -> std::optional<std::string> {
            // The lists menu's `sdxlsx`: proposes the name chosen last.
            static rr::preview::SaveDialog sdxlsx{"Document XLSX|*.xlsx", {}, 1, {}};
            if (!sdxlsx.execute(main)) return std::nullopt;
            return sdxlsx.fileName.toStdString();
        };
        run->preview = [](rr::preview::Report& report) { return rr::preview::PreviewReport(report); };
        run->underWaitWindow = [](const std::function<void()>& step) {
            rr::preview::WaitWindow wait(rr::preview::WaitWindowForm());
            step();
        };
        static std::unique_ptr<SupportLists> support;
        support = std::make_unique<SupportLists>(m.dm());
        WireSupportLists(*support, f);
        TfListe::Openers o;
        o.run = f.run;
        o.support = support.get();
        if (f.fNumarMediu) o.numarMediu = [&f] { ShowFormModal(*f.fNumarMediu); };
        auto& pf = rr::personnel::personnelForms();
        if (pf.fMeniuPersonal) o.meniuPersonal = [&pf] { ShowFormModal(*pf.fMeniuPersonal); };
        f.fListe = new TfListe(m.dm(), std::move(o), main);
    });
    RegisterMainMenu(6, [&f]() -> QDialog* { return f.fListe; });
}

} // namespace rr::lists
