#include "admin/TfTextStat.h"

#include "ui_TfTextStat.h"

#include "data/Connection.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/JsonText.h"

#include <QDir>
#include "shell/ui/FileDialogs.h"

#include <QFileDialog>
#include <QKeyEvent>
#include <QTextBlock>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::admin {

namespace fs = std::filesystem;
using rr::data::Value;

namespace {

const char* const kSignatures = "semnaturiState";
const char* const kResponsible = "responsabilDeclaratie";
const char* const kFolder = "d112Dir";

std::string sharedTextPath(const rr::data::Tdm& dm) { return (fs::path(dm.installationFolder) / "text_stat.txt").string(); }

// Removes the fifth line of a text box; true when there was one.
bool dropFifthLine(QTextEdit& box)
{
    QTextDocument* doc = box.document();
    if (doc->blockCount() <= 4) return false;
    QTextCursor c(doc->findBlockByNumber(4));
    c.movePosition(QTextCursor::PreviousCharacter);   // the line break before it
    c.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);
    c.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    c.removeSelectedText();
    return true;
}

void toCapitals(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

} // namespace

TfTextStat::TfTextStat(rr::data::Tdm& dm, rr::data::Textra_dm& extra, QWidget* parent)
    : BaseDialog(parent), dm_(dm), extra_(extra), ui_(std::make_unique<Ui::TfTextStat>())
{
    setObjectName("fTextStat");
    ui_->setupUi(this);
    auto& ui = *ui_;
    ui.DBLookupListBox1->setDataSource(&dm_.sPersonal, {{"nume", "Nume", 130}, {"prenume", "Prenume", 130}});
    ui.DBLookupListBox2->setDataSource(&extra_.sTextStat, {{"nume", "Nume", 130}, {"prenume", "Prenume", 130}});
    lastList_ = ui.DBLookupListBox1;
    for (QWidget* w : std::initializer_list<QWidget*>{ui.DBLookupListBox1, ui.DBLookupListBox2}) {
        w->installEventFilter(this);
        w->setMouseTracking(true);
        static_cast<QAbstractScrollArea*>(w)->viewport()->installEventFilter(this);
        static_cast<QAbstractScrollArea*>(w)->viewport()->setMouseTracking(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{ui.textSchema, ui.text, ui.Edit1, ui.Edit2, ui.Edit3})
        w->installEventFilter(this);
    for (QLineEdit* e : {ui.Edit1, ui.Edit2, ui.Edit3}) toCapitals(e);
    connect(ui.j2, &QPushButton::clicked, this, &TfTextStat::j2Click);
    connect(ui.JvgExtSpeedButton1, &QPushButton::clicked, this, &TfTextStat::JvgExtSpeedButton1Click);
    connect(ui.JvgExtSpeedButton2, &QPushButton::clicked, this, &TfTextStat::JvgExtSpeedButton2Click);
    connect(ui.JvgExtSpeedButton3, &QPushButton::clicked, this, &TfTextStat::JvgExtSpeedButton2Click);
    connect(ui.JvgExtSpeedButton4, &QPushButton::clicked, this, &TfTextStat::JvgExtSpeedButton4Click);
    connect(ui.textSchema, &QTextEdit::textChanged, this, &TfTextStat::limitCompanyText);
    chooseFolder = [this](const QString& start) { return rr::ExistingFolder(this, QString(), start); };
}

TfTextStat::~TfTextStat() = default;

void TfTextStat::reopenLists()
{
    dm_.tresponsabili.close();
    dm_.tresponsabili.open();
    extra_.qTextStat.close();
    extra_.qTextStat.paramByName("d") = modDeclaratie;
    extra_.qTextStat.open();
}

void TfTextStat::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    auto& ui = *ui_;
    const bool declaration = modDeclaratie == 1;
    ui.Label1->setText(declaration ? "Variante responsabili declaratii" : "Variante de semnaturi pe state si centralizatoare");
    ui.Label4->setText(declaration ? "Varianta 2: Prima persoana selectate mai jos apare in declaratie"
                                   : "Varianta 3: Persoanele selectate mai jos apar la sfarsitul statelor si "
                                     "centralizatoarelor doar pe aceasta schema de lucru");
    try {
        if (!dm_.tPersonal.active()) dm_.tPersonal.open();
        reopenLists();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui.JvgExtSpeedButton1->setEnabled(extra_.qTextStat.active() && !extra_.qTextStat.isEmpty());

    const std::string shared = sharedTextPath(dm_);
    if (!fs::exists(shared)) std::ofstream(shared, std::ios::binary).flush();
    std::ifstream in(shared, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    ui.text->setPlainText(QString::fromStdString(content.str()));
    ui.textSchema->setPlainText(QString::fromStdString(dm_.semnaturiState));

    ui.pc->setCurrentWidget(declaration ? ui.ptdecl : ui.ptstat);
    const std::string& person = dm_.responsabilDeclaratie;
    ui.Edit1->setText(QString::fromStdString(rr::JsonGetValue(person, "nume_declar")));
    ui.Edit2->setText(QString::fromStdString(rr::JsonGetValue(person, "prenume_declar")));
    ui.Edit3->setText(QString::fromStdString(rr::JsonGetValue(person, "functie_declar")));
    ui.cale112->setText(QString::fromStdString(dm_.d112Dir));
    if (declaration)
        ui.Edit1->setFocus(Qt::OtherFocusReason);
    else
        ui.textSchema->setFocus(Qt::OtherFocusReason);
    stored_ = false;
}

void TfTextStat::limitCompanyText()
{
    if (limiting_) return;
    limiting_ = true;
    while (dropFifthLine(*ui_->textSchema)) {
    }
    limiting_ = false;
}

bool TfTextStat::eventFilter(QObject* watched, QEvent* event)
{
    auto& ui = *ui_;
    QObject* list = watched;
    if (watched == ui.DBLookupListBox1->viewport()) list = ui.DBLookupListBox1;
    if (watched == ui.DBLookupListBox2->viewport()) list = ui.DBLookupListBox2;
    const bool isList = list == ui.DBLookupListBox1 || list == ui.DBLookupListBox2;
    if (isList && (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter ||
                   event->type() == QEvent::FocusIn))
        lastList_ = list;
    if (watched == ui.text && event->type() == QEvent::KeyRelease) dropFifthLine(*ui.text);
    if (event->type() != QEvent::KeyPress) return BaseDialog::eventFilter(watched, event);
    const int k = static_cast<QKeyEvent*>(event)->key();
    if (k == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (list == ui.DBLookupListBox1 && k == Qt::Key_Insert) {
        lastList_ = list;
        j2Click();
        return true;
    }
    if (list == ui.DBLookupListBox2 && k == Qt::Key_Delete) {
        lastList_ = list;
        JvgExtSpeedButton1Click();
        return true;
    }
    if ((watched == ui.Edit1 || watched == ui.Edit2 || watched == ui.Edit3) && (k == Qt::Key_Return || k == Qt::Key_Enter)) {
        focusNextChild();
        return true;
    }
    return BaseDialog::eventFilter(watched, event);
}

void TfTextStat::j2Click()
{
    if (lastList_ == ui_->DBLookupListBox1) {
        try {
            auto& r = dm_.tresponsabili;
            if (!r.active()) r.open();
            if (modDeclaratie == 1 && r.locate("declaratie", {Value(1)})) r.remove();
            auto& people = dm_.tPersonal;
            r.append();
            if (people.active() && !people.isEmpty()) r.field("idpers") = people.field("id").value();
            r.field("declaratie") = Value(modDeclaratie);
            r.post();
            reopenLists();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    ui_->JvgExtSpeedButton1->setEnabled(true);
}

void TfTextStat::JvgExtSpeedButton1Click()
{
    auto& chosen = extra_.qTextStat;
    if (lastList_ == ui_->DBLookupListBox2 && chosen.active() && !chosen.isEmpty()) {
        try {
            auto& r = dm_.tresponsabili;
            if (!r.active()) r.open();
            if (r.locate("idpers;declaratie", {chosen.field("idpers").value(), Value(modDeclaratie)})) {
                r.remove();
                reopenLists();
            }
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    ui_->JvgExtSpeedButton1->setEnabled(chosen.active() && !chosen.isEmpty());
}

void TfTextStat::JvgExtSpeedButton2Click() { rr::dialogs().information(kExample); }

void TfTextStat::JvgExtSpeedButton4Click()
{
    const QString start = ui_->cale112->text();
    // A folder named relative to nowhere in particular is not made.
    if (QDir::isAbsolutePath(start) && !QDir(start).exists()) QDir().mkdir(start);
    const QString folder = chooseFolder ? chooseFolder(start) : QString();
    if (!folder.isEmpty()) ui_->cale112->setText(QDir::toNativeSeparators(folder));
}

void TfTextStat::FormClose()
{
    auto& ui = *ui_;
    // 1. The shared text into the month's row, without commas and apostrophes.
    const std::string shared = ui.text->toPlainText().toStdString();
    auto& p = dm_.tParametrii;
    if (p.active() && p.isEditing())
        p.field("text") = Value(rr::ReplaceText(rr::ReplaceText(shared, ",", " "), "'", ""));
    // 2. The shared text as typed, for every company of the installation.
    {
        std::ofstream out(sharedTextPath(dm_), std::ios::binary | std::ios::trunc);
        out << shared;
        if (!out) rr::dialogs().error("Fisierul " + sharedTextPath(dm_) + " nu poate fi scris.");
    }
    // 3. The text of this company.
    const std::string company = ui.textSchema->toPlainText().toStdString();
    // 4. The typed responsible person ("{}" without a surname of two letters or more).
    std::string person = "{}";
    if (ui.Edit1->text().size() > 1) {
        person = rr::JsonSetValue(person, "nume_declar", ui.Edit1->text().toStdString());
        person = rr::JsonSetValue(person, "prenume_declar", ui.Edit2->text().toStdString());
        person = rr::JsonSetValue(person, "functie_declar", ui.Edit3->text().toStdString());
    }
    // 5. The declaration folder.
    const std::string folder = ui.cale112->text().toStdString();
    // The three settings are stored together, then copied into the working state.
    rr::data::Transaction tx(dm_.db);
    dm_.SetSetting(kSignatures, company);
    dm_.SetSetting(kResponsible, person);
    dm_.SetSetting(kFolder, rr::BackslashToCaret(folder));
    tx.commit();
    dm_.semnaturiState = company;
    dm_.responsabilDeclaratie = person;
    dm_.d112Dir = folder;
    // 6.
    extra_.qTextStat.close();
}

void TfTextStat::done(int result)
{
    if (!stored_) {
        stored_ = true;
        try {
            FormClose();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    BaseDialog::done(result);
}

} // namespace rr::admin
