#include "payschemes/TfDateAn.h"

#include "ui_TfDateAn.h"

#include "controls/DbControls.h"
#include "data/Tdm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace rr::payschemes {

TfDateAn::TfDateAn(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfDateAn>())
{
    ui_->setupUi(this);
    setObjectName("fDateAn");
    l = {ui_->l1, ui_->l2, ui_->l3, ui_->l4, ui_->l5, ui_->l6, ui_->l7, ui_->l8, ui_->l9, ui_->l10, ui_->l11, ui_->l12};
    v = {ui_->v1, ui_->v2, ui_->v3, ui_->v4, ui_->v5, ui_->v6, ui_->v7, ui_->v8, ui_->v9, ui_->v10, ui_->v11, ui_->v12};
    i = {ui_->i1, ui_->i2, ui_->i3, ui_->i4, ui_->i5, ui_->i6, ui_->i7, ui_->i8, ui_->i9, ui_->i10, ui_->i11, ui_->i12};
    for (int m = 0; m < 12; ++m)
        for (QLineEdit* e : {v[size_t(m)], i[size_t(m)]}) e->installEventFilter(this);
    dividD = ui_->e_divid_d;
    dividP = ui_->e_divid_p;
    dividD->SetDataSource(&dm.sdda);
    dividD->SetDataField("divid_d");
    dividP->SetDataSource(&dm.sdda);
    dividP->SetDataField("divid_p");
    JvXPButton1 = ui_->JvXPButton1;
    connect(JvXPButton1, &QPushButton::clicked, this, [this] {
        // Every month must hold a whole number (empty is 0) before the prompt closes.
        for (int m = 0; m < 12; ++m)
            for (QLineEdit* e : {v[size_t(m)], i[size_t(m)]})
                if (e->isVisible()) try {
                        rr::StrToIntOrZero(e->text().trimmed().toStdString());
                    } catch (...) {
                        rr::dialogs().error("Introduceti o valoare numerica!");
                        e->setFocus();
                        return;
                    }
        accept();
    });
}

TfDateAn::~TfDateAn() = default;

void TfDateAn::showMonths(int n)
{
    for (int m = 0; m < 12; ++m)
        for (QWidget* w : {static_cast<QWidget*>(l[size_t(m)]), static_cast<QWidget*>(v[size_t(m)]),
                           static_cast<QWidget*>(i[size_t(m)])})
            w->setVisible(m < n);
}

void TfDateAn::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    dividD->setFocus();
}

bool TfDateAn::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    if (e && event->type() == QEvent::FocusIn) e->setStyleSheet("background-color: #c0dcc0;");
    if (e && event->type() == QEvent::FocusOut) {
        e->setStyleSheet({});
        try {
            rr::StrToIntOrZero(e->text().trimmed().toStdString());
        } catch (...) {
            rr::dialogs().error("Introduceti o valoare numerica!");
            QMetaObject::invokeMethod(e, [e] { e->setFocus(); }, Qt::QueuedConnection);
        }
    }
    return BaseDialog::eventFilter(watched, event);
}

} // namespace rr::payschemes
