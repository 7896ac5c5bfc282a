#include "reference/TfCereSalariat.h"

#include "ui_TfCereSalariat.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/Report.h"
#include "preview/ui/PreviewForms.h"
#include "preview/ui/ReportPrinter.h"
#include "reference/TfCereSectii.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace rr::reference {

TfCereSalariat::TfCereSalariat(rr::data::Tdm& dm, rr::data::Textra_dm* extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfCereSalariat>())
{
    ui_->setupUi(this);
    setObjectName("fCereSalariat");
    ui_->jclb->installEventFilter(this);
    for (QPushButton* b : {ui_->listeaza, ui_->listeaza1}) {
        b->installEventFilter(this);
        b->setAutoDefault(false);
    }
    connect(ui_->listeaza1, &QPushButton::clicked, this, [this] { listeaza1Click(); });
    connect(ui_->listeaza, &QPushButton::clicked, this, [this] { listeazaClick(); });
}

TfCereSalariat::~TfCereSalariat() = default;

void TfCereSalariat::listeaza1Click() { printSectionB(false); }

void TfCereSalariat::listeazaClick() { printSectionB(true); }

void TfCereSalariat::printSectionB(bool toPrinter)
{
    if (!DeclarationMode || !extra_ || !sectionBPages) return;
    rr::data::Dataset& insured = extra_->tAsiguratb;
    rr::data::Dataset& leave = extra_->tAsiguratd;
    struct Unfiltered {
        rr::data::Dataset& d;
        ~Unfiltered()
        {
            try {
                if (d.active()) d.setFiltered(false);
                d.setFilterFunction({});
            } catch (...) {
            }
        }
    } unfiltered{leave};
    BaseDialog::Guard([&] {
        if (!insured.active()) insured.open();
        if (!leave.active()) leave.open();
        auto show = [&](rr::preview::Report& page) {
            if (toPrinter) {
                // laid out again for this person (the printer reuses pages already laid out)
                page.prepare();
                if (print)
                    print(page);
                else
                    rr::preview::PrintReport(page, this);
            } else {
                if (preview)
                    preview(page);
                else
                    rr::preview::PreviewReport(page);
            }
        };
        const int items = ui_->jclb->count();
        if (items == 0) return;
        int i = 0;
        for (insured.first(); !insured.eof(); insured.next(), ++i) {
            QListWidgetItem* item = ui_->jclb->item(std::min(i, items - 1));
            if (item->checkState() != Qt::Checked) continue;
            sectionBPages(insured, leave, show);
        }
        insured.first();
    });
}

void TfCereSalariat::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->jclb->clear();
    listedIds_.clear();
    chosen_.clear();
    auto add = [this](const std::string& text, long long id) {
        auto* item = new QListWidgetItem(QString::fromStdString(text), ui_->jclb);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
        listedIds_.push_back(id);
    };
    try {
        if (DeclarationMode) {
            if (extra_) {
                auto& insured = extra_->tAsiguratb;
                if (!insured.active()) insured.open();
                for (insured.first(); !insured.eof(); insured.next())
                    add(insured.field("numeasig").asString() + " " + insured.field("prenasig").asString(), 0);
                insured.first();
            }
        } else {
            auto& people = dm_.tPersonal;
            if (!people.active()) people.open();
            for (people.first(); !people.eof(); people.next())
                add(people.field("nume").asString() + " " + people.field("prenume").asString(),
                    people.field("id").asLargeInt());
            people.first();
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->listeaza->setVisible(DeclarationMode);
    ui_->listeaza1->setVisible(DeclarationMode);
    ui_->jclb->setFocus(Qt::OtherFocusReason);
    if (ui_->jclb->count() > 0) ui_->jclb->setCurrentRow(0);
}

bool TfCereSalariat::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched != ui_->jclb) {
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        return BaseDialog::eventFilter(watched, event);
    }
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QListWidgetItem* item = ui_->jclb->currentItem()) item->setCheckState(Qt::Checked);
        if (DeclarationMode)
            listeaza1Click();
        else
            done(QDialog::Accepted);
        return true;
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_Asterisk:
        if (!keypad) break;
        CheckAll(*ui_->jclb, true);
        return true;
    case Qt::Key_Minus:
        if (!keypad) break;
        CheckAll(*ui_->jclb, false);
        return true;
    default: break;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfCereSalariat::done(int result)
{
    chosen_.clear();
    if (result == QDialog::Accepted && !DeclarationMode)
        for (int i = 0; i < ui_->jclb->count() && i < int(listedIds_.size()); ++i)
            if (ui_->jclb->item(i)->checkState() == Qt::Checked) chosen_.push_back(listedIds_[i]);
    BaseDialog::done(result);
}

} // namespace rr::reference
