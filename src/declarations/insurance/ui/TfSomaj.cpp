#include "declarations/insurance/ui/TfSomaj.h"

#include "declarations/d112/DeclarationMonthRows.h"
#include "declarations/insurance/UnemploymentAnnexes.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "shell/Dialogs.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::declarations::insurance {

namespace {
const char* const kHeading = " Subventii si reduceri ";
struct SubsidyRow {
    const char* label;
    const char* rec;
    const char* res;
};
const SubsidyRow kLeft[] = {{"Art. 80", "sub80rec", "sub80res"},         {"Art. 85", "sub85rec", "sub85res"},
                            {"Art. 58", "sub58rec", "sub58res"},         {"Art. 116", "sub116rec", "sub116res"},
                            {"Art.. 93, 94", "red9394rec", "red9394res"}, {"Art. 17a", "sub17arec", "sub17ares"},
                            {"Art. 17b", "sub17brec", "sub17bres"},      {"L.72/2007", "sub172rec", "sub172res"}};
const SubsidyRow kRight[] = {{"Art. 80", "sc80144rec", "sc80144res"}, {"Art. 85", "sc85144rec", "sc85144res"}};
} // namespace

TfSomaj::TfSomaj(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm)
{
    setObjectName("fSomaj");
    setWindowTitle("Declaratie A.J.O.F.M.");
    auto* top = new QVBoxLayout(this);
    auto* header = new QLabel("Raportare agentia de ocupare a fortei de munca (somaj)");
    header->setObjectName("jvt");
    header->setStyleSheet("QLabel { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #000080, stop:1 #5f9ea0);"
                          " color: white; font: bold 11pt 'Arial'; padding: 6px; }");
    top->addWidget(header);
    auto* boxes = new QHBoxLayout;
    top->addLayout(boxes);

    QWidget* previous = nullptr;
    auto chain = [&previous, this](QWidget* w) {
        if (previous) setTabOrder(previous, w);
        previous = w;
    };
    auto makeBox = [&](const QString& title, const SubsidyRow* rows, int n, bool left) {
        auto* box = new QGroupBox;
        auto* g = new QGridLayout(box);
        auto* heading = new QLabel(title);
        heading->setStyleSheet("font-weight: bold");
        if (left) Label1 = heading;
        g->addWidget(heading, 0, 0, 1, 3);
        g->addWidget(new QLabel("recuperate din CAD"), 1, 1);
        g->addWidget(new QLabel("de restituit"), 1, 2);
        for (int i = 0; i < n; ++i) {
            g->addWidget(new QLabel(rows[i].label), i + 2, 0);
            for (int k = 0; k < 2; ++k) {
                auto* e = new QLineEdit;
                const char* column = k ? rows[i].res : rows[i].rec;
                e->setObjectName(column);
                e->setAlignment(Qt::AlignRight);
                e->setMaximumWidth(110);
                g->addWidget(e, i + 2, k + 1);
                edits[column] = e;
                chain(e);
            }
        }
        g->setRowStretch(n + 2, 1);
        boxes->addWidget(box);
    };
    makeBox(kHeading, kLeft, int(std::size(kLeft)), true);
    makeBox(" Scutire de la plata ", kRight, int(std::size(kRight)), false);

    cb = new QCheckBox("Declaratie rectificativa");
    cb->setObjectName("cb");
    top->addWidget(cb);
    auto* buttons = new QHBoxLayout;
    JvXPButton1 = new QPushButton("Listare anexa &1");
    JvXPButton2 = new QPushButton("Listare anexa &2");
    JvXPButton3 = new QPushButton("&Salvare declaratie");
    JvgButton1 = new QPushButton("Inchide");
    JvXPButton1->setObjectName("JvXPButton1");
    JvXPButton2->setObjectName("JvXPButton2");
    JvXPButton3->setObjectName("JvXPButton3");
    JvgButton1->setObjectName("JvgButton1");
    for (QPushButton* b : {JvXPButton1, JvXPButton2, JvXPButton3, JvgButton1}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    top->addLayout(buttons);
    cbsomajtehnic = new QCheckBox("Rectific automat salariatii cu somaj tehnic");
    cbsomajtehnic->setObjectName("cbsomajtehnic");
    cbsomajtehnic->setEnabled(false);   // no computation reads it
    top->addWidget(cbsomajtehnic);
    chain(cb);
    chain(JvXPButton1);
    chain(JvXPButton2);
    chain(JvXPButton3);
    chain(cbsomajtehnic);

    connect(JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(JvgButton1, &QPushButton::clicked, this, [this] { reject(); });
    resize(624, 331);
}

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
