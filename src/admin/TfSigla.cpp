#include "admin/TfSigla.h"

#include "ui_TfSigla.h"

#include "data/Tdm.h"
#include "ground/Dialogs.h"

#include <QBuffer>
#include <QFile>
#include "shell/ui/FileDialogs.h"

#include <QFileDialog>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>

namespace rr::admin {

namespace {

// Texts of 10 characters or fewer mean no picture.
constexpr int kNoPictureLength = 10;

// Whether the bytes are a Windows bitmap of a sane size (checked before the picture is stored).
bool isSaneBitmap(const QByteArray& bytes)
{
    if (bytes.size() < 2 || !bytes.startsWith("BM")) return false;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "BMP");
    const QSize size = reader.size();
    if (!size.isValid() || size.width() < 1 || size.height() < 1 || size.width() > TfSigla::kMaxSide ||
        size.height() > TfSigla::kMaxSide)
        return false;
    const QImage image = reader.read();
    return !image.isNull();
}

} // namespace

TfSigla::TfSigla(rr::data::Tdm& dm, QWidget* parent) : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfSigla>())
{
    setObjectName("fSigla");
    setWindowFlag(Qt::FramelessWindowHint, true);
    ui_->setupUi(this);
    connect(ui_->JvXPButton1, &QPushButton::clicked, this, &TfSigla::JvXPButton1Click);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &TfSigla::JvXPButton2Click);
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, &TfSigla::JvXPButton3Click);
    connect(ui_->JvXPButton4, &QPushButton::clicked, this, &TfSigla::JvXPButton4Click);
    connect(ui_->JvXPButton5, &QPushButton::clicked, this, &QDialog::reject);
    chooseFile = [this](const QString& title) {
        QFileDialog dialog(this, title, ".", "Bitmap (*.bmp)");
        dialog.setDefaultSuffix("bmp");
        dialog.setFileMode(QFileDialog::ExistingFile);
        rr::PrepareFileDialog(dialog);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
        return dialog.selectedFiles().first();
    };
}

TfSigla::~TfSigla() = default;

void TfSigla::showEvent(QShowEvent* event)
{
    showPicture("sigla");
    showPicture("iso");
    BaseDialog::showEvent(event);
}

void TfSigla::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    BaseDialog::keyPressEvent(event);
}

void TfSigla::JvXPButton1Click() { load("sigla"); }
void TfSigla::JvXPButton2Click() { clear("sigla"); }
void TfSigla::JvXPButton3Click() { load("iso"); }
void TfSigla::JvXPButton4Click() { clear("iso"); }

void TfSigla::load(const char* field)
{
    const QString name = chooseFile ? chooseFile("Alegeti imaginea") : QString();
    if (name.isEmpty()) return;
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) return;
    if (file.size() > kMaxFileBytes) {
        rr::dialogs().warning(kBadPicture);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (!isSaneBitmap(bytes)) {
        rr::dialogs().warning(kBadPicture);
        return;
    }
    auto& t = dm_.tParametrii;
    if (!t.isEditing()) t.edit();
    t.field(field).setValue(rr::data::Value(bytes.toBase64().toStdString()));
    showPicture(field);
}

void TfSigla::clear(const char* field)
{
    auto& t = dm_.tParametrii;
    if (!t.isEditing()) t.edit();
    t.field(field).setValue(rr::data::Value(std::string()));
    showPicture(field);
}

void TfSigla::showPicture(const char* field)
{
    QLabel* area = std::string_view(field) == "sigla" ? ui_->sigla : ui_->iso;
    area->clear();
    auto& t = dm_.tParametrii;
    if (!t.active() || t.isEmpty() || !t.hasField(field)) return;
    const std::string text = t.field(field).asString();
    if (int(text.size()) <= kNoPictureLength) return;
    const QByteArray bytes = QByteArray::fromBase64(QByteArray::fromStdString(text));
    QPixmap picture;
    if (picture.loadFromData(bytes, "BMP")) area->setPixmap(picture);
}

} // namespace rr::admin
