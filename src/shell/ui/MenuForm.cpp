#include "shell/ui/MenuForm.h"

#include "controls/TVeskoButton.h"
#include "data/Tdm.h"
#include "data/UsageLog.h"
#include "ground/Dialogs.h"
#include "shell/ui/Appearance.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>

namespace rr {

namespace {
constexpr int kTopStrip = 24, kBottomStrip = 26;
constexpr int kButtonWidth = 210, kButtonHeight = 50;
} // namespace

MenuForm::MenuForm(const QString& caption, int columns, QWidget* parent) : BaseDialog(parent), columns_(columns)
{
    setWindowTitle(caption);
    setWindowFlag(Qt::FramelessWindowHint, true);
    // Opened maximised; 1024 x 700 is the size it takes back when restored.
    resize(1024, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TVeskoButton* MenuForm::addButton(const QString& hotKey, const QString& caption, std::function<void()> action)
{
    auto* b = new TVeskoButton(this);
    b->setObjectName("VeskoButton" + hotKey);
    b->resize(kButtonWidth, kButtonHeight);
    b->setCaption(caption);
    b->setFirstCaption(hotKey);
    const size_t index = buttons_.size();
    buttons_.push_back(b);
    actions_.push_back({});
    connect(b, &TVeskoButton::clicked, this, [this, index] {
        if (index < actions_.size() && actions_[index]) {
            try {
                actions_[index]();
            } catch (const std::exception& e) {
                rr::dialogs().error(e.what());
            }
        }
        tellCaption();
    });
    setAction(b, std::move(action));
    layoutButtons();
    return b;
}

void MenuForm::setAction(TVeskoButton* button, std::function<void()> action)
{
    for (size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] == button) {
            const bool built = bool(action);
            actions_[i] = std::move(action);
            button->setEnabled(built);
            button->setToolTip(built ? QString() : QString(kNotBuilt));
        }
}

TVeskoButton* MenuForm::button(const QString& hotKey) const
{
    for (auto* b : buttons_)
        if (b->firstCaption() == hotKey) return b;
    return nullptr;
}

void MenuForm::setBackground(const QString& file, bool stretch)
{
    background_ = file;
    ownBackground_ = true;
    stretch_ = stretch;
    loadBackground();
}

void MenuForm::loadBackground()
{
    picture_ = QPixmap();
    if (ownBackground_) {
        if (!background_.isEmpty()) picture_ = LoadBackgroundPicture(background_);
    } else if (const rr::data::Tdm* dm = rr::data::currentDm()) {
        stretch_ = dm->settings.Strech;
        picture_ = LoadBackgroundPicture(QString::fromStdString(dm->fisierFundal));
    }
    update();
}

void MenuForm::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    layoutButtons();
    activated();
    tellCaption();
}

void MenuForm::changeEvent(QEvent* event)
{
    BaseDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        activated();
        tellCaption();
    }
}

void MenuForm::tellCaption()
{
    if (dialogAppearance().captionSink) dialogAppearance().captionSink(windowTitle());
}

void MenuForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        tellCaption();
        done(QDialog::Rejected);
        return;
    }
    if (event->key() == Qt::Key_F11) {
        event->accept();
        if (onF11) onF11();
        tellCaption();
        return;
    }
    BaseDialog::keyPressEvent(event);
    tellCaption();
}

void MenuForm::mousePressEvent(QMouseEvent* event)
{
    BaseDialog::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && onF11) onF11();
}

void MenuForm::resizeEvent(QResizeEvent* event)
{
    BaseDialog::resizeEvent(event);
    // The picture is read again on every resize (it may have been replaced meanwhile).
    loadBackground();
    layoutButtons();
}

void MenuForm::layoutButtons()
{
    if (buttons_.empty()) return;
    const int rows = int((buttons_.size() + columns_ - 1) / columns_);
    const int usableH = height() - kTopStrip - kBottomStrip;
    const int gapX = std::max(8, (width() - columns_ * kButtonWidth) / (columns_ + 1));
    const int gapY = std::max(8, (usableH - rows * kButtonHeight) / (rows + 1));
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int r = int(i) / columns_, c = int(i) % columns_;
        buttons_[i]->move(gapX + c * (kButtonWidth + gapX), kTopStrip + gapY + r * (kButtonHeight + gapY));
    }
}

void MenuForm::paintEvent(QPaintEvent* event)
{
    BaseDialog::paintEvent(event);
    QPainter p(this);
    const QRect area(0, kTopStrip, width(), height() - kTopStrip - kBottomStrip);
    PaintBackground(p, area, picture_, stretch_, palette().color(QPalette::Window));
    // The two strips.
    const QColor strip(40, 40, 70);
    p.fillRect(QRect(0, 0, width(), kTopStrip), strip);
    p.fillRect(QRect(0, height() - kBottomStrip, width(), kBottomStrip), strip);
}

} // namespace rr
