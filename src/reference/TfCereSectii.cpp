#include "reference/TfCereSectii.h"

#include "ui_TfCereSectii.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "shell/ui/Program.h"

#include <QKeyEvent>
#include <QListWidget>

namespace rr::reference {

using rr::data::Value;

void CheckAll(QListWidget& list, bool on)
{
    for (int i = 0; i < list.count(); ++i) list.item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

TfCereSectii::TfCereSectii(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCereSectii>())
{
    ui_->setupUi(this);
    setObjectName("fCereSectii");
    ui_->jclb->installEventFilter(this);
}

TfCereSectii::~TfCereSectii() = default;

bool TfCereSectii::listed(rr::data::Dataset& sections) const
{
    return AllSections || sections.field("tip").asInteger() != 0;
}

bool TfCereSectii::mayWrite() const { return !(dm_.guest && !dm_.administrare); }

void TfCereSectii::cover(bool on)
{
    auto& prg = rr::program();
    if (on && !covered_ && prg.coverForm) {
        prg.coverForm(this);
        covered_ = true;
    } else if (!on && covered_) {
        if (prg.uncoverForm) prg.uncoverForm(this);
        covered_ = false;
    }
}

void TfCereSectii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    ui_->jclb->clear();
    listedIds_.clear();
    chosen_.clear();
    auto& sections = dm_.tSectii;
    try {
        if (mayWrite()) dm_.db.exec("update " + dm_.prefixSchema + "sectii set selectat = 'f'");
        if (sections.active())
            sections.refresh();
        else
            sections.open();
        sections.first();
        if (sections.recordCount() > 10) cover(true);
        for (; !sections.eof(); sections.next()) {
            if (!listed(sections)) continue;
            auto* item = new QListWidgetItem(QString::fromStdString(sections.field("denumire").asString()), ui_->jclb);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
            listedIds_.push_back(sections.field("id").asLargeInt());
        }
        sections.first();
    } catch (const std::exception& e) {
        cover(false);
        rr::dialogs().error(e.what());
    }
    ui_->jclb->setFocus(Qt::OtherFocusReason);
    if (ui_->jclb->count() > 0) ui_->jclb->setCurrentRow(0);
    cover(false);
}

bool TfCereSectii::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != ui_->jclb || event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (QListWidgetItem* item = ui_->jclb->currentItem()) {
            item->setCheckState(Qt::Checked);
            done(dm_.tSectii.active() && !dm_.tSectii.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
        }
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

void TfCereSectii::done(int result)
{
    // The ticks are stored whatever the answer; the callers look at them only after OK.
    auto& sections = dm_.tSectii;
    std::vector<long long> ticked;
    const int items = ui_->jclb->count();
    try {
        if (sections.active() && !sections.isEditing()) {
            sections.first();
            if (sections.recordCount() > 10) cover(true);
            int i = 0;
            for (; !sections.eof(); sections.next()) {
                if (!listed(sections)) continue;
                const int at = std::min(i, items - 1);   // held at the last item
                ++i;
                if (at >= 0 && ui_->jclb->item(at)->checkState() == Qt::Checked)
                    ticked.push_back(sections.field("id").asLargeInt());
            }
            std::string ids = "{";
            for (size_t n = 0; n < ticked.size(); ++n) ids += (n ? "," : "") + std::to_string(ticked[n]);
            ids += "}";
            if (mayWrite()) {
                rr::data::Transaction tx(dm_.db);
                dm_.db.exec("update " + dm_.prefixSchema + "sectii set selectat = false where selectat is distinct from false");
                dm_.db.execParams("update " + dm_.prefixSchema + "sectii set selectat = true where id = any($1::integer[])",
                                  {Value(ids)});
                tx.commit();
            }
            sections.refresh();
            sections.first();
        }
    } catch (const std::exception& e) {
        cover(false);
        rr::dialogs().error(e.what());
        // The ticks were not stored: a confirmation does not go on as if they were, the
        // chooser stays for another try or a cancel.
        if (result == QDialog::Accepted) return;
    }
    cover(false);
    chosen_ = result == QDialog::Accepted ? ticked : std::vector<long long>{};
    BaseDialog::done(result);
}

} // namespace rr::reference
