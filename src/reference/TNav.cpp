#include "reference/TNav.h"

#include "data/ClosedMonth.h"
#include "data/DbError.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "ground/Dialogs.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

namespace rr::reference {

using rr::data::Dataset;
using rr::data::DatasetState;

namespace {
const char* const kCaptions[6] = {"Adauga", "Sterge", "Modifica", "De acord", "Renunta", "Inapoi [ESC]"};
const char* const kWords[6] = {"Append", "Del", "Edit", "Post", "Cancel", "Esc"};
} // namespace

class TNav::Observer : public rr::data::DatasetObserver {
public:
    explicit Observer(TNav& nav) : nav_(nav) {}
    void datasetChanged(Dataset&) override { nav_.UpdateButtons(); }
    void stateChanged(Dataset&) override { nav_.UpdateButtons(); }

private:
    TNav& nav_;
};

TNav::TNav(rr::data::Tdm& dm, QDialog* owner, int height, Dataset& dataset, std::string logName, QWidget* container)
    : QWidget(container ? container : owner), DataSet(&dataset), dm_(dm), owner_(owner), logName_(std::move(logName))
{
    setFixedHeight(height);
    setObjectName("nav");
    for (int i = 0; i < 6; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(kCaptions[i]), this);
        b->setObjectName(QStringLiteral("navButton%1").arg(i));
        b->setFlat(true);
        b->setFocusPolicy(Qt::StrongFocus);
        QFont f = b->font();
        f.setPointSize(8);
        b->setFont(f);
        Buttons[i] = b;
        if (i == Inapoi)
            connect(b, &QPushButton::clicked, this, [this] { CloseOwner(); });
        else
            connect(b, &QPushButton::clicked, this, [this, i] { ButtonClick(i); });
    }
    QWidget* host = container ? container : owner;
    if (auto* box = qobject_cast<QBoxLayout*>(host->layout()))
        box->insertWidget(0, this);
    else if (host->layout())
        host->layout()->addWidget(this);
    WriteAllowed = [this] { return !(dm_.guest && !dm_.administrare); };
    observer_ = std::make_unique<Observer>(*this);
    DataSet->addObserver(observer_.get());
    LayoutButtons();
    UpdateButtons();
}

TNav::~TNav()
{
    if (DataSet) DataSet->removeObserver(observer_.get());
}

void TNav::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    LayoutButtons();
}

void TNav::LayoutButtons()
{
    const int w = width(), h = height();
    const int bw = w / 5, bh = h / 2;
    for (int i = 0; i < 5; ++i) Buttons[i]->setGeometry(i * bw, 0, i == 4 ? bw + w % 5 : bw, bh);
    Buttons[5]->setGeometry(0, bh, w, bh);
}

void TNav::UpdateButtons()
{
    const DatasetState s = DataSet ? DataSet->state() : DatasetState::Inactive;
    const bool browse = s == DatasetState::Browse;
    const bool editing = s == DatasetState::Edit || s == DatasetState::Insert;
    const bool rows = browse && DataSet->recordCount() != 0;
    Buttons[Adauga]->setEnabled(browse);
    Buttons[Sterge]->setEnabled(rows);
    Buttons[Modifica]->setEnabled(rows);
    Buttons[DeAcord]->setEnabled(editing);
    Buttons[Renunta]->setEnabled(editing);
    Buttons[Inapoi]->setEnabled(browse);
    if (OnStateChange) OnStateChange();
}

void TNav::log(const std::string& key, const char* word) { rr::data::LogUsage(dm_, logName_, key + word); }

void TNav::ButtonClick(int k)
{
    if (k < 0 || k > 5 || !DataSet) return;
    QAbstractButton* b = Buttons[k];
    // The key names the row current at the press (for an insert being confirmed, the new row).
    std::string key;
    if (DataSet->active() && DataSet->fieldCount() > 0) {
        auto first = DataSet->field(0);
        key = first.name() + "=" + (DataSet->isEmpty() && !DataSet->isEditing() ? std::string() : first.asString()) + "|";
    }
    LastButton = k;
    if (k <= Modifica && WriteAllowed && !WriteAllowed()) {
        rr::dialogs().warning(kNoRightsMessage);
        UpdateButtons();
        return;
    }
    try {
        if (k <= Modifica && OnBeforeAction) OnBeforeAction(b);
        switch (k) {
        case Adauga:
            DataSet->append();
            Inserting = true;
            Editing = false;
            log(key, kWords[k]);
            break;
        case Sterge:
            // A delete that fails keeps the row and still ends as a delete does (browsing).
            try {
                if (OnDeleteRefused)
                    if (const auto why = OnDeleteRefused(*this)) {
                        rr::dialogs().error(*why);
                        break;
                    }
                if (rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", "ATENTIE!") &&
                    rr::dialogs().askYesNo("SIGUR ?", "ATENTIE!")) {
                    if (!OnConfirmDelete || OnConfirmDelete(*this)) {
                        log(key, kWords[k]);
                        DataSet->remove();
                    }
                }
            } catch (const rr::data::Abort&) {
            } catch (const std::exception& e) {
                rr::data::ReportSaveError(dm_, e);
            }
            break;
        case Modifica:
            DataSet->edit();
            Editing = true;
            Inserting = false;
            log(key, kWords[k]);
            break;
        case DeAcord:
            try {
                if (OnBeforePost) OnBeforePost(*this);
                if (DataSet->isEditing()) {
                    log(key, kWords[k]);
                    DataSet->post();
                }
                if (OnAfterPost) OnAfterPost(*this);
            } catch (const rr::data::RowChangedError&) {
                // Told already; the row was read again and the dataset browses.
            } catch (const rr::data::Abort&) {
                if (DataSet->isEditing()) {
                    if (OnBeforeAction) OnBeforeAction(b);
                    return;
                }
            } catch (const std::exception& e) {
                if (rr::data::IsClosedMonth(e)) {
                    // The row's month is closed: it cannot be written there, so it is given up
                    // (before the working month may be read again) and the user is told.
                    if (DataSet->isEditing()) DataSet->cancel();
                    Inserting = Editing = false;
                    rr::data::TellClosedMonth(dm_, e);
                    UpdateButtons();
                    return;
                }
                if (DataSet->isEditing()) {
                    // The row stays pending with what was typed.
                    if (OnBeforeAction) OnBeforeAction(b);
                    rr::dialogs().error(e.what());
                    return;
                }
                rr::dialogs().error(e.what());
            }
            Inserting = Editing = false;
            break;
        case Renunta:
            if (DataSet->isEditing() && OnConfirmCancel && !OnConfirmCancel(*this)) {
                UpdateButtons();
                return;
            }
            DataSet->cancel();
            Inserting = Editing = false;
            log(key, kWords[k]);
            break;
        case Inapoi:
            CloseOwner();
            Inserting = Editing = false;
            log(key, kWords[k]);
            break;
        }
        if (k == Adauga || k == Modifica) {
            if (OnAfterEditStart) OnAfterEditStart(b);
        }
        if (k == Sterge || k == DeAcord || k == Renunta) {
            if (OnAfterAction) OnAfterAction(b);
        }
    } catch (const rr::data::Abort&) {
        // A rule stopped the action quietly.
    } catch (const std::exception& e) {
        rr::data::ReportSaveError(dm_, e);
    }
    UpdateButtons();
}

void TNav::PressButton(int index)
{
    if (index < 0 || index > 5 || !Buttons[index]->isEnabled()) return;
    ButtonClick(index);
}

void TNav::ClickCancel() { ButtonClick(Renunta); }
void TNav::ClickPost() { ButtonClick(DeAcord); }

void TNav::CloseOwner()
{
    if (OnClose) {
        OnClose(*this);
        return;
    }
    LastButton = Inapoi;
    if (owner_) owner_->reject();
}

} // namespace rr::reference
