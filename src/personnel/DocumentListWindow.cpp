#include "personnel/DocumentListWindow.h"

#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/ActiveFormLink.h"
#include "shell/ui/Program.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace rr::personnel {

using rr::data::Value;

// ---------------------------------------------------------------- an optional date

DateBox::DateBox(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat("d/M/yyyy");
    setMinimumDate(QDate(1900, 1, 1));
    setSpecialValueText(" ");
    setCalendarPopup(true);
    setDate(minimumDate());
}

std::string DateBox::iso() const
{
    if (date() == minimumDate()) return {};
    return date().toString("yyyy-MM-dd").toStdString();
}

void DateBox::setIso(const std::string& iso)
{
    const QDate d = QDate::fromString(QString::fromStdString(iso.substr(0, 10)), "yyyy-MM-dd");
    setDate(d.isValid() ? d : minimumDate());
}

// ---------------------------------------------------------------- the window

DocumentListWindow::DocumentListWindow(rr::data::Tdm& dm, rr::data::Query& list, rr::data::DataSource& listSource,
                                       const std::string& formName, const QString& caption, QWidget* parent)
    : BaseDialog(parent), dm_(dm), list_(list)
{
    setObjectName(QString::fromStdString(formName));
    setWindowTitle(caption);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    new rr::ActiveFormLink(this, formName);

    auto* root = new QHBoxLayout(this);
    dbg_ = new rr::controls::VeskoGrid(this);
    dbg_->setObjectName("dbg");
    dbg_->setDataSource(&dm.sPersonal, {{"nume", "Nume", 140}, {"prenume", "Prenume", 140}, {"cnp", "CNP", 110}});
    dbg_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_->setMinimumWidth(420);
    root->addWidget(dbg_, 1);

    auto* right = new QVBoxLayout;
    root->addLayout(right, 1);
    bar_ = new QWidget(this);
    bar_->setObjectName("panel_butoane");
    auto* barLayout = new QHBoxLayout(bar_);
    barLayout->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, const char*> commands[] = {
        {"j_adauga", "Adauga"}, {"j_modifica", "Modifica"}, {"j_sterge", "Sterge"}, {"j_listare", "Listeaza"}};
    for (const auto& [name, text] : commands) {
        auto* b = new QPushButton(text, bar_);
        b->setObjectName(name);
        b->setAutoDefault(false);
        b->installEventFilter(this);
        barLayout->addWidget(b);
    }
    connect(button("j_adauga"), &QPushButton::clicked, this, &DocumentListWindow::Adauga);
    connect(button("j_modifica"), &QPushButton::clicked, this, &DocumentListWindow::Modifica);
    connect(button("j_sterge"), &QPushButton::clicked, this, &DocumentListWindow::Sterge);
    connect(button("j_listare"), &QPushButton::clicked, this, &DocumentListWindow::Listeaza);
    right->addWidget(bar_);

    documents_ = new rr::controls::VeskoGrid(this);
    documents_->setObjectName("dbg_decizii");
    documents_->setDataSource(&listSource);
    documents_->setSelectionBehavior(QAbstractItemView::SelectRows);
    right->addWidget(documents_, 1);

    panel_ = new QWidget(this);
    panel_->setObjectName("panel");
    auto* panelOuter = new QVBoxLayout(panel_);
    panelOuter->setContentsMargins(0, 0, 0, 0);
    panelLayout_ = new QVBoxLayout;
    panelOuter->addLayout(panelLayout_);
    auto* okBar = new QHBoxLayout;
    auto* ok = new QPushButton("&De acord", panel_);
    ok->setObjectName("j1");
    auto* cancel = new QPushButton("A&nuleaza (Esc)", panel_);
    cancel->setObjectName("j2");
    for (auto* b : {ok, cancel}) b->setAutoDefault(false);
    okBar->addWidget(ok);
    okBar->addStretch(1);
    okBar->addWidget(cancel);
    panelOuter->addLayout(okBar);
    connect(ok, &QPushButton::clicked, this, &DocumentListWindow::DeAcord);
    connect(cancel, &QPushButton::clicked, this, &DocumentListWindow::Anuleaza);
    right->addWidget(panel_);

    dbg_->installEventFilter(this);
    documents_->installEventFilter(this);
    setEditing(false);
}

DocumentListWindow::~DocumentListWindow() = default;

QPushButton* DocumentListWindow::button(const char* name) const { return findChild<QPushButton*>(name); }

void DocumentListWindow::watchField(QWidget* field) { field->installEventFilter(this); }

long long DocumentListWindow::currentEmployee() const
{
    auto& p = dm_.tPersonal;
    if (!p.active() || p.isEmpty() || p.field("id").isNull()) return 0;
    return p.field("id").asLargeInt();
}

bool DocumentListWindow::hasDocument() const { return list_.active() && !list_.isEmpty(); }

void DocumentListWindow::reopenList(long long locateId)
{
    try {
        list_.close();
        const long long who = currentEmployee();
        list_.paramByName("id") = who ? Value(who) : Value();
        list_.open();
        if (locateId) list_.locate("id", {Value(locateId)});
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

documents::Row DocumentListWindow::company() { return documents::Row::current(dm_.tMonitor); }

std::filesystem::path DocumentListWindow::dataFolder() const
{
    return std::filesystem::path(rr::program().installationFolder) / "data";
}

void DocumentListWindow::setEditing(bool on)
{
    editing_ = on;
    dbg_->setEnabled(!on);
    documents_->setEnabled(!on);
    bar_->setEnabled(!on);
    panel_->setVisible(on);
    panel_->setEnabled(on);
}

void DocumentListWindow::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    setEditing(false);
    opened();
    reopenList();
    dbg_->setFocus();
}

void DocumentListWindow::Adauga()
{
    if (editing_ || rr::data::RefusedToVisitor(dm_)) return;
    if (!currentEmployee()) return;
    editedId_ = 0;
    startNew();
    setEditing(true);
    firstField()->setFocus();
}

void DocumentListWindow::Modifica()
{
    if (editing_ || !hasDocument()) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    const documents::Row stored = documents::Row::current(list_);
    editedId_ = std::stoll(stored["id"]);
    startEdit(stored);
    setEditing(true);
    firstField()->setFocus();
}

void DocumentListWindow::Sterge()
{
    if (editing_ || !hasDocument()) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!")) return;
    try {
        remove(list_.field("id").asLargeInt());
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    reopenList();
}

void DocumentListWindow::Listeaza()
{
    if (editing_ || !hasDocument()) return;
    const documents::Row document = documents::Row::current(list_);
    const documents::Row employee = documents::Row::current(dm_.tPersonal);
    try {
        print(document, employee);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void DocumentListWindow::DeAcord()
{
    if (!editing_) return;
    long long id = 0;
    try {
        id = save(currentEmployee());
    } catch (const std::exception& e) {
        // The row stays pending in the panel.
        rr::dialogs().error(e.what());
        return;
    }
    setEditing(false);
    reopenList(id);
    documents_->setFocus();
}

void DocumentListWindow::Anuleaza()
{
    if (!editing_) return;
    setEditing(false);
    documents_->setFocus();
}

void DocumentListWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && editing_) {
        Anuleaza();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

bool DocumentListWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == dbg_) {
        if (enter) {
            documents_->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    } else if (watched == documents_) {
        if (key == Qt::Key_Escape) dbg_->setFocus();
        else if (enter) Modifica();
        else if (key == Qt::Key_Insert) Adauga();
        else if (key == Qt::Key_Delete) Sterge();
        else return BaseDialog::eventFilter(watched, event);
        return true;
    } else if (auto* b = qobject_cast<QPushButton*>(watched); b && b->parentWidget() == bar_) {
        if (key == Qt::Key_Escape) {
            dbg_->setFocus();
            return true;
        }
    } else if (editing_ && panel_->isAncestorOf(qobject_cast<QWidget*>(watched))) {
        if (key == Qt::Key_Escape) {
            Anuleaza();
            return true;
        }
        if (enter) {
            // An open drop-down takes its own Enter.
            if (auto* combo = qobject_cast<QComboBox*>(watched); combo && combo->view()->isVisible())
                return BaseDialog::eventFilter(watched, event);
            focusNextChild();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::personnel
