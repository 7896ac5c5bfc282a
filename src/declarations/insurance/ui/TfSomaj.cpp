#include "declarations/insurance/ui/TfSomaj.h"

#include "ui_TfSomaj.h"

#include "declarations/insurance/UnemploymentAnnexes.h"
#include "declarations/insurance/UnemploymentDeclaration.h"
#include "declarations/insurance/ui/MonthRowEdits.h"

#include "declarations/DeclarationChecks.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rr::declarations::insurance {

namespace {

const char* const kDeclarationName = "Declaratia de somaj";
const MonthRowTable kRow{"cap2", "ld", "ad"};
const char* const kHeading = " Subventii si reduceri ";
// The edits of the month's `cap2` row, each named by its column.
const char* const kColumns[] = {"sub80rec",   "sub80res",   "sub85rec",   "sub85res",  "sub58rec",  "sub58res",
                                "sub116rec",  "sub116res",  "red9394rec", "red9394res", "sub17arec", "sub17ares",
                                "sub17brec",  "sub17bres",  "sub172rec",  "sub172res",  "sc80144rec", "sc80144res",
                                "sc85144rec", "sc85144res"};
} // namespace

TfSomaj::TfSomaj(rr::data::Tdm& dm, QWidget* parent)
    : MonthRowForm(dm, kRow, parent), ui_(std::make_unique<Ui::TfSomaj>())
{
    ui_->setupUi(this);   // "Rectific automat salariatii cu somaj tehnic" stays disabled: no computation reads it
    setObjectName("fSomaj");
    cb = ui_->cb;
    cbsomajtehnic = ui_->cbsomajtehnic;
    Label1 = ui_->Label1;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton3 = ui_->JvXPButton3;
    JvgButton1 = ui_->JvgButton1;
    for (const char* column : kColumns) edits[column] = findChild<QLineEdit*>(QString::fromLatin1(column));

    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
}

TfSomaj::~TfSomaj() = default;

void TfSomaj::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { FormShow(); });
}

void TfSomaj::FormShow()
{
    const int luna = dm_.lunaCurenta, anul = dm_.anulCurent;
    showRow(QString());
    cbsomajtehnic->setVisible(anul == 2009 && luna >= 3 && luna <= 7);
    Label1->setText(kHeading);
    if (QLineEdit* first = edits["sub80rec"]) first->setFocus();
}

void TfSomaj::JvXPButton1Click() { printAnnex(1); }
void TfSomaj::JvXPButton2Click() { printAnnex(2); }

void TfSomaj::printAnnex(int annex)
{
    if (busy_) return;
    setBusy(true);
    Guard([this, annex] {
        if (!storeRow()) return;
        const UnemploymentRun run = FillUnemploymentAnnexes(dm_, cb->isChecked(), RunProgressOn(Label1));
        Label1->setText(kHeading);
        if (!preview) return;
        if (annex == 1) {
            TqCap1 report(run);
            preview(report);
        } else {
            const auto text = [&run](const char* c) {
                const auto it = run.cap2.find(c);
                return it == run.cap2.end() || it->second.isNull() ? std::string()
                                                                    : it->second.toParamText().value_or(std::string());
            };
            TqCap2 report(run, text("iban"), text("banca"));
            preview(report);
        }
    });
    Label1->setText(kHeading);
    setBusy(false);
}

void TfSomaj::JvXPButton3Click()
{
    if (busy_) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    setBusy(true);
    Guard([this] {
        if (!storeRow()) return;
        if (!ReviewMonthChecks(dm_, kDeclarationName)) return;
        const UnemploymentRun run = FillUnemploymentAnnexes(dm_, cb->isChecked(), RunProgressOn(Label1));
        Label1->setText(kHeading);
        const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
        if (!folder) return;
        try {
            SaveUnemploymentFiles(run, templateFolder, *folder);
        } catch (const std::exception&) {
            rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
            return;
        }
        rr::dialogs().information("Salvare incheiata cu succes!");
    });
    Label1->setText(kHeading);
    setBusy(false);
}

void TfSomaj::done(int result)
{
    if (!busy_) Guard([this] { storeRow(); });
    BaseDialog::done(result);
}

} // namespace rr::declarations::insurance
