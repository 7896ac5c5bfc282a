#include "attendance/TfJustificare.h"

#include "ui_TfJustificare.h"

#include "data/Tdm.h"

#include <QPushButton>
#include <QTimer>

namespace rr::attendance {

namespace {

struct Binding {
    const char* edit;
    const char* column;
};
constexpr Binding kBindings[] = {
    {"DBEdit6", "lucr"},   {"DBEdit1", "suplim1"}, {"DBEdit2", "suplim2"}, {"DBEdit3", "nem"},
    {"DBEdit4", "noapte"}, {"DBEdit5", "ivr"},     {"DBEdit7", "stp"},     {"DBEdit8", "intarzieri"},
    {"DBEdit9", "i1"},     {"DBEdit15", "mi1"},    {"DBEdit10", "s1"},     {"DBEdit18", "ms1"},
    {"DBEdit11", "i2"},    {"DBEdit16", "mi2"},    {"DBEdit12", "s2"},     {"DBEdit19", "ms2"},
    {"DBEdit13", "i3"},    {"DBEdit17", "mi3"},    {"DBEdit14", "s3"},     {"DBEdit20", "ms3"}};

QString text(rr::data::Dataset& ds, const char* column)
{
    if (!ds.active() || ds.isEmpty() || !ds.hasField(column)) return {};
    return QString::fromStdString(ds.field(column).asString());
}

} // namespace

TfJustificare::TfJustificare(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfJustificare>())
{
    setObjectName("fJustificare");
    ui_->setupUi(this);
    for (const Binding& b : kBindings) {
        auto* e = findChild<rr::controls::DbEdit*>(b.edit);
        e->SetDataSource(&dm_.sJustificari);
        e->SetDataField(b.column);
    }
    connect(ui_->jx1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->jx2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

TfJustificare::~TfJustificare() = default;

void TfJustificare::showEvent(QShowEvent* event)
{
    ui_->Ziua->setText("Ziua: " + QString::number(zi));
    setWindowTitle(titlu);
    ui_->Marca->setText("Marca: " + text(dm_.tPersonal, "marca"));
    ui_->Sectia->setText("Sectia: " + text(dm_.tSectii, "denumire"));
    ui_->Functia->setText("Functia: " + text(dm_.tPersonal, "functia"));
    BaseDialog::showEvent(event);
    ui_->DBEdit6->setFocus();
    QTimer::singleShot(0, this, [this] { ui_->DBEdit6->setFocus(); });
}

} // namespace rr::attendance
