#include "exchange/TfIntrebareCorvela.h"

#include "exchange/CorvelaChecks.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"
#include "ui_TfIntrebareCorvela.h"

#include <QKeyEvent>

namespace rr::exchange {

TfIntrebareCorvela::TfIntrebareCorvela(rr::data::Tdm& dm, QWidget* parent)
    : rr::BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfIntrebareCorvela>())
{
    ui_->setupUi(this);
    setObjectName("fIntrebareCorvela");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QPushButton* buttons[] = {ui_->JvXPButton1, ui_->JvXPButton2, ui_->JvXPButton3, ui_->JvXPButton4};
    for (int i = 0; i < 4; ++i) {
        buttons[i]->setMinimumHeight(36);
        buttons[i]->setAutoDefault(false);
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { Check(i + 1); });
        if (i < 3) buttons[i]->installEventFilter(this);
    }
    setFixedSize(sizeHint().expandedTo(QSize(300, 200)));
}

TfIntrebareCorvela::~TfIntrebareCorvela() = default;

void TfIntrebareCorvela::Check(int check)
{
    BaseDialog::Guard([&] { RunCorvelaCheck(dm_, check); });
}

bool TfIntrebareCorvela::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        event->accept();
        reject();
        return true;
    }
    return rr::BaseDialog::eventFilter(watched, event);
}

void TfIntrebareCorvela::keyPressEvent(QKeyEvent* event)
{
    // Esc closes only from the first three buttons (their filter); elsewhere it does nothing.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    rr::BaseDialog::keyPressEvent(event);
}

} // namespace rr::exchange
