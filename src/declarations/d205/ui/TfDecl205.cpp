#include "declarations/d205/ui/TfDecl205.h"

#include "declarations/d205/YearlyReturn.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Dialogs.h"
#include "ground/JsonText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>
#include <system_error>

namespace rr::declarations::d205 {

namespace fs = std::filesystem;

namespace {

QLineEdit* upperEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const QString u = t.toUpper();
        if (u == t) return;
        const int at = e->cursorPosition();
        e->setText(u);
        e->setCursorPosition(at);
    });
    return e;
}

} // namespace

TfDecl205::TfDecl205(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra)
{
    setObjectName("fDecl205");
    setWindowTitle("Declaratia 205");
    auto* grid = new QGridLayout;
    Edit1 = upperEdit(this, "Edit1");
    Edit2 = upperEdit(this, "Edit2");
    Edit3 = upperEdit(this, "Edit3");
    grid->addWidget(new QLabel("Nume persoana responsabila delcaratie", this), 0, 0);
    grid->addWidget(Edit1, 0, 1);
    grid->addWidget(new QLabel("Prenume persoana responsabila declaratie", this), 1, 0);
    grid->addWidget(Edit2, 1, 1);
    grid->addWidget(new QLabel("Functie persoana responsabila declaratie", this), 2, 0);
    grid->addWidget(Edit3, 2, 1);
    cb = new QCheckBox("declaratie rectificativa", this);
    cb->setObjectName("cb");
    grid->addWidget(cb, 3, 1);
    auto* note1 = new QLabel("* Modificarile inregistrate aici sunt temporare, nu vor fi inregistrate in baza de date.", this);
    auto* note2 = new QLabel("Pentru a efectua inregistrari permanente acestea trebuie facute la 7.2 (Parametrii aplicatie)", this);
    note1->setObjectName("Label4");
    note2->setObjectName("Label5");
    b1 = new QPushButton("Salveaza", this);
    b1->setObjectName("b1");
    b2 = new QPushButton("Inchide", this);
    b2->setObjectName("b2");
    b1->setAutoDefault(false);
    b2->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(b1);
    buttons->addWidget(b2);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addWidget(note1);
    all->addWidget(note2);
    all->addLayout(buttons);
    setTabOrder(Edit1, Edit2);
    setTabOrder(Edit2, Edit3);
    setTabOrder(Edit3, b1);
    setTabOrder(b1, b2);
    connect(b1, &QPushButton::clicked, this, [this] { b1Click(); });
    connect(b2, &QPushButton::clicked, this, [this] { b2Click(); });
}

void TfDecl205::showEvent(QShowEvent* event)
{
    FormShow();
    BaseDialog::showEvent(event);
    b1->setFocus();
    QTimer::singleShot(0, this, [this] { b1->setFocus(); });
}

void TfDecl205::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == b1) {
        focusNextChild();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfDecl205::FormShow()
{
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    const std::string& setting = dm_.responsabilDeclaratie;
    if (setting.size() < 4) {
        BaseDialog::Guard([this] {
            auto& q = extra_.qTextStat;
            q.close();
            q.paramByName("d") = rr::data::Value(1);
            q.open();
            if (!q.isEmpty()) {
                Edit1->setText(QString::fromStdString(q.field("nume").asString()));
                Edit2->setText(QString::fromStdString(q.field("prenume").asString()));
                Edit3->setText(QString::fromStdString(q.field("functia").asString()));
            }
            q.close();
        });
    } else {
        Edit1->setText(QString::fromStdString(rr::JsonGetValue(setting, "nume_declar")));
        Edit2->setText(QString::fromStdString(rr::JsonGetValue(setting, "prenume_declar")));
        Edit3->setText(QString::fromStdString(rr::JsonGetValue(setting, "functie_declar")));
    }
}

void TfDecl205::b1Click()
{
    // the folder dialog starts where the last run ended, else at the default folder
    std::string start = folder_.empty() ? DefaultOutputFolder(dm_.installationFolder) : folder_;
    std::error_code ec;
    if (folder_.empty() && !fs::is_directory(start, ec)) {
        fs::create_directories(start, ec);
        if (ec) rr::dialogs().warning("Directorul " + start + " nu a putut fi creat: " + ec.message() + ".");
    }
    if (!askFolder) return;
    const std::optional<std::string> chosen = askFolder(start);
    if (!chosen || chosen->empty()) return;
    std::string f = *chosen;
    while (f.size() > 1 && (f.back() == '/' || f.back() == '\\')) f.pop_back();
    folder_ = f;
    done(QDialog::Accepted);
}

void TfDecl205::b2Click() { done(QDialog::Rejected); }

} // namespace rr::declarations::d205
