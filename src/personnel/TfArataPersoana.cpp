#include "personnel/TfArataPersoana.h"
#include "ground/StreetNames.h"

#include "ui_TfArataPersoana.h"

#include "controls/VeskoGrid.h"
#include "data/Tdm.h"
#include "ground/Decimal.h"
#include "reference/ReferenceForms.h"
#include "ground/Dialogs.h"

#include <QGuiApplication>
#include <QScreen>

#include <string>

namespace rr::personnel {

using rr::data::Value;

namespace {

// A date in the short format d/m/yyyy; "" when it is not set (null or 30/12/1899).
std::string shortDate(const rr::data::Field& f)
{
    if (f.isNull()) return {};
    const auto d = f.asDate();
    if (d.year == 0 || (d.year == 1899 && d.month == 12 && d.day == 30)) return {};
    return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

std::string wholeNumber(const std::string& text)
{
    if (text.empty()) return {};
    const auto d = rr::Decimal::parse(text);
    return d ? d->toString(0) : text;
}

// The first column of the first row of a read-only summary; "" when none or null.
std::string firstValue(rr::data::Tdm& dm, const std::string& sql, const std::vector<Value>& params)
{
    auto r = dm.db.execParams(sql, params);
    return r.rows() > 0 && !r.isNull(0, 0) ? r.text(0, 0) : std::string();
}

long long intOrZero(const std::string& s)
{
    try {
        return s.empty() ? 0 : std::stoll(s);
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

TfArataPersoana::TfArataPersoana(rr::data::Tdm& dm, QWidget* parent)
    : BaseDialog(parent), dm_(dm), ui_(std::make_unique<Ui::TfArataPersoana>())
{
    ui_->setupUi(this);
    setObjectName("fArataPersoana");
    setFixedSize(size());
    ui_->Label18->setMinimumWidth(340);
    ui_->Label18->setMaximumWidth(340);
    ui_->DBGrid5->setDataSource(&dm_.sqPersoaneSporuri, {{"denumire", "Denumire spor", 180}, {"procent", "Procent", 60},
                                                        {"suma", "Suma", 70}, {"datamodificarii", "Data modificarii/acordarii", 150}});
    ui_->JvDBGrid1->setDataSource(&dm_.sqManera2, {{"nume", "Nume", 180}, {"cnp", "CNP", 110},
                                                  {"esteinintretinere", "In intretinere", 90}, {"tip", "Tip", 110}});
    ui_->DBGrid6->setDataSource(&dm_.sPersoaneConturi, {{"denumire", "Banca", 220}, {"simbol", "Simbol", 120}});
    ui_->DBGrid3->setDataSource(&dm_.sqManevra, {{"serie", "Serie", 60}, {"numar", "Numar", 70}, {"dela", "De la", 85},
                                                {"panala", "Pana la", 85}, {"nrzile", "Zile", 50},
                                                {"zilecalendaristice", "Zile calendaristice", 120}});
    ui_->JvDBGrid2->setDataSource(&dm_.sqManevra3, {{"den_luna", "Luna", 140}, {"zileco", "zile co", 70}});
    for (auto* g : {ui_->DBGrid5, ui_->JvDBGrid1, ui_->DBGrid6, ui_->DBGrid3, ui_->JvDBGrid2})
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(ui_->Prima, &QPushButton::clicked, this, &TfArataPersoana::PriorPerson);
    connect(ui_->Ultima, &QPushButton::clicked, this, &TfArataPersoana::NextPerson);
    connect(ui_->j4, &QPushButton::clicked, this, &QDialog::reject);
    ui_->j4->setAutoDefault(false);
}

TfArataPersoana::~TfArataPersoana() = default;

void TfArataPersoana::showEvent(QShowEvent* event)
{
    BaseDialog::showEvent(event);
    if (auto* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
    try {
        FillSheet();
    } catch (const std::exception& e) {
        rr::dialogs().error(e.what());
    }
    ui_->DBGrid3->setFocus(Qt::OtherFocusReason);
}

void TfArataPersoana::PriorPerson()
{
    if (dm_.tPersonal.active()) dm_.tPersonal.prior();
    FillSheet();
}

void TfArataPersoana::NextPerson()
{
    if (dm_.tPersonal.active()) dm_.tPersonal.next();
    FillSheet();
}

void TfArataPersoana::closeQueries()
{
    dm_.qManevra.close();
    dm_.qManevra2.close();
    dm_.qManevra3.close();
    dm_.qPersoaneSporuri.close();
    dm_.qPersoaneConturi.close();
}

void TfArataPersoana::done(int result)
{
    closeQueries();
    BaseDialog::done(result);
}

void TfArataPersoana::FillSheet()
{
    auto& p = dm_.tPersonal;
    dm_.qManevra2.close();
    dm_.qManevra3.close();
    dm_.qPersoaneSporuri.close();
    dm_.qPersoaneConturi.close();
    dm_.qManevra.close();
    if (!p.active() || p.isEmpty()) return;
    const auto text = [&](const char* f) { return p.field(f).asString(); };
    const auto set = [](QLabel* l, const std::string& s) { l->setText(QString::fromStdString(s)); };
    const std::string S = dm_.prefixSchema;
    const int Y = dm_.anulCurent, M = dm_.lunaCurenta;
    const long long P = p.field("id").asLargeInt();
    const std::string ps = std::to_string(P);

    set(ui_->Label1, text("nume") + " " + text("initiala") + " " + text("prenume"));
    // The person's pay line of the working month (none: an empty pay rate below).
    bool payLine = false;
    if (dm_.tSalarizare.active()) payLine = dm_.tSalarizare.locate("idpers;luna;anul", {P, M, Y});

    set(ui_->Label6, "Sectia: " + firstValue(dm_, "select denumire from " + S + "sectii where id = $1",
                                             {p.field("idsectie").asLargeInt()}));
    set(ui_->CNP, "CNP: " + text("cnp"));
    set(ui_->marca, "Marca: " + text("marca"));
    set(ui_->functia, "Functia: " + text("functia"));
    set(ui_->Label5, "Data angajarii: " + shortDate(p.field("dataangajarii")));
    set(ui_->Label2, "Data plecarii: " + shortDate(p.field("dataplecarii")));

    static const char* contracts[] = {"", "CONTRACT INDIVIDUAL DE MUNCA", "CONTRACT DE UCENICIE LA LOCUL DE MUNCA",
                                      "CONTRACT DE MUNCA LA DOMICILIU", "CONTRACT DE MUNCA TEMPORARA",
                                      "PERSONAL DETASAT (POLITISTI)"};
    const int tc = p.field("tip_contract").isNull() ? 0 : p.field("tip_contract").asInteger();
    set(ui_->Label3, std::string("Tip contract: ") + (tc >= 1 && tc <= 5 ? contracts[tc] : ""));
    static const char* staff[] = {"", "Personal didactic", "Personal didactic-auxiliar", "Personal executie (nedidactic)"};
    const int regime = rr::reference::WorkingPayRegime(dm_);
    if (regime == 1 || regime == 3) {
        const int tcd = p.field("tipcadru").isNull() ? 0 : p.field("tipcadru").asInteger();
        set(ui_->Label4, std::string("Tip salariat: ") + (tcd >= 1 && tcd <= 3 ? staff[tcd] : ""));
    } else {
        ui_->Label4->clear();
    }
    set(ui_->Label7, "Casa de asigurari: " + firstValue(dm_, "select denumire from " + S + "casesanatate where id = $1",
                                                       {p.field("idcasaasigurari").asLargeInt()}));
    set(ui_->Label8, "Vechime: " + text("vechime_aa") + " ani si " + text("vechime_ll") + " luni.");

    std::string act = "Act de identitate";
    if (!p.field("id_tip_act_identitate").isNull()) {
        auto r = dm_.db.execParams("select tip_act_identitate_denumire from " + S + "tip_act_identitate where id = $1",
                                   {p.field("id_tip_act_identitate").asLargeInt()});
        if (r.rows() > 0) act += "  tip " + (r.isNull(0, 0) ? std::string() : r.text(0, 0));
    }
    set(ui_->Label12, act);
    set(ui_->Label13, "Serie: " + text("seriabi"));
    set(ui_->Label14, "Numar: " + text("numarulbi"));
    set(ui_->Label15, "Eliberat de: " + text("elibde"));
    set(ui_->Label16, "la data de: " + (p.field("elibla").type() == rr::data::FieldType::Date ? shortDate(p.field("elibla"))
                                                                                              : text("elibla")));

    std::string address = text("strada").empty() ? std::string("Str. ") : rr::StreetWithPrefix("Str. ", text("strada"));
    const std::pair<const char*, const char*> parts[] = {{"nr", " nr. "},      {"bloc", " bloc "}, {"scara", " scara "},
                                                         {"etaj", " et. "},    {"ap", " ap. "},    {"sector", " sector "},
                                                         {"codpostal", " cod postal "}};
    for (const auto& [col, word] : parts)
        if (p.hasField(col) && !text(col).empty()) address += word + text(col);
    if (!p.field("idlocalitate").isNull()) {
        auto r = dm_.db.execParams("select l.nume, j.nume from " + S + "localitati as l left join " + S +
                                       "judete as j on j.id = l.idjudet where l.id = $1",
                                   {p.field("idlocalitate").asLargeInt()});
        if (r.rows() > 0) {
            address += " " + (r.isNull(0, 0) ? std::string() : r.text(0, 0));
            if (!r.isNull(0, 1)) address += " " + r.text(0, 1);
        }
    }
    set(ui_->Label18, "Adresa: " + address);
    set(ui_->Label19, "Carte de munca serie " + text("serie_carte") + " numar " + text("nr_carte"));
    set(ui_->Label20, "Contract de munca serie " + text("serie_contract") + " numar " + text("nr_contract"));
    set(ui_->Label21, "ITM  numar " + text("nr_itm") + " data " + shortDate(p.field("data_itm")));
    set(ui_->Label11, "Norma: " + text("orepezi") + " ore din " + text("orenormale") + " ore.");
    set(ui_->Label10, " Salariul de incadrare: " + (payLine ? wholeNumber(dm_.tSalarizare.field("tarifar").asString()) : std::string()));
    set(ui_->Label9, std::string(" Salariul negociat la norma medie :") + (p.field("tarifarlamedie").asBoolean() ? "DA" : "NU"));

    for (auto* q : {&dm_.qPersoaneSporuri, &dm_.qPersoaneConturi}) {
        q->close();
        q->paramByName("idpers") = P;
        q->paramByName("luna") = M;
        q->paramByName("anul") = Y;
        q->open();
    }

    dm_.qManevra2.setSql("select (nume||' '||prenume) as nume, cnp, esteinintretinere,(case when tip=0 then  'Alti "
                         "intretinuti' when tip=1 then  'Sot/Sotie' when tip=2 then  'Copii' end) as tip from " + S +
                         "coasigurati where idpers = " + ps);
    dm_.qManevra2.open();

    // The last twelve months: the previous year after the working month, and the working year.
    const std::string window = " where ((anul = " + std::to_string(Y - 1) + " and luna > " + std::to_string(M) +
                               ") or anul = " + std::to_string(Y) + ") and idpers = " + ps;
    dm_.qManevra.setSql("select sum (nrzile) as zilel, sum(panala-dela+1) as zilec from " + S + "concediimedicale" + window);
    dm_.qManevra.open();
    set(ui_->ll1, "Total zile lucratoare - medical = " + std::to_string(intOrZero(dm_.qManevra.field("zilel").asString())));
    set(ui_->ll2, "Toal zile calendaristice - medial = " + std::to_string(intOrZero(dm_.qManevra.field("zilec").asString())));
    dm_.qManevra.close();
    dm_.qManevra.setSql("select *, (panala-dela+1) as zilecalendaristice from " + S + "concediimedicale" + window +
                        " order by luna");
    dm_.qManevra.open();

    dm_.qManevra3.setSql("select (case luna when 1 then 'Ianuarie' when 2 then 'Februarie' when 3 then 'Martie' when 4 "
                         "then 'Aprilie' when 5 then 'Mai' when 6 then 'Iunie' when 7 then 'Iulie' when 8 then 'August' "
                         "when 9 then 'Septembrie' when 10 then 'Octombrie' when 11 then 'Noiembrie' when 12 then "
                         "'Decembrie' end) as den_luna, zileco from " + S + "salarizare where anul = " + std::to_string(Y) +
                         " and idpers = " + ps + " and zileco > 0 order by luna");
    dm_.qManevra3.open();
}

} // namespace rr::personnel
