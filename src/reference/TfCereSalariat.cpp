#include "reference/TfCereSalariat.h"

#include "ui_TfCereSalariat.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "reference/TfCereSectii.h"
#include "shell/Dialogs.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace rr::reference {

TfCereSalariat::TfCereSalariat(rr::data::Tdm& dm, rr::data::Textra_dm* extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfCereSalariat>())
{
    ui_->setupUi(this);
    setObjectName("fCereSalariat");
    ui_->jclb->installEventFilter(this);
    for (QPushButton* b : {ui_->listeaza, ui_->listeaza1}) {
        b->installEventFilter(this);
        // The printed pages of the declaration's section B come with the declaration annexes.
        b->setEnabled(false);
    }
}

TfCereSalariat::~TfCereSalariat() = default;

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
        if (!DeclarationMode) done(QDialog::Accepted);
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
