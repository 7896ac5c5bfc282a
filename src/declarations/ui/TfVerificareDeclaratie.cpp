#include "declarations/ui/TfVerificareDeclaratie.h"

#include "ui_TfVerificareDeclaratie.h"

#include "declarations/DeclarationCheckReport.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "preview/ui/PreviewForms.h"
#include "ground/Dialogs.h"
#include "ground/ui/FormRegistry.h"
#include "shell/ui/Program.h"
#include "shell/ui/ShowForm.h"

#include <QHeaderView>
#include <memory>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace rr::declarations {

TfVerificareDeclaratie* fVerificareDeclaratie = nullptr;

namespace {
enum Column { Name, Code, Reason, Treatment, Columns };
} // namespace

TfVerificareDeclaratie::TfVerificareDeclaratie(QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfVerificareDeclaratie>())
{
    ui_->setupUi(this);
    setObjectName("fVerificareDeclaratie");
    QTableWidget* t = ui_->lista;
    t->setColumnCount(Columns);
    t->setHorizontalHeaderLabels({"Nume si prenume", "Cod", "Observatie", "Tratare"});
    t->horizontalHeader()->setSectionResizeMode(Reason, QHeaderView::Stretch);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->setColumnWidth(Name, 220);
    t->setColumnWidth(Code, 120);
    t->setColumnWidth(Treatment, 100);
    connect(ui_->jbTipareste, &QPushButton::clicked, this, [this] { jbTiparesteClick(); });
    connect(ui_->jbInchide, &QPushButton::clicked, this, [this] { accept(); });
    // the table changes the treatment's text as a row is ticked
    connect(t, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item->column() != Name || !(item->flags() & Qt::ItemIsUserCheckable)) return;
        if (QTableWidgetItem* treatment = ui_->lista->item(item->row(), Treatment))
            treatment->setText(item->checkState() == Qt::Checked ? "Se depune" : "Nu se depune");
    });
}

TfVerificareDeclaratie::~TfVerificareDeclaratie() = default;

QTableWidget* TfVerificareDeclaratie::lista() const { return ui_->lista; }
QLabel* TfVerificareDeclaratie::Label1() const { return ui_->Label1; }
QPushButton* TfVerificareDeclaratie::jbTipareste() const { return ui_->jbTipareste; }
QPushButton* TfVerificareDeclaratie::jbInchide() const { return ui_->jbInchide; }

void TfVerificareDeclaratie::fill(const CheckList& list)
{
    shown_ = list;
    setWindowTitle(QString::fromStdString(std::string(kCheckCaption) + " - " + list.declaration));
    QString hint;
    if (list.refused())
        hint = "Persoanele marcate REFUZAT nu pot fi declarate: nu se scrie nimic pana la corectarea codurilor.";
    else
        hint = "Verificati lista; la inchidere sunteti intrebat daca declaratia se scrie. Persoanele fara venituri "
               "in an se depun numai daca le bifati.";
    ui_->Label1->setText(hint);
    QTableWidget* t = ui_->lista;
    const QSignalBlocker block(t);
    t->clearContents();
    t->setRowCount(int(list.findings.size()));
    for (int i = 0; i < int(list.findings.size()); ++i) {
        const CheckFinding& f = list.findings[std::size_t(i)];
        auto* name = new QTableWidgetItem(QString::fromStdString(f.name));
        if (f.kind == CheckFinding::Kind::Offered) {
            name->setFlags(name->flags() | Qt::ItemIsUserCheckable);
            name->setCheckState(f.filed ? Qt::Checked : Qt::Unchecked);
        }
        t->setItem(i, Name, name);
        t->setItem(i, Code, new QTableWidgetItem(QString::fromStdString(f.code)));
        t->setItem(i, Reason, new QTableWidgetItem(QString::fromStdString(f.reason)));
        t->setItem(i, Treatment, new QTableWidgetItem(QString::fromStdString(TqrVerificareDeclaratie::Treatment(f))));
    }
    if (t->rowCount() > 0) t->setCurrentCell(0, Name);
    t->setFocus();
}

void TfVerificareDeclaratie::readTicks(CheckList& list) const
{
    const QTableWidget* t = ui_->lista;
    for (int i = 0; i < int(list.findings.size()) && i < t->rowCount(); ++i) {
        CheckFinding& f = list.findings[std::size_t(i)];
        if (f.kind != CheckFinding::Kind::Offered) continue;
        if (const QTableWidgetItem* name = t->item(i, Name)) f.filed = name->checkState() == Qt::Checked;
    }
}

void TfVerificareDeclaratie::jbTiparesteClick()
{
    CheckList now = shown_;
    readTicks(now);
    Guard([&] {
        TqrVerificareDeclaratie report(now);
        report.label("numefirma").text = now.company;
        if (preview) preview(report);
    });
}

bool WindowCheckReviewer::review(CheckList& list)
{
    window_.fill(list);
    ShowFormModal(window_);
    window_.readTicks(list);
    if (list.refused()) {
        rr::dialogs().warning(kRefusedText, kCheckCaption);
        return false;
    }
    return rr::dialogs().askYesNo(kContinueQuestion, kCheckCaption);
}

void RegisterDeclarationCheckForm()
{
    // before the declarations' windows, whose saves it reviews
    RegisterForm(4630, "TfVerificareDeclaratie", [](QWidget* main) {
        auto* window = new TfVerificareDeclaratie(main);
        window->preview = [](rr::preview::Report& report) { rr::preview::PreviewReport(report); };
        fVerificareDeclaratie = window;
        // The window's reviewer lives as long as the window; one installed before (a test's)
        // stays in force.
        auto reviewer = std::make_shared<WindowCheckReviewer>(*window);
        if (!installedCheckReviewer()) setCheckReviewer(reviewer.get());
        QObject::connect(window, &QObject::destroyed, [window, reviewer] {
            if (installedCheckReviewer() == reviewer.get()) setCheckReviewer(nullptr);
            if (fVerificareDeclaratie == window) fVerificareDeclaratie = nullptr;
        });
    });
}

} // namespace rr::declarations
