#include "personnel/TfNomenclator5.h"

#include "ui_TfNomenclator5.h"

#include "data/Tdm.h"
#include "reference/TNav.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace rr::personnel {

const std::vector<std::pair<QString, QString>>& TfNomenclator5::Categories()
{
    static const std::vector<std::pair<QString, QString>> list = {
        {"1", "Salariat"},
        {"8", "Personal trimis in misiune permanenta in strainatate, conform legii"},
        {"3", QString::fromUtf8("Alte categorii de persoane care realizeaza venituri asimilate salariilor - care nu au "
                                "contract individual de munca sau raport de servicii (nu este salariat) ( altele decât "
                                "cele de la 9 pana la 20)")},
        {"9", "Persoane care realizeaza venituri din functii de demnitate publica, stabilite potrivit legii"},
        {"10", "Consilierii locali, consilierii judeteni si ai municipului Bucuresti."},
        {"11", "Persoane care realizeaza venituri din functii alese in cadrul persoanelor juridice fara scop patrimonial"},
        {"12", "Directori cu contract de mandat si membrii directoratului sau ai consiliului de supraveghere, potrivit legii"},
        {"13", "Administratori si manageri care realizeaza venituri din profitul societatii"},
        {"14", "Salariati care beneficiaza de sume reprezentand participarea la profit, potrivit legii"},
        {"15", "Persoane care beneficiaza de indemnizatii lunare de neconcurenta, potrivit contractului individual de munca"},
        {"16", "Salariati aflati in concediu medical cu indemnizatie suportata din bugetul Fondului national unic de "
               "asigurari sociale de sanatate"},
        {"17", "Salariati aflati in concediu medical cu indemnizatie suportata din fondul de asigurare pentru accidente "
               "de munca si boli profesionale"},
        {"18", "Persoane care primesc drepturi salariale dupa incetarea raportului de munca sau de serviciu"},
        {"19", "Persoane care primesc drepturi salariale pentru perioade de suspendare a raportului de munca suportate "
               "de angajator"},
        {"20", "Reprezentanti in organisme tripartite, potrivit legii"},
        {"4", "Membrii comisiilor de cenzori, ai consiliilor de administratie si ai asociatiilor de proprietari"},
        {"5", "Persoane disponibilizate care beneficiaza de plati compensatorii acordate in baza contractului colectiv "
              "sau individual de munca suportate din fondul de salarii"},
        {"6", "Administratori ai societatilor, companiilor nationale si regiilor autonome si reprezentantii in adunarea "
              "generala a actionarilor"},
        {"21", "Persoane a caror activitate a fost recalificata drept activitate dependenta, potrivit legii"},
        {"22", "Persoane asigurate in sisteme proprii de asigurari sociale"},
        {"25", QString::fromUtf8("Salariat în domeniul constructiilor conform art. 60 pct. 5 din Codul fiscal.")},
        {"26", "Salariat cu studii superioare si vechime peste 1 an."},
        {"27", "Membru cooperator (conventie individ.de munca cf.Legii cooperatiei  nr.1 /2005)      (din 05.2019)."},
        {"28", QString::fromUtf8("Persoanele fizice care presteaza o activitate specifica, în baza unui contract de "
                                 "internship, potrivit Legii nr. 176/2018 privind internschipul, cu modificarile "
                                 "ulterioare")},
    };
    return list;
}

TfNomenclator5::TfNomenclator5(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfNomenclator5>())
{
    ui_->setupUi(this);
    setObjectName("fNomenclator5");
    auto* g = ui_->sg1;
    g->setColumnCount(2);
    g->setHorizontalHeaderLabels({"COD", "   EXPLICATIE"});
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(30);
    g->setColumnWidth(0, 60);
    g->installEventFilter(this);
    ui_->btnSelecteaza->setAutoDefault(false);
    ui_->btnRenunta->setAutoDefault(false);
    connect(ui_->btnSelecteaza, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui_->btnRenunta, &QPushButton::clicked, this, &QDialog::reject);
    connect(g, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    fill();
    g->setCurrentCell(0, 0);
}

TfNomenclator5::~TfNomenclator5() = default;

void TfNomenclator5::fill()
{
    auto* g = ui_->sg1;
    const int row = g->currentRow();
    const auto& list = Categories();
    g->setRowCount(int(list.size()));
    for (int r = 0; r < int(list.size()); ++r) {
        g->setItem(r, 0, new QTableWidgetItem(list[r].first));
        g->setItem(r, 1, new QTableWidgetItem(list[r].second));
    }
    if (row >= 0) g->setCurrentCell(row, 0);
}

void TfNomenclator5::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    setWindowState(windowState() | Qt::WindowMaximized);
    fill();
    ui_->sg1->setColumnWidth(1, std::max(100, width() - 100));
    ui_->sg1->setFocus(Qt::OtherFocusReason);
}

void TfNomenclator5::resizeEvent(QResizeEvent* event)
{
    BaseDialog::resizeEvent(event);
    ui_->sg1->setColumnWidth(1, std::max(100, width() - 100));
}

bool TfNomenclator5::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->sg1 && event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            ui_->btnSelecteaza->click();
            return true;
        }
        if (k == Qt::Key_Escape) {
            ui_->btnRenunta->click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

QString TfNomenclator5::chosenCode() const
{
    const int row = ui_->sg1->currentRow();
    auto* item = row >= 0 ? ui_->sg1->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

bool TfNomenclator5::ChooseInto(rr::data::Dataset& personal)
{
    if (dm_.guest && !dm_.administrare) {
        rr::dialogs().information(rr::reference::kNoRightsMessage);
        return false;
    }
    if (rr::ShowFormModal(*this) != QDialog::Accepted) return false;
    const QString code = chosenCode();
    if (code.isEmpty() || !personal.isEditing()) return false;
    personal.field("tip_asigurat") = code.toLongLong();
    return true;
}

} // namespace rr::personnel
