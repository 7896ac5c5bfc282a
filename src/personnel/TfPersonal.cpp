#include "personnel/TfPersonal.h"

#include "ui_TfPersonal.h"

#include "controls/DbControls.h"
#include "controls/FieldDataLink.h"
#include "controls/TODBAutoCompletitionEdit.h"
#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "reference/ReferenceForms.h"
#include "reference/TfCataCor.h"
#include "ground/Define.h"
#include "ground/Dialogs.h"
#include "ground/ui/BaseDialog.h"
#include "shell/ui/ShowForm.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QValidator>

namespace rr::personnel {

using rr::data::Dataset;
using rr::data::DatasetState;
using rr::data::Date;
using rr::data::Value;
using rr::reference::TNav;

namespace {

constexpr const char* kCaption = "Actualizare personal";
constexpr const char* kWarningCaption = "ATENTIE!";
constexpr const char* kGiveUpNewEmployee = "Salariatul nou nu a fost salvat.\nDoriti sa renuntati la el?";

// The personnel number proposed to a new employee is selected whenever its field is entered,
// so that the number typed replaces it.
class SelectProposedNumber : public QObject {
public:
    SelectProposedNumber(QLineEdit* edit, const Dataset& record) : QObject(edit), edit_(edit), record_(record) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == edit_ && event->type() == QEvent::FocusIn && record_.state() == DatasetState::Insert)
            QTimer::singleShot(0, edit_, [e = edit_] { e->selectAll(); });
        return false;
    }

private:
    QLineEdit* edit_;
    const Dataset& record_;
};

using rr::controls::ParseDayMonthYear;

QString dayMonthYear(const Date& d) { return rr::controls::DayMonthYear(d); }

std::optional<long long> rowId(Dataset& ds)
{
    if (!ds.active() || (ds.isEmpty() && !ds.isEditing()) || !ds.hasField("id")) return std::nullopt;
    const std::string id = ds.field("id").asString();
    if (id.empty()) return std::nullopt;
    return std::stoll(id);
}

} // namespace

// A date column shown and typed as "d/m/yyyy" in a plain line edit. What is typed goes into
// the row while it is edited: a whole date as a date, an empty text as no date; a text that is
// not a date leaves the row as it was and is refused when the row is confirmed.
class DateFieldBinding {
public:
    DateFieldBinding(QLineEdit* edit, rr::data::DataSource* source, std::string field, QString caption)
        : edit_(edit), caption_(std::move(caption))
    {
        link_.setDataSource(source);
        link_.setFieldName(std::move(field));
        link_.onDataChange = [this] { show(); };
        link_.onActiveChange = [this] { show(); };
        link_.onEditingChange = [this] { show(); };
        connection_ = QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& t) { typed(t); });
        show();
    }
    ~DateFieldBinding() { QObject::disconnect(connection_); }

    QLineEdit* edit() const { return edit_; }
    const QString& caption() const { return caption_; }
    // The text is empty or a date.
    bool valid() const { return edit_->text().trimmed().isEmpty() || ParseDayMonthYear(edit_->text()); }
    // The date of the row being edited (nullopt for none).
    std::optional<Date> value()
    {
        auto f = link_.field();
        if (!f || f->asString().empty()) return std::nullopt;
        return f->asDate();
    }

private:
    void show()
    {
        if (writing_) return;
        auto f = link_.field();
        const QString text = !f || f->asString().empty() ? QString() : dayMonthYear(f->asDate());
        // A text being typed that is not a date yet stays as it is.
        if (link_.editing() && edit_->hasFocus() && !valid()) return;
        if (text != edit_->text()) edit_->setText(text);
    }
    void typed(const QString& text)
    {
        auto f = link_.field();
        if (!f || !link_.editing()) {
            show();
            return;
        }
        Value v;
        if (!text.trimmed().isEmpty()) {
            const auto d = ParseDayMonthYear(text);
            if (!d) return;
            v = *d;
        }
        writing_ = true;
        try {
            f->setValue(v);
        } catch (...) {
            writing_ = false;
            throw;
        }
        writing_ = false;
    }

    QLineEdit* edit_;
    QString caption_;
    rr::controls::FieldDataLink link_;
    QMetaObject::Connection connection_;
    bool writing_ = false;
};

// ---------------------------------------------------------------- construction

TfPersonal::TfPersonal(rr::data::Tdm& dm, QWidget* parent)
    : ReferenceEditor(dm, dm.tPersonal, "fPersonal", "tPersonal", parent), ui_(std::make_unique<Ui::TfPersonal>())
{
    ui_->setupUi(this);
    ui_->dbg->setDataSource(&dm.sPersonal, {{"nume", "Nume", 110}, {"prenume", "Prenume", 90}, {"marca", "Marca", 50}});
    ui_->dbgCoasigurati->setDataSource(&dm.sCoasigurati, {{"nume", "Nume", 100},
                                                          {"prenume", "Prenume", 100},
                                                          {"cnp", "CNP", 110},
                                                          {"tip", "Tip", 40},
                                                          {"esteinintretinere", "Intretinut", 60},
                                                          {"inscolarizat", "Scolar", 50}});
    bindFields();
    setupPattern(ui_->dbg, ui_->panel, ui_->e_nume, "nume");

    connect(ui_->btnCautaCor, &QPushButton::clicked, this, &TfPersonal::btnCautaCorClick);
    connect(ui_->JvXPButton2, &QPushButton::clicked, this, &TfPersonal::JvXPButton2Click);
    connect(ui_->JvXPButton3, &QPushButton::clicked, this, &TfPersonal::JvXPButton3Click);
    connect(ui_->btndetasare, &QPushButton::clicked, this, &TfPersonal::btndetasareClick);
    connect(ui_->btnCoAdauga, &QPushButton::clicked, this, &TfPersonal::coAdd);
    connect(ui_->btnCoModifica, &QPushButton::clicked, this, &TfPersonal::coChange);
    connect(ui_->btnCoSterge, &QPushButton::clicked, this, &TfPersonal::coDelete);
    connect(ui_->btnCoDeAcord, &QPushButton::clicked, this, &TfPersonal::coPost);
    connect(ui_->btnCoRenunta, &QPushButton::clicked, this, &TfPersonal::coCancel);
    connect(ui_->ODBAutoCompletitionEdit1, &rr::controls::TODBAutoCompletitionEdit::OnNotInListSource, this,
            &TfPersonal::jobNotInList);
    connect(ui_->ODBAutoCompletitionEdit1, &rr::controls::TODBAutoCompletitionEdit::OnExit, this, &TfPersonal::followJob);
    // A job picked in the list (by a click) is the record's job at once.
    connect(ui_->ODBAutoCompletitionEdit1, &rr::controls::TODBAutoCompletitionEdit::OnChange, this, &TfPersonal::followJob);
    ui_->e_marca->installEventFilter(new SelectProposedNumber(ui_->e_marca, dm.tPersonal));
    // Giving up a new employee that was never saved is asked first.
    nav().OnConfirmCancel = [](TNav& n) {
        return n.DataSet->state() != DatasetState::Insert || rr::dialogs().askYesNo(kGiveUpNewEmployee, kWarningCaption);
    };

    nav().OnStateChange = [this] { updateButtons(); };
    updateButtons();
}

TfPersonal::~TfPersonal()
{
    nav().OnStateChange = nullptr;
    nav().OnConfirmCancel = nullptr;
    dates_.clear();
    coDates_.clear();
}

void TfPersonal::bindFields()
{
    auto& d = dm();
    rr::data::DataSource* p = &d.sPersonal;
    struct Text {
        rr::controls::DbEdit* edit;
        const char* field;
        bool upper;
    };
    const Text texts[] = {
        {ui_->e_nume, "nume", true},
        {ui_->e_prenume, "prenume", true},
        {ui_->e_initiala, "initiala", true},
        {ui_->e_cnp, "cnp", false},
        {ui_->e_marca, "marca", false},
        {ui_->e_nr_contract, "nr_contract", true},
        {ui_->e_serie_contract, "serie_contract", true},
        {ui_->e_nr_carte, "nr_carte", true},
        {ui_->e_serie_carte, "serie_carte", true},
        {ui_->e_nr_itm, "nr_itm", true},
        {ui_->e_tipvenitff2, "tipvenitff2", false},
        {ui_->e_orepezi, "orepezi", false},
        {ui_->e_orenormale, "orenormale", false},
        {ui_->e_functia, "functia", true},
        {ui_->e_cor, "cor", false},
        {ui_->e_tip_asigurat, "tip_asigurat", false},
        {ui_->e_grupamunca, "grupamunca", false},
        {ui_->e_tasca, "tasca", false},
        {ui_->e_indcs, "indcs", false},
        {ui_->e_normaprescolar, "normaprescolar", false},
        {ui_->e_vechime_aa, "vechime_aa", false},
        {ui_->e_vechime_ll, "vechime_ll", false},
        {ui_->e_vechima_invatamant_aa, "vechima_invatamant_aa", false},
        {ui_->e_vechime_invatamant_ll, "vechime_invatamant_ll", false},
        {ui_->e_vechime_munca_aa, "vechime_munca_aa", false},
        {ui_->e_vechime_munca_ll, "vechime_munca_ll", false},
        {ui_->e_zilecocuvenite, "zilecocuvenite", false},
        {ui_->e_ordine, "ordine", false},
    };
    for (const Text& t : texts) {
        t.edit->SetDataSource(p);
        t.edit->SetDataField(t.field);
        t.edit->SetUpperCase(t.upper);
    }
    // Numbers typed where numbers are stored.
    static const QRegularExpression digits(R"(\d{0,13})"), hours(R"(\d{0,2}(\.\d{0,2})?)"), small(R"(\d{0,4})");
    ui_->e_cnp->setValidator(new QRegularExpressionValidator(digits, ui_->e_cnp));
    ui_->e_cnp->setMaxLength(13);
    static const QRegularExpression marca(R"(\d{0,9})");
    ui_->e_marca->setValidator(new QRegularExpressionValidator(marca, ui_->e_marca));
    for (QLineEdit* e : {ui_->e_orepezi, ui_->e_orenormale, ui_->e_normaprescolar})
        e->setValidator(new QRegularExpressionValidator(hours, e));
    for (QLineEdit* e : {static_cast<QLineEdit*>(ui_->e_tipvenitff2), static_cast<QLineEdit*>(ui_->e_tip_asigurat),
                         static_cast<QLineEdit*>(ui_->e_grupamunca), static_cast<QLineEdit*>(ui_->e_tasca),
                         static_cast<QLineEdit*>(ui_->e_indcs), static_cast<QLineEdit*>(ui_->e_vechime_aa),
                         static_cast<QLineEdit*>(ui_->e_vechime_ll), static_cast<QLineEdit*>(ui_->e_vechima_invatamant_aa),
                         static_cast<QLineEdit*>(ui_->e_vechime_invatamant_ll), static_cast<QLineEdit*>(ui_->e_vechime_munca_aa),
                         static_cast<QLineEdit*>(ui_->e_vechime_munca_ll), static_cast<QLineEdit*>(ui_->e_zilecocuvenite),
                         static_cast<QLineEdit*>(ui_->e_ordine)})
        e->setValidator(new QRegularExpressionValidator(small, e));

    struct Check {
        rr::controls::DbCheckBox* box;
        const char* field;
    };
    const Check checks[] = {
        {ui_->c_angajatperioadadeterminata, "angajatperioadadeterminata"},
        {ui_->c_angajatextern, "angajatextern"},
        {ui_->c_arefunctiedebaza, "arefunctiedebaza"},
        {ui_->c_sedepuneff, "sedepuneff"},
        {ui_->c_norma_inegala, "norma_inegala"},
        {ui_->c_pensionar, "pensionar"},
        {ui_->c_handicapat, "handicapat"},
        {ui_->c_efunctionarpublic, "efunctionarpublic"},
        {ui_->c_platestesomaj, "platestesomaj"},
        {ui_->c_platestecas, "platestecas"},
        {ui_->c_platestecass, "platestecass"},
        {ui_->c_platesteimpozit, "platesteimpozit"},
        {ui_->c_plateste_cci, "plateste_cci"},
        {ui_->c_plateste_garantare, "plateste_garantare"},
        {ui_->c_plateste_fambp, "plateste_fambp"},
        {ui_->c_tarifarlamedie, "tarifarlamedie"},
        {ui_->c_inacord, "inacord"},
        {ui_->c_bonus_dublu, "bonus_dublu"},
    };
    for (const Check& c : checks) {
        c.box->SetDataSource(p);
        c.box->SetDataField(c.field);
    }

    ui_->cb_tip_contract->SetDataSource(p);
    ui_->cb_tip_contract->SetDataField("tip_contract");
    ui_->cb_tip_contract->SetItems({{"CONTRACT INDIVIDUAL DE MUNCA", "1"},
                                    {"CONTRACT DE UCENICIE LA LOCUL DE MUNCA", "2"},
                                    {"CONTRACT DE MUNCA LA DOMICILIU", "3"},
                                    {"CONTRACT DE MUNCA TEMPORARA", "4"},
                                    {"PERSONAL DETASAT (POLITISTI)", "5"}});
    ui_->cb_tipcadru->SetDataSource(p);
    ui_->cb_tipcadru->SetDataField("tipcadru");
    ui_->cb_tipcadru->SetItems({{"Personal didactic", "1"},
                                {"Personal didactic-auxiliar", "2"},
                                {"Personal executie (nedidactic)", "3"}});
    ui_->cb_motiv_scutire_impozit->SetDataSource(p);
    ui_->cb_motiv_scutire_impozit->SetDataField("motiv_scutire_impozit");
    ui_->cb_motiv_scutire_impozit->SetItems({{"Fara scutire", "0"},
                                             {"persoane cu handicap grav sau accentuat", "1"},
                                             {"venituri din creare de programe pentru calculator", "2"},
                                             {"venituri din activitati de cercetare-dezvoltare", "3"},
                                             {"activitati sezoniere", "4"},
                                             {"persoane fizice care realizeaza venituri din arenda", "5"},
                                             {"alte venituri scutite de plata impozitului pe venit", "6"},
                                             {"CONSTRUCTII", "7"},
                                             {"persoana fizica in domeniul agricol L 336/2018", "8"}});
    // The exceptions from the minimum base of CAS and CASS; "Pensionar" and "Handicapat" count
    // without them.
    ui_->cb_exceptie_baza_minima->SetDataSource(p);
    ui_->cb_exceptie_baza_minima->SetDataField("exceptie_baza_minima");
    ui_->cb_exceptie_baza_minima->SetItems({{"Fara exceptie", "0"},
                                            {"Elev sau student sub 26 de ani", "1"},
                                            {"Ucenic sub 18 ani", "2"},
                                            {"Persoana cu handicap / program redus prin lege", "3"},
                                            {"Pensionar pentru limita de varsta", "4"},
                                            {"Mai multe contracte (declaratie lunara)", "5"}});

    auto* job = ui_->ODBAutoCompletitionEdit1;
    job->SetDataSource(p);
    job->SetDataField("id_functie");
    job->SetKeyField("id");
    job->SetListSource(&d.sFunctii);
    job->SetListField("denumire");
    job->SetCharCase(rr::controls::TODBAutoCompletitionEdit::ecUpperCase);
    auto* house = ui_->ODBAutoCompletitionEdit2;
    house->SetDataSource(p);
    house->SetDataField("idcasaasigurari");
    house->SetKeyField("id");
    house->SetListSource(&d.sCaseAsigurari);
    house->SetListField("denumire");

    const std::pair<QLineEdit*, const char*> dates[] = {
        {ui_->d_data_itm, "data_itm"},
        {ui_->d_dataangajarii, "dataangajarii"},
        {ui_->d_dataplecarii, "dataplecarii"},
        {ui_->d_dataexpirarii, "dataexpirarii"},
    };
    const char* dateCaptions[] = {"Data ITM", "Data angajarii", "Data plecarii", "Expira la"};
    for (size_t i = 0; i < std::size(dates); ++i)
        dates_.push_back(std::make_unique<DateFieldBinding>(dates[i].first, p, dates[i].second, dateCaptions[i]));

    // The co-insured persons of the employee.
    rr::data::DataSource* c = &d.sCoasigurati;
    for (auto [edit, field, upper] : {std::tuple{ui_->co_nume, "nume", true}, std::tuple{ui_->co_prenume, "prenume", true},
                                      std::tuple{ui_->co_cnp, "cnp", false}}) {
        edit->SetDataSource(c);
        edit->SetDataField(field);
        edit->SetUpperCase(upper);
    }
    ui_->co_cnp->setValidator(new QRegularExpressionValidator(digits, ui_->co_cnp));
    ui_->co_cnp->setMaxLength(13);
    ui_->co_tip->SetDataSource(c);
    ui_->co_tip->SetDataField("tip");
    ui_->co_tip->SetItems({{"Sot/Sotie", "1"}, {"Copii", "2"}, {"Alti intretinuti", "0"}});
    ui_->co_seraporteazalacass->SetDataSource(c);
    ui_->co_seraporteazalacass->SetDataField("seraporteazalacass");
    ui_->co_esteinintretinere->SetDataSource(c);
    ui_->co_esteinintretinere->SetDataField("esteinintretinere");
    ui_->co_inscolarizat->SetDataSource(c);
    ui_->co_inscolarizat->SetDataField("inscolarizat");
    coDates_.push_back(std::make_unique<DateFieldBinding>(ui_->cd_startintretinere, c, "startintretinere", "Intretinut de la"));
    coDates_.push_back(std::make_unique<DateFieldBinding>(ui_->cd_stopintretinere, c, "stopintretinere", "pana la"));
}

// ---------------------------------------------------------------- the openers' settings

void TfPersonal::setJobEditors(rr::reference::ReferenceEditor* functii, rr::reference::ReferenceEditor* grila)
{
    functiiEditor_ = functii;
    grilaEditor_ = grila;
}

void TfPersonal::setHealthHouseEditor(rr::reference::ReferenceEditor* caseSanatate)
{
    rr::reference::OfferAddNew(*ui_->ODBAutoCompletitionEdit2, caseSanatate, this);
}

void TfPersonal::setCorForm(rr::reference::TfCataCor* corForm)
{
    corForm_ = corForm;
    updateButtons();
}

void TfPersonal::prepareJobLookup()
{
    auto& d = dm();
    auto* job = ui_->ODBAutoCompletitionEdit1;
    job->SetListField("");
    const int regime = rr::reference::WorkingPayRegime(d);
    if (regime == 1 || regime == 2) {
        // Each job with its studies and grade, so that jobs of one name are told apart.
        d.qManevra2.close();
        d.qManevra2.setSql("select id, CAST((denumire||' '||studii||' '||transa) as varchar(100)) from (select "
                           "fc.id,fc.denumire, studii, tr.denumire as transa  from " +
                           d.prefixSchema + "functii as fc join " + d.prefixSchema +
                           "trepte_ierarhice as tr on fc.id_treapta = tr.id) as foo order by varchar");
        d.qManevra2.open();
        job->SetListSource(&d.sqManera2);
        job->SetListField("varchar");
        gridJobs_ = true;
    } else {
        job->SetListSource(&d.sFunctii);
        job->SetListField("denumire");
        gridJobs_ = false;
    }
}

void TfPersonal::resetJobLookup()
{
    auto* job = ui_->ODBAutoCompletitionEdit1;
    job->SetListSource(&dm().sFunctii);
    job->SetListField("denumire");
    if (gridJobs_) dm().qManevra2.close();
    gridJobs_ = false;
}

// ---------------------------------------------------------------- the pattern's steps

void TfPersonal::onShow()
{
    auto& d = dm();
    try {
        for (Dataset* ds : {static_cast<Dataset*>(&d.tFunctii), static_cast<Dataset*>(&d.tCaseAsigurari),
                            static_cast<Dataset*>(&d.tCoasigurati)})
            if (!ds->active()) ds->open();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    filterCoInsured();
    // The lookups follow the record only while they are shown: they show its entries now.
    ui_->ODBAutoCompletitionEdit1->DataUpdateChange();
    ui_->ODBAutoCompletitionEdit2->DataUpdateChange();
    updateButtons();
}

void TfPersonal::showEvent(QShowEvent* event)
{
    ReferenceEditor::showEvent(event);
    Dataset& p = dm().tPersonal;
    if (singlePerson_ && p.active() && !p.isEmpty()) {
        setWindowTitle(QString("%1 pentru : %2 %3")
                           .arg(kCaption, QString::fromStdString(p.field("nume").asString()),
                                QString::fromStdString(p.field("prenume").asString())));
        nav().PressButton(TNav::Modifica);
        list()->setEnabled(false);
    } else {
        setWindowTitle(kCaption);
    }
}

void TfPersonal::hideEvent(QHideEvent* event)
{
    if (dm().tCoasigurati.isEditing()) dm().tCoasigurati.cancel();
    ReferenceEditor::hideEvent(event);
    setWindowTitle(kCaption);
}

void TfPersonal::beforeAction(QAbstractButton*)
{
    // A refused post sends the user back to the field at fault.
    if (refusedField_) {
        refusedField_->setFocus(Qt::OtherFocusReason);
        refusedField_ = nullptr;
    }
}

void TfPersonal::afterEditStart(QAbstractButton*)
{
    syncedJobId_ = dm().tPersonal.field("id_functie").asString();
    filterCoInsured();
    updateButtons();
}

void TfPersonal::refuse(const QString& message, QWidget* field)
{
    rr::dialogs().warning(message.toStdString(), kWarningCaption);
    refusedField_ = field;
    throw rr::data::Abort();
}

void TfPersonal::beforePost()
{
    Dataset& p = dm().tPersonal;
    if (dm().tCoasigurati.isEditing())
        refuse("Confirmati sau renuntati mai intai la coasiguratul in lucru!", ui_->co_nume);
    if (QString::fromStdString(p.field("nume").asString()).trimmed().isEmpty())
        refuse("Introduceti numele salariatului!", ui_->e_nume);
    // A CNP typed now is checked; one stored before (taken over from elsewhere) is left to the
    // clerk who corrects it.
    const QString cnp = QString::fromStdString(p.field("cnp").asString()).trimmed();
    if (!cnp.isEmpty() && cnpTyped())
        if (const QString problem = cnpProblem(cnp); !problem.isEmpty()) refuse(problem, ui_->e_cnp);
    for (auto& b : dates_)
        if (!b->valid())
            refuse(QString("Data de la \"%1\" nu este corecta (z/l/aaaa)!").arg(b->caption()), b->edit());
    const auto start = dates_[1]->value(), end = dates_[2]->value(), expiry = dates_[3]->value();
    if (start && end && *end < *start)
        refuse("Data plecarii nu poate fi inaintea datei angajarii!", ui_->d_dataplecarii);
    if (p.field("angajatperioadadeterminata").asBoolean()) {
        if (!expiry) refuse("Introduceti data expirarii contractului pe perioada determinata!", ui_->d_dataexpirarii);
        if (start && *expiry < *start)
            refuse("Data expirarii contractului nu poate fi inaintea datei angajarii!", ui_->d_dataexpirarii);
    }
    followJob();
}

void TfPersonal::afterPost()
{
    filterCoInsured();
    updateButtons();
}

void TfPersonal::afterAction(QAbstractButton*)
{
    if (dm().tCoasigurati.isEditing()) dm().tCoasigurati.cancel();
    if (singlePerson_) list()->setEnabled(false);
    filterCoInsured();
    updateButtons();
}

bool TfPersonal::fieldEnter(QWidget* w)
{
    // A wrong CNP is told as soon as it is typed.
    if (w == ui_->e_cnp && !ui_->e_cnp->text().trimmed().isEmpty() && cnpTyped()) {
        const QString problem = cnpProblem(ui_->e_cnp->text());
        if (!problem.isEmpty()) {
            rr::dialogs().warning(problem.toStdString(), kWarningCaption);
            ui_->e_cnp->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    if (w == ui_->ODBAutoCompletitionEdit1) followJob();
    return true;
}

bool TfPersonal::cnpTyped()
{
    Dataset& p = dm().tPersonal;
    return p.state() == DatasetState::Insert || p.field("cnp").oldText().value_or("") != p.field("cnp").asString();
}

// ---------------------------------------------------------------- keys

bool TfPersonal::inCoPanel(QWidget* w) const
{
    return w && (w == ui_->panelCoasigurati || ui_->panelCoasigurati->isAncestorOf(w));
}

void TfPersonal::keyPressEvent(QKeyEvent* event)
{
    QWidget* w = focusWidget();
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool esc = event->key() == Qt::Key_Escape;
    if (inCoPanel(w) && (enter || esc)) {
        // The co-insured row being written: Enter goes on through its fields and confirms it
        // from the last, Esc gives it up; the employee's row stays in edit.
        event->accept();
        if (esc) coCancel();
        else coNextField(w);
        return;
    }
    ReferenceEditor::keyPressEvent(event);
}

void TfPersonal::coNextField(QWidget* from)
{
    for (QWidget* w = from->nextInFocusChain(); w && w != from; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(this)) continue;
        if (w->focusProxy()) continue;
        if (!inCoPanel(w)) break;
        w->setFocus(Qt::TabFocusReason);
        return;
    }
    coPost();
}

// ---------------------------------------------------------------- job, COR, health house

void TfPersonal::jobNotInList()
{
    auto* edit = ui_->ODBAutoCompletitionEdit1;
    const int regime = rr::reference::WorkingPayRegime(dm());
    rr::reference::ReferenceEditor* editor = (regime == 1 || regime == 2) ? grilaEditor_ : functiiEditor_;
    if (!editor) return;   // the lookup then only completes from its list
    const QString typed = edit->text();
    const QString name = editor->AddNew(typed);
    edit->setFocus(Qt::OtherFocusReason);
    Dataset* list = edit->GetListSource() ? edit->GetListSource()->dataset() : nullptr;
    const std::string listField = edit->GetListField().toStdString();
    bool found = false;
    try {
        if (list && list->active() && !listField.empty() && list->hasField(listField)) {
            list->refresh();
            rr::data::LocateOptions o;
            o.caseInsensitive = true;
            found = list->locate(listField, {Value(name.toStdString())}, o);
            // The list of the grid regimes names each job with its studies and grade: the job
            // just stored is found by its id.
            if (!found && list->hasField("id")) {
                auto r = dm().db.execParams("select id from " + dm().prefixSchema +
                                                "functii where upper(denumire) = upper($1) order by id desc limit 1",
                                            {Value(name.toStdString())});
                if (r.rows() > 0) found = list->locate("id", {Value(std::stoll(r.text(0, 0)))});
            }
        }
        if (found) {
            const QString shown = QString::fromStdString(list->field(listField).asString());
            edit->setText(shown);
            edit->setCursorPosition(int(shown.size()));
        }
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
        found = false;
    }
    if (!found) {
        QString text = typed;
        text.chop(1);
        edit->setText(text);
    }
    edit->Change();
    if (rr::dialogAppearance().captionSink) rr::dialogAppearance().captionSink(windowTitle());
}

void TfPersonal::followJob()
{
    Dataset& p = dm().tPersonal;
    if (!p.isEditing()) return;
    const std::string id = p.field("id_functie").asString();
    if (id.empty() || id == syncedJobId_) return;
    syncedJobId_ = id;
    try {
        auto r = dm().db.execParams("select denumire from " + dm().prefixSchema + "functii where id = $1",
                                    {Value(std::stoll(id))});
        if (r.rows() > 0 && p.field("functia").asString() != r.text(0, 0)) p.field("functia") = r.text(0, 0);
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
}

void TfPersonal::btnCautaCorClick()
{
    if (!corForm_ || !dm().tPersonal.isEditing()) return;
    rr::ShowFormModal(*corForm_);
    // What the picker wrote (the code, perhaps the title and the job) stands as written.
    if (dm().tPersonal.isEditing()) syncedJobId_ = dm().tPersonal.field("id_functie").asString();
    ui_->e_cor->setFocus(Qt::OtherFocusReason);
}

void TfPersonal::JvXPButton2Click()
{
    // The schedule is written into the row being edited and saved with it.
    if (!openSchedule || !dm().tPersonal.isEditing()) return;
    openSchedule();
}

void TfPersonal::JvXPButton3Click()
{
    if (!pickInsuredCategory || !dm().tPersonal.isEditing()) return;
    if (const auto code = pickInsuredCategory()) dm().tPersonal.field("tip_asigurat") = *code;
    ui_->e_tip_asigurat->setFocus(Qt::OtherFocusReason);
}

void TfPersonal::btndetasareClick()
{
    auto& d = dm();
    const auto id = d.tPersonal.state() == DatasetState::Insert ? std::nullopt : rowId(d.tPersonal);
    if (!openSecondment || !id) return;
    try {
        d.qdetasat.close();
        d.qdetasat.paramByName("idpers") = *id;
        d.qdetasat.open();
        if (!d.qTari.active()) d.qTari.open();
        openSecondment();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    d.qdetasat.close();
    d.qTari.close();
}

// ---------------------------------------------------------------- co-insured persons

void TfPersonal::filterCoInsured()
{
    auto& d = dm();
    Dataset& c = d.tCoasigurati;
    if (!c.active() || c.isEditing()) return;
    const auto id = d.tPersonal.state() == DatasetState::Insert ? std::nullopt : rowId(d.tPersonal);
    c.setFilter("idpers = '" + (id ? std::to_string(*id) : std::string()) + "'");
    c.setFiltered(true);
}

bool TfPersonal::writeRefused()
{
    if (dm().guest && !dm().administrare) {
        rr::dialogs().warning(rr::reference::kNoRightsMessage);
        return true;
    }
    return false;
}

void TfPersonal::coAdd()
{
    auto& d = dm();
    const auto id = d.tPersonal.state() == DatasetState::Insert ? std::nullopt : rowId(d.tPersonal);
    if (!id || d.tCoasigurati.isEditing() || writeRefused()) return;
    try {
        filterCoInsured();
        d.tCoasigurati.append();
        d.tCoasigurati.field("idpers") = *id;
    } catch (const std::exception& e) {
        if (d.tCoasigurati.isEditing()) d.tCoasigurati.cancel();
        rr::dialogs().error(e.what());
    }
    updateButtons();
    ui_->co_nume->setFocus(Qt::OtherFocusReason);
}

void TfPersonal::coChange()
{
    auto& c = dm().tCoasigurati;
    if (!c.active() || c.isEmpty() || c.isEditing() || writeRefused()) return;
    try {
        c.edit();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    updateButtons();
    ui_->co_nume->setFocus(Qt::OtherFocusReason);
}

void TfPersonal::coDelete()
{
    auto& c = dm().tCoasigurati;
    if (!c.active() || c.isEmpty() || c.isEditing() || writeRefused()) return;
    if (rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?", kWarningCaption) &&
        rr::dialogs().askYesNo("SIGUR ?", kWarningCaption)) {
        try {
            c.remove();
        } catch (const std::exception& e) {
            rr::dialogs().error(e.what());
        }
    }
    updateButtons();
}

void TfPersonal::coPost()
{
    auto& c = dm().tCoasigurati;
    if (!c.isEditing()) return;
    auto stop = [this](const QString& message, QWidget* field) {
        rr::dialogs().warning(message.toStdString(), kWarningCaption);
        field->setFocus(Qt::OtherFocusReason);
    };
    if (QString::fromStdString(c.field("nume").asString()).trimmed().isEmpty())
        return stop("Introduceti numele coasiguratului!", ui_->co_nume);
    const QString cnp = QString::fromStdString(c.field("cnp").asString()).trimmed();
    if (!cnp.isEmpty())
        if (const QString problem = cnpProblem(cnp); !problem.isEmpty()) return stop(problem, ui_->co_cnp);
    for (auto& b : coDates_)
        if (!b->valid()) return stop(QString("Data de la \"%1\" nu este corecta (z/l/aaaa)!").arg(b->caption()), b->edit());
    const auto from = coDates_[0]->value(), to = coDates_[1]->value();
    if (from && to && *to < *from)
        return stop("Sfarsitul intretinerii nu poate fi inaintea inceputului ei!", ui_->cd_stopintretinere);
    try {
        c.post();
    } catch (const rr::data::Abort&) {
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    updateButtons();
    if (!c.isEditing()) ui_->dbgCoasigurati->setFocus(Qt::OtherFocusReason);
}

void TfPersonal::coCancel()
{
    auto& c = dm().tCoasigurati;
    if (c.isEditing()) c.cancel();
    updateButtons();
    ui_->dbgCoasigurati->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- buttons

void TfPersonal::updateButtons()
{
    if (!ui_) return;
    auto& d = dm();
    Dataset& p = d.tPersonal;
    Dataset& c = d.tCoasigurati;
    const bool editing = p.isEditing();
    const bool stored = p.state() != DatasetState::Insert && rowId(p).has_value();
    const bool coEditing = c.isEditing();
    const bool coRows = c.active() && !c.isEmpty();
    ui_->btnCautaCor->setEnabled(corForm_ && editing);
    ui_->JvXPButton3->setEnabled(bool(pickInsuredCategory) && editing);
    ui_->JvXPButton2->setEnabled(bool(openSchedule) && editing);
    ui_->btndetasare->setEnabled(bool(openSecondment) && stored);
    ui_->btnCoAdauga->setEnabled(stored && !coEditing);
    ui_->btnCoModifica->setEnabled(stored && !coEditing && coRows);
    ui_->btnCoSterge->setEnabled(stored && !coEditing && coRows);
    ui_->btnCoDeAcord->setEnabled(coEditing);
    ui_->btnCoRenunta->setEnabled(coEditing);
    ui_->panelCoasigurati->setEnabled(coEditing);
    ui_->dbgCoasigurati->setEnabled(!coEditing);
}

// ---------------------------------------------------------------- CNP

QString TfPersonal::cnpProblem(const QString& text)
{
    const QString cnp = text.trimmed();
    static const QRegularExpression thirteenDigits(R"(^\d{13}$)");
    if (!thirteenDigits.match(cnp).hasMatch()) return "CNP-ul trebuie sa aiba exact 13 cifre!";
    const int sex = cnp[0].digitValue();
    const int yy = cnp.mid(1, 2).toInt(), mm = cnp.mid(3, 2).toInt(), dd = cnp.mid(5, 2).toInt();
    bool dateOk = false;
    switch (sex) {
    case 1: case 2: dateOk = rr::IsValidDate(dd, mm, 1900 + yy); break;
    case 3: case 4: dateOk = rr::IsValidDate(dd, mm, 1800 + yy); break;
    case 5: case 6: dateOk = rr::IsValidDate(dd, mm, 2000 + yy); break;
    case 7: case 8: case 9:
        // Residents and foreigners: the century is not in the code.
        dateOk = rr::IsValidDate(dd, mm, 1900 + yy) || rr::IsValidDate(dd, mm, 2000 + yy);
        break;
    default: return "CNP-ul introdus nu este corect: prima cifra nu poate fi 0!";
    }
    if (!dateOk)
        return QString("CNP-ul introdus nu este corect: data nasterii (%1.%2.%3) nu exista!")
            .arg(cnp.mid(5, 2), cnp.mid(3, 2), cnp.mid(1, 2));
    if (!rr::CheckFiscalCode(cnp.toStdString())) return "CNP-ul introdus nu este corect: cifra de control este gresita!";
    return {};
}

} // namespace rr::personnel
