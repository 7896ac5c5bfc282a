#include "payroll/ChoiceGroup.h"

#include <QButtonGroup>
#include <QDialog>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace rr::payroll {

ChoiceGroup::ChoiceGroup(QDialog& dialog, QGroupBox& box)
    : QObject(&dialog), dialog_(dialog), box_(box), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    for (QRadioButton* b : box.findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly)) adopt(b);
}

void ChoiceGroup::adopt(QRadioButton* button)
{
    group_->addButton(button, int(group_->buttons().size()));
    button->installEventFilter(this);
}

void ChoiceGroup::setItems(const QStringList& captions)
{
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    if (!box_.layout()) new QVBoxLayout(&box_);
    for (const QString& caption : captions) {
        auto* b = new QRadioButton(caption, &box_);
        b->setObjectName(QStringLiteral("rg1_%1").arg(group_->buttons().size()));
        box_.layout()->addWidget(b);
        adopt(b);
    }
    setItemIndex(0);
}

int ChoiceGroup::count() const { return int(group_->buttons().size()); }

QRadioButton* ChoiceGroup::item(int index) const { return qobject_cast<QRadioButton*>(group_->button(index)); }

int ChoiceGroup::itemIndex() const { return group_->checkedId(); }

void ChoiceGroup::setItemIndex(int index)
{
    if (QRadioButton* b = item(index)) {
        b->setChecked(true);
        b->setFocus();
    }
}

bool ChoiceGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (auto* b = qobject_cast<QRadioButton*>(watched); b && b->isEnabled()) b->setChecked(true);
            dialog_.done(QDialog::Accepted);
            return true;
        }
        if (k == Qt::Key_Escape) {
            dialog_.done(QDialog::Rejected);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace rr::payroll
