#include "personnel/TfCV.h"

#include "ui_TfCV.h"

#include "controls/FieldDataLink.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Base64.h"
#include "ground/Dialogs.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include "shell/ui/FileDialogs.h"
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QPushButton>

namespace rr::personnel {

using rr::data::DatasetState;
using rr::data::Value;
using rr::reference::TNav;

namespace {

// A JPEG picture read from its bytes; a null image when they hold none.
QImage jpegFromBytes(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(false);
    return reader.read();
}

// "d/m/yyyy" (also with "." or "-" between the parts, or the server's yyyy-mm-dd).
std::optional<QDate> parseUserDate(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* format : {"d/M/yyyy", "d.M.yyyy", "d-M-yyyy", "yyyy-MM-dd"}) {
        const QDate d = QDate::fromString(t, QString::fromLatin1(format));
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString shownDate(const rr::data::Field& f)
{
    if (f.isNull()) return {};
    const auto d = rr::data::parseDate(f.asString());
    if (!d) return QString::fromStdString(f.asString());
    return QStringLiteral("%1/%2/%3").arg(d->day).arg(d->month).arg(d->year);
}

} // namespace

TfCV::TfCV(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tPersonal, "fCV", "tPersonal", parent), ui_(std::make_unique<Ui::TfCV>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sPersonal, {{"nume", "Nume", 110}, {"prenume", "Prenume", 110}});

    // The identity document.
    ui_->DBLookupComboBox1->SetDataSource(&dm.sPersonal);
    ui_->DBLookupComboBox1->SetDataField("id_tip_act_identitate");
    ui_->DBLookupComboBox1->SetListSource(&dm.sTipAct);
    ui_->DBLookupComboBox1->SetListField("tip_act_identitate_denumire");
    ui_->DBLookupComboBox1->SetKeyField("id");
    const std::pair<rr::controls::DbEdit*, const char*> edits[] = {
        {ui_->DBEdit1, "seriabi"},  {ui_->DBEdit2, "numarulbi"}, {ui_->DBEdit3, "elibde"},
        {ui_->DBEdit4, "strada"},   {ui_->DBEdit5, "nr"},        {ui_->DBEdit6, "bloc"},
        {ui_->DBEdit7, "scara"},    {ui_->DBEdit8, "etaj"},      {ui_->DBEdit9, "ap"},
        {ui_->DBEdit10, "sector"},  {ui_->DBEdit11, "codpostal"}, {ui_->DBEdit12, "telefon"},
        {ui_->DBEdit13, "email"}};
    for (const auto& [edit, field] : edits) {
        edit->SetDataSource(&dm.sPersonal);
        edit->SetDataField(field);
    }
    ui_->DBEdit1->SetUpperCase(true);
    ui_->DBEdit3->SetUpperCase(true);
    ui_->DBEdit4->SetUpperCase(true);

    // The issue date: typed as day/month/year, written when it is a whole date (or emptied).
    dateLink_ = std::make_unique<rr::controls::FieldDataLink>();
    dateLink_->setDataSource(&dm.sPersonal);
    dateLink_->setFieldName("elibla");
    auto showDate = [this] {
        if (writingDate_) return;
        auto f = dateLink_->field();
        ui_->DBDateEdit1->setText(f ? shownDate(*f) : QString());
    };
    dateLink_->onDataChange = showDate;
    dateLink_->onActiveChange = showDate;
    connect(ui_->DBDateEdit1, &QLineEdit::textEdited, this, [this, showDate](const QString& text) {
        auto f = dateLink_->field();
        if (!f || !dateLink_->editing()) {
            showDate();
            return;
        }
        writingDate_ = true;
        if (text.trimmed().isEmpty()) f->setNull();
        else if (auto d = parseUserDate(text)) f->setValue(rr::data::Date{d->year(), d->month(), d->day()});
        writingDate_ = false;
    });
    connect(ui_->DBDateEdit1, &QLineEdit::editingFinished, this, [this, showDate] {
        const QString text = ui_->DBDateEdit1->text();
        if (dateLink_->editing() && !text.trimmed().isEmpty() && !parseUserDate(text)) {
            rr::dialogs().information(kBadDate);
            showDate();
        }
    });

    // The address's locality; one not in the list is added through the localities editor.
    auto* locality = ui_->ODBAutoCompletitionEdit1;
    locality->SetCharCase(rr::controls::TODBAutoCompletitionEdit::ecUpperCase);
    locality->SetDataSource(&dm.sPersonal);
    locality->SetDataField("idlocalitate");
    locality->SetKeyField("id");
    locality->SetListSource(&dm.sLocalitati);
    locality->SetListField("nume");
    connect(locality, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this, [this] { localityNotInList(); });

    const std::pair<rr::controls::DbCheckBox*, const char*> checks[] = {
        {ui_->DBCheckBox1, "starecivila"}, {ui_->DBCheckBox2, "engleza"},  {ui_->DBCheckBox3, "franceza"},
        {ui_->DBCheckBox4, "germana"},     {ui_->DBCheckBox5, "italiana"}, {ui_->DBCheckBox6, "rusa"},
        {ui_->DBCheckBox7, "permisa"},     {ui_->DBCheckBox8, "permisb"},  {ui_->DBCheckBox9, "permisc"},
        {ui_->DBCheckBox10, "permisd"},    {ui_->DBCheckBox11, "permise"}};
    for (const auto& [check, field] : checks) {
        check->SetDataSource(&dm.sPersonal);
        check->SetDataField(field);
    }

    // The photo.
    connect(ui_->btnIncarcaPoza, &QPushButton::clicked, this, [this] { choosePhoto(); });
    connect(ui_->btnStergePoza, &QPushButton::clicked, this, [this] { clearPhoto(); });

    // The studies of the person.
    ui_->dbgStudii->setDataSource(&dm.sqry, {{"nume", "Scoala", 180},
                                             {"specializare", "Specializare", 140},
                                             {"localitate", "Localitate", 110},
                                             {"promotia", "Promotia", 70}});
    const std::pair<rr::controls::DbEdit*, const char*> studyEdits[] = {
        {ui_->DBEditS1, "nume"}, {ui_->DBEditS2, "specializare"}, {ui_->DBEditS3, "localitate"}, {ui_->DBEditS4, "promotia"}};
    for (const auto& [edit, field] : studyEdits) {
        edit->SetDataSource(&dm.sqry);
        edit->SetDataField(field);
        edit->SetUpperCase(true);
    }
    connect(ui_->btnStudiuAdauga, &QPushButton::clicked, this, [this] { addStudy(); });
    connect(ui_->btnStudiuModifica, &QPushButton::clicked, this, [this] { editStudy(); });
    connect(ui_->btnStudiuSalveaza, &QPushButton::clicked, this, [this] { postStudy(); });
    connect(ui_->btnStudiuRenunta, &QPushButton::clicked, this, [this] { cancelStudy(); });
    connect(ui_->btnStudiuSterge, &QPushButton::clicked, this, [this] { deleteStudy(); });
    studiesObserver_ = std::make_unique<rr::controls::FieldDataLink>();
    studiesObserver_->setDataSource(&dm.sqry);
    studiesObserver_->onEditingChange = [this] { syncStudies(); };
    studiesObserver_->onActiveChange = [this] { syncStudies(); };
    studiesObserver_->onDataChange = [this] { syncStudies(); };

    setupPattern(ui_->dbg, ui_->panel, ui_->DBEdit1, {});
    // Employees are hired and deleted in the employee record only.
    nav().OnStateChange = [this] { onlyEditing(); };
    onlyEditing();
    syncStudies();
}

TfCV::~TfCV()
{
    dateLink_->setDataSource(nullptr);
    studiesObserver_->setDataSource(nullptr);
}

void TfCV::onlyEditing()
{
    nav().Buttons[TNav::Adauga]->setEnabled(false);
    nav().Buttons[TNav::Sterge]->setEnabled(false);
}

bool TfCV::personEditing() { return dataset().isEditing(); }

bool TfCV::refusedVisitor()
{
    if (!(dm().guest && !dm().administrare)) return false;
    rr::dialogs().information(rr::reference::kNoRightsMessage);
    return true;
}

// ---------------------------------------------------------------- the show and the modes

void TfCV::onShow()
{
    for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm().tTipAct),
                                  static_cast<rr::data::Dataset*>(&dm().tLocalitati)}) {
        try {
            if (!ds->active()) ds->open();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    ui_->DBLookupComboBox1->reload();
    setWindowTitle("Date personale");
    // The person's studies and photo, whatever the mode.
    try {
        dm().tPersonalAfterScroll(dm().tPersonal);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    syncStudies();
}

void TfCV::showEvent(QShowEvent* event)
{
    ReferenceEditor::showEvent(event);
    if (!singlePerson_) return;
    // One person: the record in edit, the list out of reach.
    rr::data::Dataset& p = dataset();
    if (!p.isEmpty()) {
        setWindowTitle(QString::fromStdString("Date personale pentru : " + p.field("nume").asString() + " " +
                                              p.field("prenume").asString()));
    }
    if (!p.isEditing() && !p.isEmpty()) nav().PressButton(TNav::Modifica);
    nav().UpdateButtons();
    ui_->dbg->setEnabled(false);
    ui_->panel->setEnabled(true);
    ui_->DBEdit1->setFocus(Qt::OtherFocusReason);
    syncStudies();
}

void TfCV::beforeAction(QAbstractButton*) { syncStudies(); }

void TfCV::afterEditStart(QAbstractButton*) { syncStudies(); }

void TfCV::afterAction(QAbstractButton* button)
{
    if (dm().studii.isEditing()) dm().studii.cancel();
    syncStudies();
    // One person: confirming or giving up the record ends the form.
    if (singlePerson_ && isVisible())
        done(button == nav().Buttons[TNav::DeAcord] ? QDialog::Accepted : QDialog::Rejected);
}

// ---------------------------------------------------------------- the photo

bool TfCV::photoShown() const
{
    const QPixmap pm = ui_->poza->pixmap();
    return !pm.isNull();
}

void TfCV::showPicture(const QImage& image)
{
    ui_->poza->setPixmap(QPixmap::fromImage(
        image.scaled(ui_->poza->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TfCV::clearPicture() { ui_->poza->clear(); }

void TfCV::photoFromFile(const std::string& path)
{
    // Read at once: the file lives only while the rule calls.
    QFile file(QString::fromStdString(path));
    QImage image;
    if (file.open(QIODevice::ReadOnly)) image = jpegFromBytes(file.readAll());
    if (image.isNull()) {
        clearPicture();
        rr::dialogs().warning(kPhotoUnreadable);
        return;
    }
    showPicture(image);
}

bool TfCV::loadPhotoFile(const QString& path)
{
    if (refusedVisitor()) return false;
    if (!personEditing()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        rr::dialogs().information(kNotAPhoto);
        return false;
    }
    if (file.size() > kMaxPhotoBytes) {
        rr::dialogs().information(kPhotoTooLarge);
        return false;
    }
    const QByteArray bytes = file.readAll();
    const QImage image = jpegFromBytes(bytes);
    if (image.isNull()) {
        rr::dialogs().information(kNotAPhoto);
        return false;
    }
    dataset().field("poza") = Value(rr::Base64EncodeText(std::string_view(bytes.constData(), size_t(bytes.size()))));
    showPicture(image);
    return true;
}

bool TfCV::clearPhoto()
{
    if (refusedVisitor()) return false;
    if (!personEditing()) return false;
    dataset().field("poza").setNull();
    clearPicture();
    return true;
}

void TfCV::choosePhoto()
{
    if (refusedVisitor() || !personEditing()) return;
    const QString path =
        rr::OpenFileName(this, "Poza salariatului", QString(), "Poze JPEG (*.jpg *.jpeg *.JPG *.JPEG)");
    if (!path.isEmpty()) loadPhotoFile(path);
}

// ---------------------------------------------------------------- the record rules ask

Value TfCV::formMember(const std::string& member, const std::vector<Value>& args)
{
    if (member == "poza.LoadFromFile") {
        if (!args.empty()) photoFromFile(args[0].toParamText().value_or(""));
    } else if (member == "poza.Clear") {
        clearPicture();
        // A stored text that gave no picture is a damaged photo: the user is told.
        rr::data::Dataset& p = dataset();
        if (p.active() && !p.isEmpty() && p.hasField("poza") && !p.field("poza").asString().empty())
            rr::dialogs().warning(kPhotoUnreadable);
    }
    return {};
}

// ---------------------------------------------------------------- the locality lookup

void TfCV::localityNotInList()
{
    if (!localitati_) return;
    rr::reference::AddMissingEntry(*ui_->ODBAutoCompletitionEdit1, *localitati_, this);
    activateWindow();
    ui_->ODBAutoCompletitionEdit1->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- the studies

void TfCV::syncStudies()
{
    rr::data::Dataset& s = dm().studii;
    const bool person = personEditing() && !dataset().field("id").isNull();
    const bool editing = s.isEditing();
    const bool rows = s.active() && !s.isEmpty();
    ui_->grpStudii->setEnabled(person);
    ui_->dbgStudii->setEnabled(!editing);
    for (QWidget* w : {static_cast<QWidget*>(ui_->DBEditS1), static_cast<QWidget*>(ui_->DBEditS2),
                       static_cast<QWidget*>(ui_->DBEditS3), static_cast<QWidget*>(ui_->DBEditS4)})
        w->setEnabled(editing);
    ui_->btnStudiuAdauga->setEnabled(!editing);
    ui_->btnStudiuModifica->setEnabled(!editing && rows);
    ui_->btnStudiuSterge->setEnabled(!editing && rows);
    ui_->btnStudiuSalveaza->setEnabled(editing);
    ui_->btnStudiuRenunta->setEnabled(editing);
}

void TfCV::addStudy()
{
    if (refusedVisitor() || !personEditing()) return;
    const Value who = dataset().field("id").value();
    if (who.isNull()) return;
    rr::data::Query& s = dm().studii;
    try {
        if (!s.active()) {
            s.paramByName("id") = who;
            s.open();
        }
        s.append();
        s.field("idpers") = who;
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    syncStudies();
    ui_->DBEditS1->setFocus(Qt::OtherFocusReason);
}

void TfCV::editStudy()
{
    if (refusedVisitor() || !personEditing()) return;
    rr::data::Query& s = dm().studii;
    if (!s.active() || s.isEmpty() || s.isEditing()) return;
    s.edit();
    syncStudies();
    ui_->DBEditS1->setFocus(Qt::OtherFocusReason);
}

void TfCV::postStudy()
{
    rr::data::Query& s = dm().studii;
    if (!s.isEditing()) return;
    if (refusedVisitor()) {
        s.cancel();
        syncStudies();
        return;
    }
    try {
        s.post();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    syncStudies();
    ui_->dbgStudii->setFocus(Qt::OtherFocusReason);
}

void TfCV::cancelStudy()
{
    rr::data::Query& s = dm().studii;
    if (s.isEditing()) s.cancel();
    syncStudies();
    ui_->dbgStudii->setFocus(Qt::OtherFocusReason);
}

void TfCV::deleteStudy()
{
    if (refusedVisitor() || !personEditing()) return;
    rr::data::Query& s = dm().studii;
    if (!s.active() || s.isEmpty() || s.isEditing()) return;
    if (!rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?")) return;
    try {
        s.remove();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    syncStudies();
}

bool TfCV::studiesKey(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    if (!w || !ui_->grpStudii->isAncestorOf(w)) return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (!enter && !esc) return false;
    event->accept();
    if (esc) {
        cancelStudy();
        return true;
    }
    // Enter: the next field of the study; from the last one the study is saved.
    QWidget* order[] = {ui_->DBEditS1, ui_->DBEditS2, ui_->DBEditS3, ui_->DBEditS4};
    for (int i = 0; i < 4; ++i)
        if (order[i] == w) {
            if (i < 3) order[i + 1]->setFocus(Qt::TabFocusReason);
            else postStudy();
            return true;
        }
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isEnabled()) b->click();
    return true;
}

void TfCV::keyPressEvent(QKeyEvent* event)
{
    if (studiesKey(event)) return;
    ReferenceEditor::keyPressEvent(event);
}

} // namespace rr::personnel
