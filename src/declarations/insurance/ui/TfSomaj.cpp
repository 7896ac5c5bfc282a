#include "declarations/insurance/ui/TfSomaj.h"

#include "ui_TfSomaj.h"

#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/insurance/UnemploymentAnnexes.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rr::declarations::insurance {

namespace {
const char* const kHeading = " Subventii si reduceri ";
// The edits of the month's `cap2` row, each named by its column.
const char* const kColumns[] = {"sub80rec",   "sub80res",   "sub85rec",   "sub85res",  "sub58rec",  "sub58res",
                                "sub116rec",  "sub116res",  "red9394rec", "red9394res", "sub17arec", "sub17ares",
                                "sub17brec",  "sub17bres",  "sub172rec",  "sub172res",  "sc80144rec", "sc80144res",
                                "sc85144rec", "sc85144res"};
} // namespace

TfSomaj::TfSomaj(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfSomaj>()), dm_(dm)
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
    const bool visitor = rr::data::IsVisitor(dm_);
    if (!visitor) rr::declarations::d112::EnsureDeclarationMonthRows(dm_, luna, anul);
    const rr::data::Result r = dm_.db.execParams(
        "select * from " + dm_.prefixSchema + "cap2 where ld = $1 and ad = $2 order by id limit 1", {luna, anul});
    for (auto& [column, edit] : edits) {
        const int c = r.columnIndex(column);
        edit->setText(r.empty() || c < 0 ? QString("0") : QString::fromStdString(r.text(0, c)));
        edit->setReadOnly(visitor);
    }
    cbsomajtehnic->setVisible(anul == 2009 && luna >= 3 && luna <= 7);
    Label1->setText(kHeading);
    if (QLineEdit* first = edits["sub80rec"]) first->setFocus();
}

bool TfSomaj::storeRow()
{
    if (rr::data::IsVisitor(dm_)) return true;
    std::string set;
    std::vector<rr::data::Value> params;
    params.reserve(edits.size() + 2);
    params.emplace_back(dm_.lunaCurenta);
    params.emplace_back(dm_.anulCurent);
    for (auto& [column, edit] : edits) {
        const std::string t = edit->text().trimmed().toStdString();
        bool ok = true;
        const long long v = t.empty() ? 0 : QString::fromStdString(t).toLongLong(&ok);
        if (!ok) {
            rr::dialogs().error("Introduceti doar valori intregi !!!");
            edit->setFocus();
            return false;
        }
        params.emplace_back(v);
        set += (set.empty() ? "" : ", ") + column + " = $" + std::to_string(params.size());
    }
    dm_.db.execParams("update " + dm_.prefixSchema + "cap2 set " + set + " where ld = $1 and ad = $2", params);
    return true;
}

void TfSomaj::setBusy(bool busy)
{
    busy_ = busy;
    JvXPButton1->setEnabled(!busy);
    JvXPButton2->setEnabled(!busy);
    JvXPButton3->setEnabled(!busy);
    JvgButton1->setEnabled(!busy);
}

void TfSomaj::JvXPButton1Click() { printAnnex(1); }
void TfSomaj::JvXPButton2Click() { printAnnex(2); }

void TfSomaj::printAnnex(int annex)
{
    if (busy_) return;
    setBusy(true);
    Guard([this, annex] {
        if (!storeRow()) return;
        const UnemploymentRun run = FillUnemploymentAnnexes(dm_, cb->isChecked(), [this](const std::string& name) {
            Label1->setText(QString::fromStdString(name));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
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
        const UnemploymentRun run = FillUnemploymentAnnexes(dm_, cb->isChecked(), [this](const std::string& name) {
            Label1->setText(QString::fromStdString(name));
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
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
