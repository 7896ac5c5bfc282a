#include "payschemes/TfCoasigurati_sociali.h"

#include "ui_TfCoasigurati_sociali.h"

#include "controls/DbControls.h"
#include "ground/Define.h"
#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QKeyEvent>
#include <QPushButton>

namespace rr::payschemes {

TfCoasigurati_sociali::TfCoasigurati_sociali(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), ui_(std::make_unique<Ui::TfCoasigurati_sociali>())
{
    ui_->setupUi(this);
    setObjectName("fCoasigurati_sociali");
    DBEdit1 = ui_->DBEdit1;
    DBEdit2 = ui_->DBEdit2;
    DBEdit3 = ui_->DBEdit3;
    DBEdit4 = ui_->DBEdit4;
    JvDBComboBox1 = ui_->JvDBComboBox1;
    bDeAcord = ui_->bDeAcord;
    bAnuleaza = ui_->bAnuleaza;
    auto* src = &dm.sCoasigurari_sociali;
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {DBEdit1, "nume"}, {DBEdit2, "prenume"}, {DBEdit3, "cnp"}, {DBEdit4, "adresa"}};
    for (const auto& [e, f] : edits) {
        e->SetDataSource(src);
        e->SetDataField(f);
    }
    JvDBComboBox1->SetItems({{"Sot/Sotie", "1"}, {"Copii", "2"}, {"Alti intretinuti", "0"}});
    JvDBComboBox1->SetDataSource(src);
    JvDBComboBox1->SetDataField("tip");
    connect(bDeAcord, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(bAnuleaza, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfCoasigurati_sociali::~TfCoasigurati_sociali() = default;

void TfCoasigurati_sociali::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TfCoasigurati_sociali::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && focusWidget() == DBEdit3) {
        event->accept();
        // A wrong code only warns: the text stays as typed and can be confirmed.
        if (!rr::CheckFiscalCode(DBEdit3->text().toStdString())) rr::dialogs().information("CNP eronat !!!");
        focusNextChild();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::payschemes
