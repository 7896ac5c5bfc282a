#include "attendance/TfCerePersoane.h"

#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ui_TfCerePersoane.h"

#include <QKeyEvent>
#include <QRadioButton>

namespace rr::attendance {

namespace {
QRadioButton* codeButton(Ui::TfCerePersoane& ui, int i)
{
    QRadioButton* all[] = {ui.rb0, ui.rb1, ui.rb2, ui.rb3, ui.rb4};
    return all[i];
}
} // namespace

TfCerePersoane::TfCerePersoane(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfCerePersoane>())
{
    ui_->setupUi(this);
    setObjectName("fCerePersoane");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    ui_->jclb->installEventFilter(this);
    // The keys of the list also work while a code has the focus.
    for (int i = 0; i < 5; ++i) codeButton(*ui_, i)->installEventFilter(this);
    ui_->data1->installEventFilter(this);
    ui_->data2->installEventFilter(this);
    connect(ui_->jb1, &QPushButton::clicked, this, [this] { jb1Click(); });
    connect(ui_->jb2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCerePersoane::~TfCerePersoane() = default;

void TfCerePersoane::showEvent(QShowEvent* event)
{
    FormShow();
    rr::BaseDialog::showEvent(event);
}

void TfCerePersoane::FormShow()
{
    const QDate first(dm_.anulCurent, dm_.lunaCurenta, 1);
    ui_->data1->setDate(first);
    ui_->data2->setDate(first);
    ui_->jclb->clear();
    ui_->rb0->setChecked(true);
    auto& rows = dm_.extra_dm->tPrezenta;
    if (rows.active())
        for (rows.first(); !rows.eof(); rows.next()) {
            auto* item = new QListWidgetItem(QString::fromStdString(rows.field("nume").asString() + " " +
                                                                    rows.field("prenume").asString()),
                                             ui_->jclb);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    if (ui_->jclb->count() > 0) ui_->jclb->setCurrentRow(0);
    ui_->jclb->setFocus();
}

void TfCerePersoane::jb1Click()
{
    auto& rows = dm_.extra_dm->tPrezenta;
    done(rows.active() && !rows.isEmpty() ? QDialog::Accepted : QDialog::Rejected);
}

IntervalFill TfCerePersoane::choice() const
{
    IntervalFill out;
    const auto& codes = IntervalFillCodes();
    for (int i = 0; i < 5; ++i)
        if (codeButton(*ui_, i)->isChecked() && size_t(i) < codes.size()) out.code = codes[size_t(i)];
    const QDate a = ui_->data1->date(), b = ui_->data2->date();
    out.first = {a.year(), a.month(), a.day()};
    out.last = {b.year(), b.month(), b.day()};
    for (int i = 0; i < ui_->jclb->count(); ++i) out.ticked.push_back(ui_->jclb->item(i)->checkState() == Qt::Checked);
    return out;
}

std::optional<IntervalFill> TfCerePersoane::Choose()
{
    if (exec() != QDialog::Accepted) return std::nullopt;
    return choice();
}

bool TfCerePersoane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) return rr::BaseDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (watched == ui_->data1 || watched == ui_->data2) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
        return rr::BaseDialog::eventFilter(watched, event);
    }
    auto tickAll = [this](Qt::CheckState state) {
        for (int i = 0; i < ui_->jclb->count(); ++i) ui_->jclb->item(i)->setCheckState(state);
    };
    const bool keypad = k->modifiers() & Qt::KeypadModifier;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        if (auto* item = ui_->jclb->currentItem()) item->setCheckState(Qt::Checked);
        return true;
    }
    if (k->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return true;
    }
    if (keypad && k->key() == Qt::Key_Asterisk) {
        tickAll(Qt::Checked);
        return true;
    }
    if (keypad && k->key() == Qt::Key_Minus) {
        tickAll(Qt::Unchecked);
        return true;
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

} // namespace rr::attendance
