#include "reference/TfCataCor.h"

#include "ui_TfCataCor.h"

#include "data/Tdm.h"
#include "reference/CorReload.h"
#include "ground/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>

namespace rr::reference {

TfCataCor::TfCataCor(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCataCor>())
{
    setObjectName("fCataCor");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    scriptPath = QDir(QString::fromStdString(dm.installationFolder)).filePath("data/cor.sql");
    ui_->dbg->setDataSource(&dm.sCor, {{"id", "id", 60}, {"cod", "cod", 80}, {"denumire", "denumire", 460},
                                       {"parentid", "parentid", 70}});
    static_assert(kCodeColumn == 1 && kNameColumn == 2, "the columns of the grid above");
    ui_->ProgressBar1->setValue(0);
    connect(ui_->j1, &QPushButton::clicked, this, &TfCataCor::j1Click);
    connect(ui_->j2, &QPushButton::clicked, this, &TfCataCor::j2Click);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &TfCataCor::JvXPButton2Click);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfCataCor::JvXPButton1Click);
    connect(ui_->dbg, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            j1Click();
            return;
        }
        // The search opens on the column of the current cell: digits look for a code, letters
        // for a name, whatever column the clerk was in.
        const QString typed = e->text();
        if (typed.size() != 1 || ui_->dbg->searchBoxVisible() || !ui_->dbg->model()) return;
        const QChar c = typed.at(0);
        const int column = c.isDigit() ? kCodeColumn : c.isLetter() ? kNameColumn : -1;
        const QModelIndex at = ui_->dbg->currentIndex();
        if (column < 0 || (at.isValid() && at.column() == column)) return;
        ui_->dbg->setCurrentIndex(ui_->dbg->model()->index(at.isValid() ? at.row() : 0, column));
    });
}

TfCataCor::~TfCataCor() = default;

void TfCataCor::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    try {
        if (!dm_.tCor.active()) dm_.tCor.open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->dbg->setFocus(Qt::OtherFocusReason);
}

bool TfCataCor::refused()
{
    if (!(dm_.guest && !dm_.administrare)) return false;
    rr::dialogs().warning("Nu aveti drepturi pentru a accesa aceasta prelucrare !");
    return true;
}

bool TfCataCor::currentCode(std::string& cod, std::string& denumire)
{
    if (!dm_.tCor.active() || dm_.tCor.isEmpty()) return false;
    cod = dm_.tCor.field("cod").asString();
    denumire = dm_.tCor.field("denumire").asString();
    return true;
}

void TfCataCor::j1Click()
{
    std::string cod, denumire;
    if (refused() || !currentCode(cod, denumire)) return;
    try {
        dm_.tPersonal.field("cor") = cod;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    done(QDialog::Accepted);
}

void TfCataCor::j2Click()
{
    std::string cod, denumire;
    if (refused() || !currentCode(cod, denumire)) return;
    // The job keeps the occupation's whole name: the columns hold any length.
    const std::string& job = denumire;
    try {
        auto& p = dm_.tPersonal;
        p.field("cor") = cod;
        p.field("functia") = job;
        auto& f = dm_.tFunctii;
        if (!f.active()) f.open();
        rr::data::LocateOptions o;
        o.caseInsensitive = true;
        if (!f.locate("denumire", {job}, o)) {
            f.append();
            f.field("denumire") = job;
            f.post();
            const long long id = f.field("id").asLargeInt();
            f.refresh();
            f.locate("id", {id});
            p.field("id_functie") = id;
        } else {
            // The job of that name is the employee's job, as its title says.
            p.field("id_functie") = f.field("id").value();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        return;
    }
    done(QDialog::Accepted);
}

void TfCataCor::JvXPButton2Click()
{
    if (refused()) return;
    if (!rr::dialogs().askYesNo("Doriti sa incarcati nomenclatorul COR?", "ATENTIE!")) return;
    const auto lines = ReadScriptLines(scriptPath.toStdString());
    if (!lines) {
        rr::dialogs().information("Nu gasesc fisierul!");
        return;
    }
    ui_->ProgressBar1->setRange(0, int(lines->size()));
    CorReloadResult r;
    try {
        r = ReloadCor(dm_.db, *lines, [this](int done) {
            ui_->ProgressBar1->setValue(done);
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const std::exception& e) {
        r.ok = false;
        r.message = e.what();
    }
    ui_->ProgressBar1->setValue(0);
    if (!r.ok) {
        std::string text = "Nomenclatorul COR nu a fost modificat: ";
        if (r.failedLine > 0)
            text += "linia " + std::to_string(r.failedLine) + " din fisierul " + scriptPath.toStdString() +
                    " nu a putut fi executata.\n" + r.message;
        else
            text += r.message;
        rr::dialogs().error(text);
    }
    try {
        dm_.tCor.close();
        dm_.tCor.open();
        if (dm_.tPersonal.active() && !dm_.tPersonal.isEmpty()) {
            const std::string cor = dm_.tPersonal.field("cor").asString();
            rr::data::LocateOptions o;
            o.caseInsensitive = true;
            if (!cor.empty()) dm_.tCor.locate("cod", {cor}, o);
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfCataCor::JvXPButton1Click() { done(QDialog::Rejected); }

} // namespace rr::reference
