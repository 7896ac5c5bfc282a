#include "reference/TfFormatii.h"

#include "ui_TfFormatii.h"

#include "data/Tdm.h"
#include "reference/TfSelPersoane2.h"

#include <QKeyEvent>

namespace rr::reference {

TfFormatii::TfFormatii(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfFormatii>())
{
    ui_->setupUi(this);
    setObjectName("fFormatii");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    connect(ui_->jb1, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(ui_->jb2, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(ui_->JvXPButton11, &QPushButton::clicked, this, [this] { chooseForeman(); });
}

TfFormatii::~TfFormatii() = default;

void TfFormatii::fill(const std::vector<std::pair<long long, std::string>>& compartments, long long idcompartiment,
                      const QString& name, const QString& cod, int tip, std::optional<long long> idsef, const QString& sefName)
{
    ui_->DBLookupComboBox1->clear();
    for (const auto& [id, den] : compartments) {
        ui_->DBLookupComboBox1->addItem(QString::fromStdString(den), QVariant::fromValue<qlonglong>(id));
        if (id == idcompartiment) ui_->DBLookupComboBox1->setCurrentIndex(ui_->DBLookupComboBox1->count() - 1);
    }
    ui_->DBEdit1->setText(name);
    ui_->DBEdit2->setText(cod);
    (tip == 1 ? ui_->rbIndirecti : ui_->rbDirecti)->setChecked(true);
    idsef_ = idsef;
    ui_->Edit1->setText(sefName);
}

QString TfFormatii::name() const { return ui_->DBEdit1->text(); }
QString TfFormatii::cod() const { return ui_->DBEdit2->text(); }
long long TfFormatii::idcompartiment() const
{
    return ui_->DBLookupComboBox1->currentIndex() < 0 ? 0 : ui_->DBLookupComboBox1->currentData().toLongLong();
}
int TfFormatii::tip() const { return ui_->rbIndirecti->isChecked() ? 1 : 0; }

void TfFormatii::chooseForeman()
{
    if (!picker_ || !dm_.qPersonal.active()) return;
    if (picker_->exec() != QDialog::Accepted || dm_.qPersonal.isEmpty()) return;
    idsef_ = dm_.qPersonal.field("id").asLargeInt();
    ui_->Edit1->setText(QString::fromStdString(dm_.qPersonal.field("nume").asString() + " " +
                                               dm_.qPersonal.field("prenume").asString()));
}

void TfFormatii::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* owner = parentWidget()) move(owner->geometry().center() - rect().center());
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
}

void TfFormatii::keyPressEvent(QKeyEvent* event)
{
    // Enter moves to the next control (the base dialog's rule), Esc acts as "Renunta"
    BaseDialog::keyPressEvent(event);
}

} // namespace rr::reference
