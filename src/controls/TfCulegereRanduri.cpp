#include "controls/TfCulegereRanduri.h"

#include "ground/Dialogs.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QSaveFile>
#include <QScrollArea>
#include <QShowEvent>
#include <QVBoxLayout>

namespace rr::controls {

namespace {

// The layout is read with everything it holds (declaration, comments, the blanks between the
// elements) and written back raw, so that a save changes little more than the positions the
// user typed.
constexpr unsigned kParseOptions = pugi::parse_full | pugi::parse_ws_pcdata;
constexpr unsigned kSaveOptions = pugi::format_raw | pugi::format_no_declaration;

struct StringWriter : pugi::xml_writer {
    std::string text;
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
};

void makeWhite(QWidget* w)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

} // namespace

// ---------------------------------------------------------------- xmlEdit

xmlEdit::xmlEdit(TfCulegereRanduri* form, pugi::xml_node element, std::string attribute, QWidget* parent)
    : QLineEdit(parent), form_(form), element_(element), attribute_(std::move(attribute))
{
    if (const pugi::xml_attribute a = element_.attribute(attribute_.c_str())) setText(QString::fromUtf8(a.value()));
}

void xmlEdit::store()
{
    if (!element_) return;
    pugi::xml_attribute a = element_.attribute(attribute_.c_str());
    if (!a) a = element_.append_attribute(attribute_.c_str());
    a.set_value(text().toUtf8().constData());
    setModified(false);
}

void xmlEdit::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (form_) form_->selectNext(true);
        break;
    case Qt::Key_Up:
        if (form_) form_->selectNext(false);
        break;
    case Qt::Key_Escape:
        if (form_) form_->askToLeave();
        break;
    default:
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
}

void xmlEdit::focusOutEvent(QFocusEvent* e)
{
    // The edit is left when the focus goes to another control; a message box or another window
    // taking the focus for a while does not leave it.
    if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason) store();
    QLineEdit::focusOutEvent(e);
}

// ---------------------------------------------------------------- TfCulegereRanduri

TfCulegereRanduri::TfCulegereRanduri(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("fCulegereRanduri");
    setWindowTitle("Culegere randuri");
    setWindowState(windowState() | Qt::WindowMaximized);
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    QFont formFont = font();
    formFont.setPixelSize(10);
    setFont(formFont);

    sb = new QScrollArea(this);
    sb->setObjectName("sb");
    sb->setFocusPolicy(Qt::NoFocus);
    sb->setFrameShape(QFrame::NoFrame);
    sb->setWidgetResizable(true);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(sb);

    content_ = new QWidget;
    content_->setObjectName("sbContent");
    content_->setAutoFillBackground(true);
    QPalette caption = content_->palette();
    caption.setColor(QPalette::Window, caption.color(QPalette::Active, QPalette::Highlight));
    content_->setPalette(caption);
    sb->setWidget(content_);

    QFont header = font();
    header.setPixelSize(16);
    header.setBold(true);
    for (auto [text, left] : {std::pair{"Pozitie x (mm)", 248}, std::pair{"Pozitie y (mm)", 368}}) {
        auto* l = new QLabel(text, content_);
        l->setFont(header);
        makeWhite(l);
        l->adjustSize();
        l->move(left, 8);
    }
    content_->setMinimumSize(480, kFirstRowTop);
}

TfCulegereRanduri::~TfCulegereRanduri() = default;

void TfCulegereRanduri::freeRows()
{
    for (QLabel* l : labels_) delete l;
    for (xmlEdit* e : edits_) delete e;
    labels_.clear();
    edits_.clear();
}

void TfCulegereRanduri::FormShow()
{
    // The controls of a previous showing go first: their elements belong to the document
    // read then.
    freeRows();
    doc_.reset();
    loaded_ = !path_.empty() && doc_.load_file(path_.c_str(), kParseOptions);
    if (!loaded_) {
        doc_.reset();
        content_->setMinimumSize(480, kFirstRowTop);
        dialogs().error("Nu exista fisierul " + path_);
        return;
    }

    int y = kFirstRowTop;
    for (pugi::xml_node item = doc_.document_element().first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        const pugi::xml_attribute name = item.attribute("nume");
        auto* label = new QLabel(name ? QString::fromUtf8(name.value()) : QString("text"), content_);
        label->setGeometry(10, y + 4, 230, 20);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        makeWhite(label);
        label->show();
        labels_.push_back(label);

        for (auto [attribute, left] : {std::pair{"pozitiex", 250}, std::pair{"pozitiey", 370}}) {
            auto* edit = new xmlEdit(this, item, attribute, content_);
            const int h = edit->sizeHint().height();
            edit->setGeometry(left, y + (kRowHeight - h) / 2, 100, h);
            edit->show();
            edits_.push_back(edit);
        }
        y += kRowStep;
    }
    // The scroll box scrolls once the rows pass the screen.
    content_->setMinimumSize(480, y);
    if (!edits_.empty()) edits_.front()->setFocus(Qt::OtherFocusReason);
}

void TfCulegereRanduri::selectNext(bool forward)
{
    focusNextPrevChild(forward);
    if (QWidget* w = focusWidget(); w && w != this) sb->ensureWidgetVisible(w);
}

void TfCulegereRanduri::askToLeave()
{
    if (dialogs().askYesNo("Parasiti forma de culegere?")) close();
}

void TfCulegereRanduri::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous()) FormShow();
}

void TfCulegereRanduri::keyPressEvent(QKeyEvent* e)
{
    // Esc outside the edits (a layout without rows) asks the same question; it never closes
    // the form unasked.
    if (e->key() == Qt::Key_Escape) {
        askToLeave();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfCulegereRanduri::done(int result)
{
    FormClose();
    QDialog::done(result);
}

void TfCulegereRanduri::FormClose()
{
    // What is typed in the edit being left when the form closes counts as well.
    if (auto* edit = qobject_cast<xmlEdit*>(focusWidget()); edit && edit->isModified()) edit->store();
    // A layout that could not be read is not written: that would replace the user's file with
    // an empty document.
    if (!loaded_) return;
    // The nodes outside the root (declaration, comments) go one a line, as written by hand.
    StringWriter out;
    for (pugi::xml_node n = doc_.first_child(); n; n = n.next_sibling()) {
        n.print(out, "", kSaveOptions, pugi::encoding_utf8);
        out.text += '\n';
    }
    QSaveFile file(QString::fromStdString(path_));
    const bool saved = file.open(QIODevice::WriteOnly) &&
                       file.write(out.text.data(), qint64(out.text.size())) == qint64(out.text.size()) &&
                       file.commit();
    if (!saved) dialogs().error("Nu s-a putut salva fisierul " + path_);
}

} // namespace rr::controls
