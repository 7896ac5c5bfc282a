#include "reference/TfOrganizare.h"

#include "ui_TfOrganizare.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "reference/Organizare.h"
#include "reference/TfCereDenumire.h"
#include "reference/TfSelPersoane2.h"
#include "reference/TfSelSectie.h"
#include "reference/TqrK.h"
#include "ground/Dialogs.h"
#include "shell/ui/FileDialogs.h"

#include <QKeyEvent>
#include <QTimer>
#include <QTreeWidget>

#include <map>

namespace rr::reference {

using rr::data::Result;

namespace {
constexpr int kIdRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;

std::string S(const QString& q) { return q.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

QTreeWidgetItem* node(const QString& text, long long id, int level)
{
    auto* n = new QTreeWidgetItem(QStringList{text});
    n->setData(0, kIdRole, QVariant::fromValue<qlonglong>(id));
    n->setData(0, kLevelRole, level);
    return n;
}
} // namespace

TfOrganizare::TfOrganizare(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfOrganizare>())
{
    ui_->setupUi(this);
    setObjectName("fOrganizare");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->Panel1->setVisible(false);
    chooseImportFile = [this] { return rr::OpenFileName(this, QStringLiteral("Importa valori"), QString()); };
    previewReport = [](rr::preview::Report& r) { rr::preview::PreviewReport(r); };

    connect(ui_->tv, &QTreeWidget::itemClicked, this, [this] { tvClick(); });
    connect(ui_->b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(ui_->b2, &QPushButton::clicked, this, [this] { b2Click(); });
    connect(ui_->b4, &QPushButton::clicked, this, [this] { b4Click(); });
    connect(ui_->b5, &QPushButton::clicked, this, [this] { b5Click(); });
    connect(ui_->b6, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->ht1, &QPushButton::clicked, this, [this] { ht1Click(); });
    connect(ui_->ht2, &QPushButton::clicked, this, [this] { ht2Click(); });
    connect(ui_->JvHTButton1, &QPushButton::clicked, this, [this] { JvHTButton1Click(); });
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, [this] { JvXPButton1Click(); });
    connect(ui_->b3, &QPushButton::clicked, this, [this] { b3Click(); });
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, [this] { JvXPButton2Click(); });
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, [this] { JvXPButton3Click(); });
    connect(ui_->b7, &QPushButton::clicked, this, [this] { b7Click(); });
    ui_->tv->installEventFilter(this);
    for (QWidget* b : commandButtons()) b->installEventFilter(this);
    ui_->DBEdit2->installEventFilter(this);
    ui_->DBEdit3->installEventFilter(this);
}

TfOrganizare::~TfOrganizare() = default;

void TfOrganizare::setDialogs(TfCereDenumire* names, TfSelSectie* sections, TfSelPersoane2* persons)
{
    names_ = names;
    sections_ = sections;
    persons_ = persons;
}

QList<QWidget*> TfOrganizare::commandButtons() const
{
    return {ui_->b1, ui_->b5, ui_->b2, ui_->b4, ui_->JvXPButton1, ui_->b3, ui_->JvXPButton2, ui_->JvXPButton3, ui_->b7, ui_->b6};
}


int TfOrganizare::levelOf(const QTreeWidgetItem* n) { return n ? n->data(0, kLevelRole).toInt() : -1; }
long long TfOrganizare::idOf(const QTreeWidgetItem* n) { return n ? n->data(0, kIdRole).toLongLong() : 0; }

QTreeWidgetItem* TfOrganizare::selectedNode() const
{
    const auto sel = ui_->tv->selectedItems();
    return sel.isEmpty() ? nullptr : sel.front();
}

void TfOrganizare::command(const std::function<void()>& work)
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    try {
        work();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

// ---------------------------------------------------------------------------------------------

void TfOrganizare::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    FormShow();
}

void TfOrganizare::FormShow()
{
    Schimba(false);
    ui_->b1->setText("Adauga compariment");
    ui_->b5->setText("Sterge");
    ui_->b2->setText("Modifica denumire");
    ui_->b2->setEnabled(false);
    const bool any = BaseDialog::Guard([this] {
        if (dm_.db.exec("select 1 from " + dm_.prefixSchema + "sectii limit 1").rows() == 0) {
            rr::dialogs().information("Mai intai creati sectiile!!!");
            QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
            return;
        }
        buildTree();
    });
    (void)any;
    ui_->tv->setFocus(Qt::OtherFocusReason);
}

void TfOrganizare::buildTree()
{
    ui_->tv->clear();
    const std::string& p = dm_.prefixSchema;
    Result sec = dm_.db.exec("select id, coalesce(denumire, '') from " + p +
                             "sectii where coalesce(tip, 0) <> 0 order by denumire, id");
    Result com = dm_.db.exec("select id, idsectie, coalesce(denumire, '') from " + p + "compartimente order by denumire, id");
    Result tea = dm_.db.exec("select id, idcompartiment, coalesce(denumire, '') from " + p + "formatii order by denumire, id");
    std::map<long long, QTreeWidgetItem*> sections, compartments;
    for (int i = 0; i < sec.rows(); ++i) {
        auto* n = node(Q(sec.text(i, 1)), std::stoll(sec.text(i, 0)), 0);
        ui_->tv->addTopLevelItem(n);
        sections[idOf(n)] = n;
    }
    for (int i = 0; i < com.rows(); ++i) {
        const auto parent = sections.find(com.isNull(i, 1) ? 0 : std::stoll(com.text(i, 1)));
        if (parent == sections.end()) continue;
        auto* n = node(Q(com.text(i, 2)), std::stoll(com.text(i, 0)), 1);
        parent->second->addChild(n);
        compartments[idOf(n)] = n;
    }
    for (int i = 0; i < tea.rows(); ++i) {
        const auto parent = compartments.find(tea.isNull(i, 1) ? 0 : std::stoll(tea.text(i, 1)));
        if (parent == compartments.end()) continue;
        parent->second->addChild(node(Q(tea.text(i, 2)), std::stoll(tea.text(i, 0)), 2));
    }
    ui_->tv->expandAll();
}

void TfOrganizare::tvClick()
{
    QTreeWidgetItem* n = selectedNode();
    if (!n) return;
    const int level = levelOf(n);
    ui_->b1->setEnabled(level != 2);
    if (level == 0) ui_->b1->setText("Adauga compartiment");
    if (level == 1) ui_->b1->setText("Adauga formatie");
    ui_->b2->setEnabled(level != 0);
    ui_->b5->setEnabled(level != 0);
    if (level == 1) {
        ui_->b2->setText("Modifica compartiment");
        ui_->b5->setText("Sterge compartiment");
    } else if (level == 2) {
        ui_->b2->setText("Modifica formatie");
        ui_->b5->setText("Sterge formatie");
    }
}

void TfOrganizare::b1Click()
{
    QTreeWidgetItem* n = selectedNode();
    if (!n) {
        rr::dialogs().information("Selectati mai intai o sectie!!!");
        return;
    }
    if (levelOf(n) == 2) {
        rr::dialogs().information("Nivel maxim de detaliere !!!");
        return;
    }
    if (rr::data::RefusedToVisitor(dm_) || !names_) return;
    names_->setTexts({}, {}, {});   // the kind keeps its last value
    if (names_->exec() != QDialog::Accepted) return;
    const OrgLevel level = levelOf(n) == 0 ? OrgLevel::Compartment : OrgLevel::Team;
    const std::string name = S(names_->name());
    command([&] {
        if (NameTaken(OrgScope::of(dm_), level, idOf(n), name)) {
            rr::dialogs().information("Denumirea " + name + " mai exista introdusa la " + S(n->text(0)) + " !");
            return;
        }
        const long long id = AddOrgRow(OrgScope::of(dm_), level, idOf(n), name, S(names_->cod()), S(names_->codc()), names_->kind());
        n->addChild(node(Q(name), id, levelOf(n) + 1));
        n->setExpanded(true);
    });
}

void TfOrganizare::b2Click()
{
    QTreeWidgetItem* n = selectedNode();
    if (!n) {
        rr::dialogs().information("Selectati mai intai un element!!!");
        return;
    }
    if (!names_) return;
    const int lv = levelOf(n);
    if (lv != 0 && rr::data::RefusedToVisitor(dm_)) return;
    const OrgLevel level = lv == 1 ? OrgLevel::Compartment : OrgLevel::Team;
    std::optional<OrgRow> row;
    if (lv != 0)
        BaseDialog::Guard([&] {
            for (const OrgRow& r : level == OrgLevel::Compartment ? Compartments(OrgScope::of(dm_)) : Teams(OrgScope::of(dm_)))
                if (r.id == idOf(n)) row = r;
        });
    names_->setTexts(n->text(0), row ? Q(row->cod) : QString(), row ? Q(row->codc) : QString());
    if (row) names_->setKind(int(row->tip.value_or(0)));
    if (names_->exec() != QDialog::Accepted || lv == 0 || !row) return;   // a section: nothing is written
    const std::string name = S(names_->name());
    command([&] {
        if (NameTaken(OrgScope::of(dm_), level, row->parent, name, row->id)) {
            rr::dialogs().information("Denumirea " + name + " mai exista introdusa la " + S(n->parent()->text(0)) + " !");
            return;
        }
        try {
            RenameOrgRow(OrgScope::of(dm_), level, row->id, name, S(names_->cod()), S(names_->codc()), names_->kind(), &*row);
            n->setText(0, Q(name));
        } catch (const rr::data::RowChangedError& e) {
            rr::dialogs().information(e.what());
            buildTree();   // as the server holds it now
        }
    });
}

void TfOrganizare::b5Click()
{
    QTreeWidgetItem* n = selectedNode();
    if (!n) {
        rr::dialogs().information("Selectati mai intai o sectie!!!");
        return;
    }
    const int lv = levelOf(n);
    if (lv != 0 && rr::data::RefusedToVisitor(dm_)) return;
    std::string question = "Doriti sa stergeti " + S(n->text(0)) + " ?";
    const OrgLevel level = lv == 1 ? OrgLevel::Compartment : OrgLevel::Team;
    if (lv != 0)
        BaseDialog::Guard([&] {
            const std::string extent = DeleteExtentText(DeleteExtent(OrgScope::of(dm_), level, idOf(n)));
            if (!extent.empty()) question += "\n" + extent;
        });
    if (!rr::dialogs().askYesNo(question, "ATENTIE!")) return;
    if (lv == 0) {
        rr::dialogs().information("Nu puteti sterge sectiile !!!");
        return;
    }
    command([&] {
        DeleteOrgRow(OrgScope::of(dm_), level, idOf(n));
        delete n;
    });
}

void TfOrganizare::b4Click()
{
    QTreeWidgetItem* n = selectedNode();
    if (!n) {
        rr::dialogs().information("Selectati mai intai un element!!!");
        return;
    }
    const int lv = levelOf(n);
    if (lv == 0 || rr::data::RefusedToVisitor(dm_)) return;
    editLevel_ = lv;
    editId_ = idOf(n);
    std::optional<OrgRow> row;
    if (!BaseDialog::Guard([&] {
            for (const OrgRow& r : editLevel_ == 1 ? Compartments(OrgScope::of(dm_)) : Teams(OrgScope::of(dm_)))
                if (r.id == editId_) row = r;
        }) || !row)
        return;
    ui_->Label8->setText(n->text(0));
    ui_->Label5->clear();
    ui_->Label1->setText(editLevel_ == 1 ? "Sef compartiment" : "Sef formatie");
    ui_->DBEdit2->setText(row->valoareManopera ? Q(row->valoareManopera->toString()) : QString());
    ui_->DBEdit3->setText(row->k ? Q(*row->k) : QString());
    editSef_ = row->idsef;
    editWas_ = std::make_shared<OrgRow>(*row);
    if (row->idsef)
        BaseDialog::Guard([&] {
            Result r = dm_.db.execParams("select coalesce(nume, '') || ' ' || coalesce(prenume, '') from " + dm_.prefixSchema +
                                             "personal where id = $1",
                                         {*row->idsef});
            if (r.rows()) ui_->Label5->setText(Q(r.text(0, 0)));
        });
    Schimba(true);
}

void TfOrganizare::Schimba(bool open)
{
    ui_->tv->setEnabled(!open);
    for (QWidget* b : commandButtons()) b->setEnabled(!open);
    if (!open) {
        // the captions and states follow the last clicked node again
        ui_->b1->setEnabled(levelOf(selectedNode()) != 2);
        ui_->b2->setEnabled(selectedNode() && levelOf(selectedNode()) != 0);
        ui_->b5->setEnabled(!selectedNode() || levelOf(selectedNode()) != 0);
    }
    ui_->Panel1->setVisible(open);
    if (open) ui_->DBEdit2->setFocus(Qt::OtherFocusReason);
    else {
        ui_->Label8->clear();
        ui_->tv->setFocus(Qt::OtherFocusReason);
    }
}

void TfOrganizare::ht1Click()
{
    const QString v = ui_->DBEdit2->text().trimmed(), k = ui_->DBEdit3->text().trimmed();
    std::optional<rr::Decimal> valoare;
    if (!v.isEmpty()) {
        valoare = rr::Decimal::parse(S(v));
        if (!valoare) {
            rr::dialogs().information("Valoarea manoperei nu este un numar: " + S(v));
            ui_->DBEdit2->setFocus();
            return;
        }
    }
    if (!k.isEmpty() && !ExactNumber::parse(S(k))) {
        rr::dialogs().information("K nu este un numar: " + S(k));
        ui_->DBEdit3->setFocus();
        return;
    }
    bool done = false;
    command([&] {
        try {
            SetOrgValues(OrgScope::of(dm_), editLevel_ == 1 ? OrgLevel::Compartment : OrgLevel::Team, editId_, valoare,
                         k.isEmpty() ? std::nullopt : std::optional<std::string>(S(k)), editSef_, editWas_.get());
        } catch (const rr::data::RowChangedError& e) {
            // changed on another workstation meanwhile: told, and nothing of this edit is kept
            rr::dialogs().information(e.what());
        }
        done = true;
    });
    if (done) Schimba(false);
}

void TfOrganizare::ht2Click() { Schimba(false); }

void TfOrganizare::JvHTButton1Click()
{
    if (!sections_ || !persons_) return;
    if (sections_->exec() != QDialog::Accepted) return;
    const long long section = sections_->chosenId();
    auto& q = dm_.qPersonal;
    BaseDialog::Guard([&] {
        q.close();
        q.setSql("select cast(p.nume || ' ' || p.prenume as character varying) as denumire, p.*, f.denumire as functie from " +
                 dm_.prefixSchema + "personal as p left join " + dm_.prefixSchema +
                 "functii as f on p.id_functie = f.id where p.idsectie = :idsectie order by p.nume, p.prenume");
        q.paramByName("idsectie").setValue(section);
        q.open();
        if (persons_->exec() == QDialog::Accepted && !q.isEmpty()) {
            editSef_ = q.field("id").asLargeInt();
            ui_->Label5->setText(Q(q.field("denumire").asString()));
        }
        q.close();
    });
}

// ---------------------------------------------------------------------------------------------

void TfOrganizare::JvXPButton1Click()
{
    if (rr::data::RefusedToVisitor(dm_)) return;
    const QString file = chooseImportFile ? chooseImportFile() : QString();
    if (file.isEmpty()) return;
    std::vector<ImportRecord> records;
    try {
        records = ReadLabourValueFile(S(file));
    } catch (const std::exception& e) {
        rr::dialogs().information(S(file) + " nu se poate deschide! " + e.what());
        return;
    }
    command([&] { rr::dialogs().information(ImportSummary(ImportLabourValues(OrgScope::of(dm_), records))); });
}

void TfOrganizare::b3Click()
{
    command([&] { ComputeDirectK(OrgScope::of(dm_), KVariant::Tree); });
}

void TfOrganizare::JvXPButton2Click()
{
    command([&] { ComputeIndirectKTree(OrgScope::of(dm_)); });
}

void TfOrganizare::JvXPButton3Click()
{
    std::unique_ptr<TqrK> report;
    if (!BaseDialog::Guard([&] { report = MakeKCheckReport(dm_, KVariant::Tree); })) return;
    if (previewReport) previewReport(*report);
}

void TfOrganizare::b7Click()
{
    command([&] { TransferK(OrgScope::of(dm_), KVariant::Tree); });
}

// ---------------------------------------------------------------------------------------------

void TfOrganizare::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && ui_->Panel1->isVisible()) {
        ht2Click();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

bool TfOrganizare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Escape) {
            if (watched == ui_->tv) {
                done(QDialog::Rejected);
                return true;
            }
            if (watched == ui_->DBEdit2 || watched == ui_->DBEdit3) {
                ht2Click();
                return true;
            }
            ui_->tv->setFocus(Qt::OtherFocusReason);   // a button of the right panel
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && (watched == ui_->DBEdit2 || watched == ui_->DBEdit3)) {
            (watched == ui_->DBEdit2 ? static_cast<QWidget*>(ui_->DBEdit3) : ui_->JvHTButton1)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::reference
