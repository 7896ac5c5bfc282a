#include "personnel/TfActe_aditionale.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "personnel/DocumentFlow.h"

#include <QFormLayout>
#include <QLineEdit>

namespace rr::personnel {

namespace d = documents;

TfActe_aditionale::TfActe_aditionale(rr::data::Tdm& dm, QWidget* parent)
    : DocumentListWindow(dm, dm.qActe_aditionale, dm.sqActe_aditionale, "fActe_aditionale", "Acte aditionale", parent)
{
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    documents()->setDataSource(&dm.sqActe_aditionale, {{"data", "Data", 100}});
    auto* form = new QFormLayout;
    data_ = new DateBox(panel());
    data_->setObjectName("numar");
    form->addRow("Incheiat la data de ", data_);
    conformcu_ = new QLineEdit(panel());
    conformcu_->setObjectName("conformcu");
    form->addRow("Conform cu (cazuri speciale)", conformcu_);
    dela_ = new DateBox(panel());
    dela_->setObjectName("dela");
    form->addRow("Incepand cu data de", dela_);
    salariuvechi_ = new QLineEdit(panel());
    salariuvechi_->setObjectName("salariuvechi");
    form->addRow("Salariul vechi", salariuvechi_);
    salariunou_ = new QLineEdit(panel());
    salariunou_->setObjectName("salariunou");
    form->addRow("Salariul nou", salariunou_);
    altemodificari_ = new QLineEdit(panel());
    altemodificari_->setObjectName("altemodificari");
    form->addRow("Alte modificari", altemodificari_);
    panelLayout()->addLayout(form);
    for (QWidget* w : {static_cast<QWidget*>(data_), static_cast<QWidget*>(conformcu_), static_cast<QWidget*>(dela_),
                       static_cast<QWidget*>(salariuvechi_), static_cast<QWidget*>(salariunou_),
                       static_cast<QWidget*>(altemodificari_)})
        watchField(w);
    setMinimumSize(900, 520);
}

void TfActe_aditionale::fill(const d::Row& r)
{
    data_->setIso(r["data"]);
    conformcu_->setText(QString::fromStdString(r["conformcu"]));
    dela_->setIso(r["dela"]);
    salariuvechi_->setText(QString::fromStdString(d::AmountText(r["salariuvechi"])));
    salariunou_->setText(QString::fromStdString(d::AmountText(r["salariunou"])));
    altemodificari_->setText(QString::fromStdString(r["altemodificari"]));
}

void TfActe_aditionale::startNew()
{
    editedId_.clear();
    fill(d::Row());
}

void TfActe_aditionale::startEdit(const d::Row& stored)
{
    editedId_ = stored["id"];
    fill(stored);
}

long long TfActe_aditionale::save(long long idpers)
{
    d::Row r;
    r.set("id", editedId_);
    r.set("idpers", std::to_string(idpers));
    r.set("data", data_->iso());
    r.set("dela", dela_->iso());
    r.set("salariuvechi", salariuvechi_->text().toStdString());
    r.set("salariunou", salariunou_->text().toStdString());
    r.set("conformcu", conformcu_->text().toStdString());
    r.set("altemodificari", altemodificari_->text().toStdString());
    return d::SaveAddendum(dm().db, dm().prefixSchema, r);
}

void TfActe_aditionale::remove(long long id) { d::DeleteAddendum(dm().db, dm().prefixSchema, id); }

void TfActe_aditionale::print(const d::Row& addendum, const d::Row& employee)
{
    const d::Row firm = company();
    const std::string address = d::EmployeeAddressLine(dm().db, dm().prefixSchema, employee);
    const auto params = d::MonthParameters(dm().db, dm().prefixSchema, dm().lunaCurenta, dm().anulCurent);
    const std::string percent = params ? (*params)["procentcomisionitm"] : std::string();
    const std::string text = d::FillTemplate(dataFolder(), d::AddendumFill(addendum, employee, firm, address, percent));
    PrintDocument(text, kWorkingFile, firm, true);
}

} // namespace rr::personnel
