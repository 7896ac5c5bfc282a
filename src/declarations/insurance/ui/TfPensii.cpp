#include "declarations/insurance/ui/TfPensii.h"

#include "ui_TfPensii.h"

#include "declarations/insurance/PensionAnnexes.h"
#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/ui/MonthRowEdits.h"

#include "declarations/DeclarationChecks.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace rr::declarations::insurance {

namespace {

const char* const kDeclarationName = "Declaratia de pensii";
const MonthRowTable kRow{"a12", "ln", "an"};
// The edits of the month's `a12` row, named as the form names them, each with its column.
const std::pair<const char*, const char*> kEdits[] = {
    {"DBEdit9", "nrcazit"},  {"DBEdit2", "nrppit"},  {"DBEdit3", "sumait"},  {"DBEdit4", "tsumait"},
    {"DBEdit5", "nrcaztt"},  {"DBEdit6", "nrpptt"},  {"DBEdit7", "sumatt"},  {"DBEdit8", "tsumatt"},
    {"DBEdit1", "nrcazrt"},  {"DBEdit10", "nrpprt"}, {"DBEdit11", "sumart"}, {"DBEdit12", "tsumart"},
    {"DBEdit13", "nrcazcc"}, {"DBEdit14", "nrppcc"}, {"DBEdit15", "sumacc"}, {"DBEdit16", "tsumacc"}};
} // namespace

TfPensii::TfPensii(rr::data::Tdm& dm, QWidget* parent) : MonthRowForm(dm, kRow, parent), ui_(std::make_unique<Ui::TfPensii>())
{
    ui_->setupUi(this);
    setObjectName("fPensii");
    rg1[0] = ui_->rb0;
    rg1[1] = ui_->rb1;
    rg1[2] = ui_->rb2;
    cb = ui_->cb;
    Label1 = ui_->Label1;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvXPButton3 = ui_->JvXPButton3;
    JvgButton1 = ui_->JvgButton1;
    for (const auto& [name, column] : kEdits) edits[column] = findChild<QLineEdit*>(QString::fromLatin1(name));
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
}

TfPensii::~TfPensii() = default;

int TfPensii::declarationType() const { return rg1[2]->isChecked() ? 2 : rg1[1]->isChecked() ? 1 : 0; }

void TfPensii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { FormShow(); });
}

void TfPensii::FormShow()
{
    showRow("0");
    Label1->clear();
    if (QLineEdit* first = edits["nrcazit"]) first->setFocus();
}

PensionRun TfPensii::compute()
{
    const auto progress = RunProgressOn(Label1);
    PensionRun run = declarationType() == 2 ? FillPensionAnnexesOtherIncome(dm_, progress)
                                            : FillPensionAnnexes(dm_, cb->isChecked(), declarationType() == 1, progress);
    Label1->clear();
    return run;
}

void TfPensii::JvXPButton1Click()
{
    if (busy_) return;
    setBusy(true);
    Guard([this] {
        if (!storeRow()) return;
        const PensionRun run = compute();
        TqrAnexa11 report(run, cb->isChecked());
        if (preview) preview(report);
    });
    Label1->clear();
    setBusy(false);
}

void TfPensii::JvXPButton2Click()
{
    if (busy_) return;
    setBusy(true);
    Guard([this] {
        if (!storeRow()) return;
        const PensionRun run = compute();
        TqrAnexa12 report(run, cb->isChecked(), ReadSignatory(dm_));
        if (preview) preview(report);
    });
    Label1->clear();
    setBusy(false);
}

void TfPensii::JvXPButton3Click()
{
    if (busy_) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    setBusy(true);
    Guard([this] {
        if (!storeRow()) return;
        if (!ReviewMonthChecks(dm_, kDeclarationName)) return;
        const PensionRun run = compute();
        const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
        if (!folder) return;
        try {
            SavePensionFiles(run, templateFolder, *folder);
        } catch (const std::exception&) {
            rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
            return;
        }
        rr::dialogs().information("Salvare incheiata cu succes!");
    });
    Label1->clear();
    setBusy(false);
}

void TfPensii::done(int result)
{
    if (busy_) return;
    Guard([this] { storeRow(); });
    BaseDialog::done(result);
}

} // namespace rr::declarations::insurance
