#include "personnel/TfModificari20172018.h"

#include "controls/DbControls.h"
#include "controls/VeskoGrid.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "personnel/DocumentFlow.h"
#include "personnel/PersonnelDocuments.h"
#include "personnel/SalaryConversion.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Dialogs.h"
#include "shell/ui/ShowForm.h"

#include <QApplication>
#include <QBoxLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace rr::personnel {

using namespace rr::preview;
using rr::data::Value;
namespace cv = conversion;

// ---------------------------------------------------------------- the list

TqrModificari2018::TqrModificari2018(rr::data::Tdm& dm, rr::data::Dataset& list) : Report("qrModificari2018", &list), dm_(dm)
{
    page().setPaper(PaperSize::A4, Orientation::Landscape).setMargins(10, 10, 10, 10);
    const double w = page().usableWidth();
    const FontSpec font{"Arial", 7.5};
    Band& t = title(24);
    t.frame = Frame::all();
    t.label("QRLabel1", {2, 1, w - 4, 7}, "Lista salarii echivalente 2017-2018").withFont(font).size(12).bold();
    t.label("numefirma", {2, 9, 150, 5}, {}).withFont(font).size(9);
    t.label("sectia", {w - 122, 9, 120, 5}, {}).withFont(font).size(9).right();
    const double x2017 = 8 + 50 + 25, w2017 = 6 * 17, w2018 = 5 * 17;
    t.label("g2017", {x2017, 16, w2017, 4}, "2017").withFont(font).bold().center().framed();
    t.label("g2018", {x2017 + w2017, 16, w2018, 4}, "2018").withFont(font).bold().center().framed();
    auto amount = [](const char* title, const char* field) {
        return Column{title, field, 17, Align::Right, Format::number(0)};
    };
    const Columns cols({
        {"Crt.", "crt", 8, Align::Right, Format::integer(), [](Context& c) { return Value(c.row()); }},
        {"Nume si prenume", "nnume", 50},
        {"CNP", "cnp", 25},
        amount("Salariu brut", "sb2017"), amount("Somaj", "somaj"), amount("Pensie", "pensie"),
        amount("Sanatate", "sanatate"), amount("Impozit", "impozit"), amount("Net", "net2017"),
        amount("Salariu brut", "sb2018"), amount("Pensie", "pensie2018"), amount("Sanatate", "sanatate2018"),
        amount("Impozit", "impozit2018"), amount("Net", "net2018"),
    });
    cols.titles(columnHeader(6), 0, -1, font);
    cols.cells(detail(5), 0, -1, font);
    Band& s = summary(7);
    s.frame = Frame::all();
    s.label("total", {1, 1, 60, 5}, "Total").withFont(font).bold();
    for (const char* k : {"sb2017", "somaj", "pensie", "sanatate", "impozit", "net2017", "sb2018", "pensie2018",
                          "sanatate2018", "impozit2018", "net2018"}) {
        sum(std::string("t_") + k, k);
        s.aggregate(std::string("t_") + k, cols.rectOf(k, 1, 5), Format::number(0)).withFont(font).bold().right();
    }
    beforePrint = [this](Report&) {
        auto& c = dm_.tMonitor;
        label("numefirma").text = c.active() && !c.isEmpty() ? c.field("numefirma").asString() : std::string();
        label("sectia").text = sectionLabel;
    };
}

// ---------------------------------------------------------------- the 2017 dialog

TfDateSalariu2017::TfDateSalariu2017(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent)
{
    setObjectName("fDateSalariu2017");
    setWindowTitle("Date salariu 2017");
    auto* g = new QGridLayout(this);
    const char* labels[] = {"Salariul brut", "Contr. somaj", "Contr. pensie", "Contr. sanatate", "Deducere", "impozit", "Salariul net"};
    const char* fields[] = {"sb2017", "somaj", "pensie", "sanatate", "deducere", "impozit", "net2017"};
    for (int i = 0; i < 7; ++i) {
        g->addWidget(new QLabel(labels[i], this), i, 0);
        edits[i] = new rr::controls::DbEdit(this);
        edits[i]->setObjectName(fields[i]);
        if (dm.extra_dm) edits[i]->SetDataSource(&dm.extra_dm->sModificari2018);
        edits[i]->SetDataField(fields[i]);
        edits[i]->installEventFilter(this);
        g->addWidget(edits[i], i, 1);
    }
    deAcord = new QPushButton("&De acord", this);
    anuleaza = new QPushButton("A&nuleaza", this);
    deAcord->setAutoDefault(false);
    anuleaza->setAutoDefault(false);
    g->addWidget(deAcord, 7, 0);
    g->addWidget(anuleaza, 7, 1);
    connect(deAcord, &QPushButton::clicked, this, &QDialog::accept);
    connect(anuleaza, &QPushButton::clicked, this, &QDialog::reject);
}

void TfDateSalariu2017::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    edits[0]->setFocus(Qt::OtherFocusReason);
}

bool TfDateSalariu2017::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == edits[6])
                deAcord->click();
            else
                static_cast<QWidget*>(watched)->nextInFocusChain()->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            anuleaza->click();
            return true;
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------- the window

TfModificari20172018::TfModificari20172018(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), report_(std::make_unique<TqrModificari2018>(dm, dm.qManevra))
{
    setObjectName("fModificari20172018");
    setWindowTitle("Modificari salariu");
    QFont f = font();
    f.setBold(true);
    setFont(f);
    resize(1280, 640);
    preview = [](Report& r) { PreviewReport(r); };
    dataFolder = std::filesystem::path(dm_.installationFolder) / "data";
    auto* layout = new QVBoxLayout(this);
    dbg_modificari = new rr::controls::VeskoGrid(this);
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    dbg_modificari->setDataSource(&dm_.sqManevra, {{"nnume", "Nume", 180}, {"cnp", "CNP", 110}, {"functia", "Functie", 100},
                                                   {"sb2017", "Salariul brut 2017", 80, right}, {"somaj", "Somaj", 55, right},
                                                   {"pensie", "Pensie", 55, right}, {"sanatate", "Sanatate", 60, right},
                                                   {"deducere", "Deducere", 60, right}, {"impozit", "Impozit", 55, right},
                                                   {"net2017", "Salariul net 2017", 80, right},
                                                   {"sb2018", "Salariul brut 2018", 80, right}, {"pensie2018", "Pensie", 55, right},
                                                   {"sanatate2018", "Sanatate", 60, right},
                                                   {"deducere2018", "Deducere", 60, right},
                                                   {"impozit2018", "Impozit", 55, right},
                                                   {"net2018", "Salariul net 2018", 80, right}});
    dbg_modificari->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbg_modificari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    layout->addWidget(dbg_modificari, 1);
    progress = new QProgressBar(this);
    progress->setVisible(false);
    layout->addWidget(progress);
    auto* bar = new QHBoxLayout;
    const char* captions[] = {"Calculeaza salariul 2018", "Modifica date 2017", "Recalculeaza 2018 la aceasta persoana",
                              "Sterge", "Listeaza un raport", "Act aditional"};
    void (TfModificari20172018::*actions[])() = {&TfModificari20172018::Calculeaza, &TfModificari20172018::ModificaDate2017,
                                                 &TfModificari20172018::Recalculeaza, &TfModificari20172018::Sterge,
                                                 &TfModificari20172018::Listeaza, &TfModificari20172018::ActAditional};
    for (int i = 0; i < 6; ++i) {
        buttons[i] = new QPushButton(captions[i], this);
        buttons[i]->setAutoDefault(false);
        bar->addWidget(buttons[i]);
        connect(buttons[i], &QPushButton::clicked, this, actions[i]);
    }
    layout->addLayout(bar);
    connect(dbg_modificari, &rr::controls::VeskoGrid::OnKeyDown, this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            ModificaDate2017();
        } else if (e->key() == Qt::Key_Escape) {
            e->accept();
            reject();
        }
    });
    dateSalariu2017 = new TfDateSalariu2017(dm_, this);
}

TfModificari20172018::~TfModificari20172018() = default;

void TfModificari20172018::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    dbg_modificari->setFocus(Qt::OtherFocusReason);
}

void TfModificari20172018::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

bool TfModificari20172018::refusedVisitor()
{
    return rr::data::RefusedToVisitor(dm_);
}

std::optional<long long> TfModificari20172018::current()
{
    auto& q = dm_.qManevra;
    if (!q.active() || q.isEmpty()) return std::nullopt;
    return q.field("idpers").asLargeInt();
}

void TfModificari20172018::reopen(std::optional<long long> at)
{
    auto& q = dm_.qManevra;
    q.close();
    q.setSql(cv::ListSql(dm_.prefixSchema));
    q.paramByName("idsectie") = Value(idsectie_);
    q.open();
    if (at) q.locate("idpers", {Value(*at)});
    dbg_modificari->setFocus(Qt::OtherFocusReason);
}

void TfModificari20172018::OpenSection(long long idsectie, const std::string& denumire)
{
    idsectie_ = idsectie;
    report_->sectionLabel = "Sectia: " + denumire;
    BaseDialog::Guard([&] {
        const int missing = cv::MissingRows(dm_.db, dm_.prefixSchema, idsectie);
        if (missing > 0 && !rr::data::IsVisitor(dm_) &&
            rr::dialogs().askYesNo(std::to_string(missing) +
                                   " salariati ai sectiei nu au date 2017. Doriti sa le preluati din statul lunii decembrie 2017?"))
            cv::FillFromDecember2017(dm_.db, dm_.prefixSchema, idsectie);
        reopen();
    });
}

void TfModificari20172018::Calculeaza()
{
    if (refusedVisitor()) return;
    if (!rr::dialogs().askYesNo("Doriti sa calculati salariile echivalente pentru 2018?")) return;
    cv::RunOutcome out;
    const bool ok = BaseDialog::Guard([&] {
        const auto rows = cv::ConversionRows(dm_.db, dm_.prefixSchema, idsectie_);
        progress->setRange(0, std::max(1, int(rows.size())));
        progress->setValue(0);
        progress->setVisible(true);
        struct Hide {
            QProgressBar* p;
            ~Hide() { p->setVisible(false); }
        } hide{progress};
        out = cv::ComputeAndWrite(dm_.db, dm_.prefixSchema, rows, [this](int done, int) {
            progress->setValue(done);
            QApplication::processEvents();
        }, afterEachWrite);
    });
    BaseDialog::Guard([&] { reopen(); });
    if (ok && !out.notReached.empty()) {
        std::string names;
        for (const auto& n : out.notReached) names += "\n" + n;
        rr::dialogs().information("Nu s-a gasit salariul brut 2018 pentru:" + names);
    }
}

void TfModificari20172018::Recalculeaza()
{
    if (refusedVisitor()) return;
    if (!rr::dialogs().askYesNo("Doriti sa calculati salariul echivalent pentru 2018?")) return;
    const auto id = current();
    if (!id) return;
    cv::RunOutcome out;
    const bool ok = BaseDialog::Guard([&] {
        out = cv::ComputeAndWrite(dm_.db, dm_.prefixSchema, cv::ConversionRows(dm_.db, dm_.prefixSchema, idsectie_, *id));
    });
    BaseDialog::Guard([&] { reopen(id); });
    if (ok && !out.notReached.empty()) rr::dialogs().information("Nu s-a gasit salariul brut 2018 pentru:\n" + out.notReached[0]);
}

void TfModificari20172018::ModificaDate2017()
{
    const auto id = current();
    if (!id || !dm_.extra_dm) return;
    if (refusedVisitor()) return;
    auto& t = dm_.extra_dm->tModificari2018;
    BaseDialog::Guard([&] {
        if (!t.active()) t.open(); else t.refresh();
        if (!t.locate("idpers", {Value(*id)})) return;
        t.edit();
        if (ShowFormModal(*dateSalariu2017) == QDialog::Accepted) {
            t.post();
            reopen(id);
        } else {
            t.cancel();
        }
    });
    if (t.isEditing()) t.cancel();
    dbg_modificari->setFocus(Qt::OtherFocusReason);
}

void TfModificari20172018::Sterge()
{
    const auto id = current();
    if (!id) return;
    if (refusedVisitor()) return;
    if (!rr::dialogs().askYesNo("Doriti sa stergeti aceasta persoana?")) return;
    BaseDialog::Guard([&] {
        dm_.db.execParams("delete from " + dm_.prefixSchema + "modificari20172018 where idpers = $1", {Value(*id)});
        reopen();
    });
}

void TfModificari20172018::Listeaza()
{
    BaseDialog::Guard([&] {
        dm_.qManevra.first();
        preview(*report_);
    });
}

void TfModificari20172018::ActAditional()
{
    if (!current()) return;
    BaseDialog::Guard([&] {
        const documents::Row row = documents::Row::current(dm_.qManevra);
        const documents::Row company = documents::Row::current(dm_.tMonitor);
        const std::string address = documents::EmployeeAddressLine(dm_.db, dm_.prefixSchema, row);
        // A missing template stops here, before anything is shown.
        const std::string text = documents::FillTemplate(dataFolder, cv::AddendumFill(company, row, address));
        PrintDocument(text, kWorkingFile, company, false);
    });
}

} // namespace rr::personnel
