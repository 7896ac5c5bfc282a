#include "declarations/insurance/ui/TfCumulFirme.h"

#include "ui_TfCumulFirme.h"

#include "declarations/insurance/Cumulation.h"
#include "declarations/insurance/HealthAnnexes.h"
#include "declarations/insurance/PensionAnnexes.h"
#include "declarations/insurance/UnemploymentAnnexes.h"

#include "declarations/DeclarationChecks.h"

#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

namespace rr::declarations::insurance {

TfCumulFirme::TfCumulFirme(rr::data::Tdm& dm, rr::data::Textra_dm& x, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfCumulFirme>()), dm_(dm), x_(x)
{
    ui_->setupUi(this);
    setObjectName("fCumulFirme");
    sanatate = ui_->sanatate;
    pensii = ui_->pensii;
    somaj = ui_->somaj;
    j1 = ui_->j1;
    b_salvare = ui_->b_salvare;
    b_vir = ui_->b_vir;
    JvXPButton3 = ui_->JvXPButton3;
    pb = ui_->pb;
    QPushButton* const all[10] = {ui_->actiuniItems0,  ui_->actiuniItems1,  ui_->actiuniItems2, ui_->actiuniItems3,
                                  ui_->actiuniItems4,  ui_->actiuniItems5,  ui_->JvXPBar1Items0, ui_->JvXPBar1Items1,
                                  ui_->JvXPBar2Items0, ui_->JvXPBar2Items1};
    for (int i = 0; i < 10; ++i) items[i] = all[i];
    // the health bar's "Salvare declaratii" has no command of its own (the large button saves)
    items[5]->setEnabled(false);

    const std::pair<QToolButton*, QWidget*> bars[] = {
        {sanatate, ui_->sanatateItems}, {pensii, ui_->pensiiItems}, {somaj, ui_->somajItems}};
    for (const auto& [bar, list] : bars)
        connect(bar, &QToolButton::toggled, this, [bar = bar, list = list](bool open) {
            list->setVisible(open);
            bar->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        });
    connect(j1, &QPushButton::clicked, this, [this] { j1Click(); });
    connect(b_salvare, &QPushButton::clicked, this, [this] { b_salvareClick(); });
    connect(b_vir, &QPushButton::clicked, this, [this] { b_virClick(); });
    connect(JvXPButton3, &QPushButton::clicked, this, [this] { reject(); });
    connect(items[0], &QPushButton::clicked, this, [this] { actiuniItems0Click(); });
    connect(items[1], &QPushButton::clicked, this, [this] { actiuniItems1Click(); });
    connect(items[2], &QPushButton::clicked, this, [this] { actiuniItems2Click(); });
    connect(items[3], &QPushButton::clicked, this, [this] { actiuniItems3Click(); });
    connect(items[4], &QPushButton::clicked, this, [this] { actiuniItems4Click(); });
    connect(items[6], &QPushButton::clicked, this, [this] { JvXPBar1Items0Click(); });
    connect(items[7], &QPushButton::clicked, this, [this] { JvXPBar1Items1Click(); });
    connect(items[8], &QPushButton::clicked, this, [this] { JvXPBar2Items0Click(); });
    connect(items[9], &QPushButton::clicked, this, [this] { JvXPBar2Items1Click(); });
}

TfCumulFirme::~TfCumulFirme() = default;

void TfCumulFirme::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    FormShow();
}

void TfCumulFirme::FormShow()
{
    enableAfterRun(false);
    b_vir->setEnabled(cumulated_ && showContributions != nullptr);
    pb->setVisible(false);
    j1->setFocus();
}

void TfCumulFirme::enableAfterRun(bool on)
{
    for (QToolButton* bar : {sanatate, pensii, somaj}) {
        if (!on) bar->setChecked(false);
        bar->setEnabled(on);
    }
    b_salvare->setEnabled(on && !rr::data::IsVisitor(dm_));
}

void TfCumulFirme::setBusy(bool busy)
{
    busy_ = busy;
    j1->setEnabled(!busy);
    JvXPButton3->setEnabled(!busy);
    if (busy) {
        for (QToolButton* bar : {sanatate, pensii, somaj}) bar->setEnabled(false);
        b_salvare->setEnabled(false);
        b_vir->setEnabled(false);
    }
}

void TfCumulFirme::j1Click()
{
    if (busy_) return;
    setBusy(true);
    auto fresh = std::make_unique<CumulationRun>();
    const bool done = Guard([this, &fresh] {
        *fresh = CumulateCompanies(dm_, x_, [this](const std::string&, int record, int count) {
            pb->setMaximum(count);
            pb->setValue(record);
            pb->setVisible(true);
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    pb->setVisible(false);
    setBusy(false);
    if (done) {
        run_ = std::move(fresh);
        cumulated_ = true;
    }
    enableAfterRun(done);
    b_vir->setEnabled(cumulated_ && showContributions != nullptr);
}

void TfCumulFirme::b_salvareClick()
{
    if (busy_ || !run_) return;
    if (rr::data::RefusedToVisitor(dm_)) return;
    // the open company's own persons and data, checked as for its own declarations (the other
    // companies' files come from their own checked saves)
    if (!rr::declarations::ReviewMonthChecks(dm_, "Declaratiile cumulate")) return;
    const std::optional<std::string> folder = askFolder ? askFolder() : std::nullopt;
    if (!folder) return;
    setBusy(true);
    Guard([this, &folder] {
        try {
            SaveCumulatedFiles(dm_, templateFolder, *folder);
        } catch (const std::exception&) {
            rr::dialogs().error("Eroare la salvarea declaratiei !!!", "Eroare");
        }
    });
    setBusy(false);
    enableAfterRun(true);
    b_vir->setEnabled(cumulated_ && showContributions != nullptr);
}

void TfCumulFirme::b_virClick()
{
    if (busy_ || !run_ || !showContributions) return;
    Guard([this] { showContributions(*run_); });
}

namespace {

// The health declaration of the cumulation as the health annexes print it: every person of
// every house (no house chosen), the houses merged, the certificates, and the employer row of
// sick-leave annex 1 (the last row).
HealthRun HealthOf(const CumulationRun& c)
{
    HealthRun h;
    h.luna = c.luna;
    h.anul = c.anul;
    h.cui = c.cui;
    h.figures.a3a = c.a3a.rows();
    h.figures.a3b = c.a3b.rows();
    h.figures.a3c = c.a3c;
    h.figures.cm2 = c.cm2.rows();
    if (!c.cm1.empty()) h.figures.cm1 = c.cm1.back();
    return h;
}

PensionRun PensionOf(const CumulationRun& c)
{
    PensionRun p;
    p.a11 = c.a11.rows();
    p.a12 = c.a12;
    p.cui = c.cui;
    return p;
}

UnemploymentRun UnemploymentOf(const CumulationRun& c)
{
    UnemploymentRun u;
    u.cap1 = c.cap1.rows();
    u.cap2 = c.cap2;
    u.cui = c.cui;
    return u;
}

std::string TextOf(const Row& r, const char* c)
{
    const auto it = r.find(c);
    return it == r.end() ? std::string() : DeclarationValueText(it->second);
}

long long WholeOf(const Row& r, const char* c)
{
    const auto it = r.find(c);
    return it == r.end() ? 0 : DeclarationWhole(it->second);
}

} // namespace

void TfCumulFirme::actiuniItems0Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        const HealthRun h = HealthOf(*run_);
        Tqa3a report(h, 0, ReadHealthPrintHead(dm_, h));
        preview(report);
    });
}

void TfCumulFirme::actiuniItems1Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        const HealthRun h = HealthOf(*run_);
        Tqa3b report(h, 0, ReadHealthPrintHead(dm_, h));
        preview(report);
    });
}

void TfCumulFirme::actiuniItems2Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        const HealthRun h = HealthOf(*run_);
        Tqa3c report(h, ReadHealthPrintHead(dm_, h));
        preview(report);
    });
}

void TfCumulFirme::actiuniItems3Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        const HealthRun h = HealthOf(*run_);
        // line K: what the members still had to recover for earlier months, summed
        Tqcma1 report(h, ReadHealthPrintHead(dm_, h), WholeOf(h.figures.cm1, "tot_anter"));
        preview(report);
    });
}

void TfCumulFirme::actiuniItems4Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        const HealthRun h = HealthOf(*run_);
        // printed for the seat's house (the head names it)
        Tqcma2 report(h, ReadHealthPrintHead(dm_, h));
        preview(report);
    });
}

void TfCumulFirme::JvXPBar1Items0Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        TqrAnexa11 report(PensionOf(*run_), false);
        preview(report);
    });
}

void TfCumulFirme::JvXPBar1Items1Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        TqrAnexa12 report(PensionOf(*run_), false, ReadSignatory(dm_));
        preview(report);
    });
}

void TfCumulFirme::JvXPBar2Items0Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        TqCap1 report(UnemploymentOf(*run_));
        preview(report);
    });
}

void TfCumulFirme::JvXPBar2Items1Click()
{
    if (busy_ || !run_ || !preview) return;
    Guard([this] {
        TqCap2 report(UnemploymentOf(*run_), TextOf(run_->cap2, "iban"), TextOf(run_->cap2, "banca"));
        preview(report);
    });
}

} // namespace rr::declarations::insurance
