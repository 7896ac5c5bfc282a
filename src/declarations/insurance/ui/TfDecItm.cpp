#include "declarations/insurance/ui/TfDecItm.h"

#include "ui_TfDecItm.h"

#include "declarations/insurance/ItmDeclaration.h"
#include "declarations/insurance/ItmForm.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <iostream>

namespace rr::declarations::insurance {

namespace {
const char* const kSaveRefused = "Salvarea nu poate fi efectuata!.";
}

TfDecItm::TfDecItm(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), ui_(std::make_unique<Ui::TfDecItm>()), dm_(dm)
{
    ui_->setupUi(this);
    setObjectName("fDecItm");
    m1 = ui_->m1;
    m2 = ui_->m2;
    m3 = ui_->m3;
    m4 = ui_->m4;
    cb = ui_->cb;
    JvXPButton1 = ui_->JvXPButton1;
    JvXPButton2 = ui_->JvXPButton2;
    JvgButton1 = ui_->JvgButton1;
    for (QLineEdit* e : {m1, m2, m3, m4})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), e));
    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
}

TfDecItm::~TfDecItm() = default;

void TfDecItm::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    Guard([this] { FormShow(); });
}

void TfDecItm::FormShow()
{
    const bool visitor = rr::data::IsVisitor(dm_);
    for (QLineEdit* e : {m1, m2, m3, m4}) e->setReadOnly(visitor);
    const ItmFigures f = ComputeItm(dm_);
    m1->setText(QString::number(f.staff));
    m2->setText(QString::number(f.fund));
    m3->setText(QString::number(f.commission));
    m4->setText(QString::number(f.commission));
    m1->setFocus();
}

namespace {
ItmLineInputs inputsOf(rr::data::Tdm& dm, const TfDecItm& form)
{
    ItmLineInputs in = ReadItmLineInputs(dm);
    in.staff = form.m1->text().toStdString();
    in.fund = form.m2->text().toStdString();
    in.owed = form.m3->text().toStdString();
    in.paid = form.m4->text().toStdString();
    in.rectificativa = form.cb->isChecked();
    return in;
}
} // namespace

void TfDecItm::JvXPButton2Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
    if (!folder) return;
    try {
        const ItmLineInputs in = inputsOf(dm_, *this);
        const std::string line = BuildItmLine(in);
        ItmFieldValues values;
        if (!CheckItmLine(line, values, [](const std::string& m) { rr::dialogs().error(m); }, std::cerr)) {
            rr::dialogs().error(kSaveRefused);
            return;
        }
        SaveItmLine(*folder, dm_.lunaCurenta, dm_.anulCurent, in.cui, line);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        rr::dialogs().error(kSaveRefused);
        return;
    }
    rr::dialogs().information("Salvare incheiata cu succes!");
}

void TfDecItm::JvXPButton1Click()
{
    Guard([this] {
        const ItmLineInputs in = inputsOf(dm_, *this);
        const std::string line = BuildItmLine(in);
        ItmFieldValues checked;
        if (!CheckItmLine(line, checked, [](const std::string& m) { rr::dialogs().error(m); }, std::cerr))
            rr::dialogs().error("Date incorecte");
        const rr::data::Result co =
            dm_.db.execParams("select judet from public.scheme_salarii where id = $1", {dm_.idFirma});
        TrLunff report;
        FillItmReport(report, SplitItmLine(line), co.empty() ? std::string() : co.text(0, 0), dm_.numeLuni);
        if (preview) preview(report);
    });
}

} // namespace rr::declarations::insurance
