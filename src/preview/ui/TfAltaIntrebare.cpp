#include "preview/ui/TfAltaIntrebare.h"

#include "ui_TfAltaIntrebare.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QRadioButton>

namespace rr::preview {

namespace {
constexpr int kRow = 40;         // height of one option, of the note, of one input
constexpr int kButtons = 53;     // the button panel
constexpr int kWidth = 360;
} // namespace

TfAltaIntrebare::TfAltaIntrebare(QWidget* parent)
    : rr::BaseDialog(parent), ui(std::make_unique<Ui::TfAltaIntrebare>()), group_(new QButtonGroup(this))
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("fAltaIntrebare"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The colour of an active window's caption, unless the program's dialog colour says otherwise.
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(153, 180, 209));
    setPalette(p);
    setAutoFillBackground(true);

    PanelDef = ui->PanelDef;
    def = ui->def;
    rg1 = ui->rg1;
    PanelTXT = ui->PanelTXT;
    TXTLabel = ui->TXTLabel;
    TXT2Label = ui->TXT2Label;
    TXT3Label = ui->TXT3Label;
    TXT = ui->TXT;
    TXT2 = ui->TXT2;
    TXT3 = ui->TXT3;
    Panel1 = ui->Panel1;
    j1 = ui->j1;
    j2 = ui->j2;
    group_->setExclusive(true);
    for (QLineEdit* e : {TXT, TXT2, TXT3}) e->installEventFilter(this);
    connect(j1, &QPushButton::clicked, this, &TfAltaIntrebare::j1Click);
    connect(j2, &QPushButton::clicked, this, &TfAltaIntrebare::j2Click);
    resize(kWidth, height());
}

TfAltaIntrebare::~TfAltaIntrebare() = default;

void TfAltaIntrebare::clearItems()
{
    items_.clear();
    rebuildOptions();
}

void TfAltaIntrebare::addItem(const QString& option)
{
    items_.append(option);
    rebuildOptions();
}

void TfAltaIntrebare::setItems(const QStringList& options)
{
    items_ = options;
    rebuildOptions();
}

void TfAltaIntrebare::rebuildOptions()
{
    const int chosen = itemIndex();
    for (QRadioButton* b : buttons_) {
        group_->removeButton(b);
        delete b;
    }
    buttons_.clear();
    for (int i = 0; i < items_.size(); ++i) {
        auto* b = new QRadioButton(items_[i], rg1);
        b->setObjectName(QStringLiteral("rg1_%1").arg(i));
        b->setMinimumHeight(kRow);
        rg1->layout()->addWidget(b);
        group_->addButton(b, i);
        buttons_.push_back(b);
    }
    setItemIndex(chosen >= 0 && chosen < int(buttons_.size()) ? chosen : 0);
}

int TfAltaIntrebare::itemIndex() const { return buttons_.empty() ? -1 : group_->checkedId(); }

void TfAltaIntrebare::setItemIndex(int index)
{
    if (index >= 0 && index < int(buttons_.size())) buttons_[size_t(index)]->setChecked(true);
}

void TfAltaIntrebare::showEvent(QShowEvent* event)
{
    FormShow();
    rr::BaseDialog::showEvent(event);
}

void TfAltaIntrebare::FormShow()
{
    closing_ = false;
    valoareTXT.clear();
    valoareTXT2.clear();
    valoareTXT3.clear();
    setItemIndex(0);
    for (QRadioButton* b : buttons_) b->installEventFilter(this);
    if (!buttons_.empty()) buttons_.front()->setFocus();

    const int options = kRow * int(buttons_.size());
    rg1->setFixedHeight(options);
    const int note = def->isHidden() ? 0 : kRow;
    PanelDef->setFixedHeight(note);
    if (buttons_.empty() && !TXT->isHidden()) TXT->setFocus();
    int inputs = 0;
    for (QLineEdit* e : {TXT, TXT2, TXT3})
        if (!e->isHidden()) inputs += kRow;
    PanelTXT->setFixedHeight(inputs);
    Panel1->setFixedHeight(kButtons);

    outerHeight_ = note + options + inputs + kButtons + kRow;
    // The outer height counts the window's frame, which the window system draws around us.
    const int frame = frameGeometry().height() - geometry().height();
    setFixedSize(kWidth, std::max(outerHeight_ - std::max(frame, 0), note + options + inputs + kButtons));
}

bool TfAltaIntrebare::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            j1Click();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            j2Click();
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonPress) {
        // A click removes the prompt or the proposed value before the user types.
        if (auto* e = qobject_cast<QLineEdit*>(watched); e && (e == TXT || e == TXT2 || e == TXT3))
            e->setText(QStringLiteral(" "));
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

void TfAltaIntrebare::j1Click() { done(kOk); }
void TfAltaIntrebare::j2Click() { done(kCancel); }
void TfAltaIntrebare::reject() { done(kCancel); }

void TfAltaIntrebare::done(int result)
{
    if (!closing_) {
        closing_ = true;
        FormClose();
    }
    rr::BaseDialog::done(result);
}

void TfAltaIntrebare::FormClose()
{
    valoareTXT = TXT->text();
    TXT->hide();
    valoareTXT2 = TXT2->text();
    TXT2->hide();
    valoareTXT3 = TXT3->text();
    TXT3->hide();
    setWindowTitle(QStringLiteral("Intrebare"));
    def->clear();
    def->hide();
    for (QLabel* l : {TXTLabel, TXT2Label, TXT3Label}) {
        l->clear();
        l->hide();
    }
}

} // namespace rr::preview
