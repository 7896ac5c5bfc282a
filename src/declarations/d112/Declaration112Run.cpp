#include "declarations/d112/Declaration112Run.h"

#include "declarations/DeclarationChecks.h"
#include "declarations/d112/DeclarationFiles.h"
#include "declarations/d112/EmployerHeader.h"
#include "declarations/d112/EmployerSections.h"
#include "declarations/d112/InsuredSections.h"
#include "declarations/d112/OutsideIncome.h"
#include "declarations/d112/PersonLoop.h"

#include "data/ArrayLiteral.h"
#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/DbError.h"
#include "data/Settings.h"
#include "data/Tdm.h"
#include "data/Textra_dm.h"
#include "preview/ReportTexts.h"
#include "ground/Dialogs.h"
#include "ground/Installation.h"
#include "ground/JsonText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

namespace rr::declarations::d112 {

namespace fs = std::filesystem;

namespace {

struct RunCancelled {};

// Trimmed as the declaration trims: blanks and control characters off both ends.
std::string trimmed(std::string_view s) { return rr::preview::TrimReportWord(s); }

rr::Decimal exact(const rr::data::Result& r, const char* column)
{
    const int c = r.columnIndex(column);
    if (c < 0 || r.rows() == 0) return {};
    return rr::Decimal::parse(r.text(0, c)).value_or(rr::Decimal());
}

int whole(const rr::data::Result& r, const char* column)
{
    const int c = r.columnIndex(column);
    if (c < 0 || r.rows() == 0 || r.isNull(0, c)) return 0;
    return int(Rounded(rr::Decimal::parse(r.text(0, c)).value_or(rr::Decimal())));
}

} // namespace

std::string DeclarationFileName(const std::string& cui, const Period& period)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "_%04d_%02d.xml", period.year, period.month);
    return "d112_" + DeclaredFiscalCode(cui) + buffer;
}

Declaration112Run::Declaration112Run(rr::data::Tdm& dm, rr::data::Textra_dm& extra, RunHost& host)
    : dm_(dm), extra_(extra), host_(host)
{
    auto at = [this](void (Declaration112Run::*stage)(RunState&)) {
        return [this, stage](RunState& s) { (this->*stage)(s); };
    };
    stages_ = {
        {"Parametrii lunii", at(&Declaration112Run::monthParameters)},
        {"Setarile statiei de lucru", at(&Declaration112Run::workstation)},
        {"Contributii plafonate", at(&Declaration112Run::cappedContributions)},
        {"Sablonul perioadei", at(&Declaration112Run::loadTemplate)},
        {"Radacina declaratiei", at(&Declaration112Run::rootAttributes)},
        {"Angajatorul", at(&Declaration112Run::employerHeader)},
        {"Contoare", at(&Declaration112Run::counters)},
        {"Somaj tehnic luni precedente", at(&Declaration112Run::lookBack)},
        {"Asigurati", at(&Declaration112Run::persons)},
        {"Zilieri si alti beneficiari", at(&Declaration112Run::outsideIncome)},
        {"Verificarea finala a asiguratilor", at(&Declaration112Run::finalPass)},
        {"Contributiile angajatorului si obligatiile", at(&Declaration112Run::employerAmounts)},
        {"Sectiunile angajatorului", at(&Declaration112Run::employerSections)},
    };
}

RunResult Declaration112Run::fail(RunResult::Outcome outcome, const std::string& message, bool error)
{
    if (!message.empty()) {
        if (error)
            rr::dialogs().error(message);
        else
            rr::dialogs().warning(message, "ATENTIE!");
    }
    RunResult r;
    r.outcome = outcome;
    r.message = message;
    return r;
}

RunResult Declaration112Run::run(const RunOptions& options)
{
    if (rr::data::RefusedToVisitor(dm_)) return fail(RunResult::Outcome::Refused, {}, false);
    options_ = options;
    state_ = std::make_unique<RunState>();
    RunState& s = *state_;
    s.period = {dm_.lunaCurenta, dm_.anulCurent};

    // Refused before anything starts: a month the run cannot declare, a company whose fiscal
    // code cannot name a file.
    try {
        const rr::data::Result p = dm_.db.execParams(
            "select zilelucratoare from " + dm_.prefixSchema + "parametri where luna = $1 and anul = $2",
            {s.period.month, s.period.year});
        if (p.rows() == 0 || whole(p, "zilelucratoare") == 0) return fail(RunResult::Outcome::Refused, kNoParameters, false);
        const rr::data::Result c = dm_.db.execParams("select coalesce(cui, '') from public.scheme_salarii where id = $1", {dm_.idFirma});
        const std::string cui = c.rows() ? c.text(0, 0) : std::string();
        if (cui.find('/') != std::string::npos || cui.find('\\') != std::string::npos)
            return fail(RunResult::Outcome::Refused, kBadFiscalCode, false);
    } catch (const rr::data::DbError& e) {
        return fail(RunResult::Outcome::Failed, std::string("Declaratia nu se poate genera: ") + e.what(), true);
    }

    // The checks of the month, before anything is posted or written.
    if (review) {
        rr::declarations::CheckList list;
        try {
            list = rr::declarations::CheckMonthDeclaration(
                dm_, "Declaratia 112 " + std::to_string(s.period.month) + "/" + std::to_string(s.period.year));
        } catch (const rr::data::DbError& e) {
            return fail(RunResult::Outcome::Failed, std::string("Declaratia nu se poate genera: ") + e.what(), true);
        }
        if (!review(list))
            return fail(list.refused() ? RunResult::Outcome::Refused : RunResult::Outcome::Cancelled, {}, false);
    }

    // 1. Pending edits of the month's rows.
    try {
        if (extra_.ta12.active() && extra_.ta12.isEditing()) extra_.ta12.post();
        if (extra_.tCap2.active() && extra_.tCap2.isEditing()) extra_.tCap2.post();
    } catch (const std::exception& e) {
        return fail(RunResult::Outcome::Failed, std::string("Datele lunii nu au putut fi salvate: ") + e.what(), true);
    }

    host_.begin();
    struct End {
        RunHost& host;
        bool open = true;
        void close()
        {
            if (open) host.end();
            open = false;
        }
        ~End() { close(); }
    } waitWindow{host_};

    for (const Stage& stage : stages_) {
        if (!stage.body) continue;
        host_.progress(stage.name);
        s.currentPerson.clear();
        try {
            stage.body(s);
        } catch (const RunCancelled&) {
            waitWindow.close();
            return fail(RunResult::Outcome::Cancelled, {}, false);
        } catch (const RunRefused& e) {
            waitWindow.close();
            return fail(RunResult::Outcome::Refused, e.what(), false);
        } catch (const std::exception& e) {
            waitWindow.close();
            std::string m = "Generarea declaratiei s-a oprit la etapa \"" + stage.name + "\"";
            if (!s.currentPerson.empty()) m += ", la persoana " + s.currentPerson;
            m += ":\n" + std::string(e.what()) + "\nNu s-a modificat nimic.";
            return fail(RunResult::Outcome::Failed, m, true);
        }
    }
    RunResult r = save(s);
    waitWindow.close();
    return r;
}

// ---------------------------------------------------------------------------------- stages

void Declaration112Run::monthParameters(RunState& s)
{
    const rr::data::Result p = dm_.db.execParams(
        "select * from " + dm_.prefixSchema + "parametri where luna = $1 and anul = $2", {s.period.month, s.period.year});
    if (p.rows() == 0) return;
    s.zilelucratoare = whole(p, "zilelucratoare");
    s.salmediu = whole(p, "salmediu");
    s.salminim = whole(p, "salminim");
    s.procentcam = exact(p, "procentcam");
    s.procentsomajangajator = exact(p, "procentsomajangajator");
    s.procentcassangajat = exact(p, "procentcassangajat");
    s.procentcassangajator = exact(p, "procentcassangajator");
    s.procentfambp = exact(p, "procentfambp");
    s.debit_fambp = exact(p, "debit_fambp");
    s.procentcci = exact(p, "procentcci");
    s.procentgarantare = exact(p, "procentgarantare");
    s.procentcasangajator = exact(p, "procentcasangajator");
    s.procentcasgrupa2 = exact(p, "procentcasgrupa2");
    s.procentcasgrupa1 = exact(p, "procentcasgrupa1");
    const int c = p.columnIndex("participare");
    s.participare = c >= 0 && rr::data::isBooleanTrueText(p.text(0, c));
    // what the pay lines are read with; the figures the law fixes for the period from
    // valori_legale where the month's row does not hold them
    const rr::data::Result f = dm_.db.execParams(
        "select coalesce(p.salminim_constructii, (v.f ->> 'salminim_constructii')::numeric, 0), "
        "coalesce(p.salminim_studii_superioare, (v.f ->> 'salminim_studii_superioare')::numeric, 0), "
        "coalesce(p.plafon_cam_constructii, (v.f ->> 'plafon_cam_constructii')::numeric, 0) from " + dm_.prefixSchema +
            "parametri p cross join (select " + dm_.prefixSchema + "valori_legale_luna($1, $2, '{}', true) as f) v "
            "where p.luna = $1 and p.anul = $2 order by p.id limit 1",
        {s.period.month, s.period.year});
    auto flag = [&](const char* column) {
        const int k = p.columnIndex(column);
        return k >= 0 && rr::data::isBooleanTrueText(p.text(0, k));
    };
    MonthParameters& m = s.pay;
    m.zilelucratoare = s.zilelucratoare;
    m.salminim = s.salminim;
    m.tipsalarizare = whole(p, "tipsalarizare");
    m.participare = s.participare;
    m.sanatate_profit = flag("sanatate_profit");
    m.cas_la_cadou = flag("cas_la_cadou");
    m.suspendare_cfs = flag("suspendare_cfs");
    m.suspendare_nemotivate = flag("suspendare_nemotivate");
    m.indemnizatiifarafambp = flag("indemnizatiifarafambp");
    m.procentgarantare = s.procentgarantare;
    m.salmediu = s.salmediu;
    m.intraOUG144 = flag("intraoug144");
    m.procentcassangajat = s.procentcassangajat;
    m.procentimpozit = exact(p, "procentimpozit");
    m.contributii_la_diurna = flag("contributii_la_diurna");
    m.sei_tichete = flag("sei_tichete");
    if (f.rows()) {
        m.salminim_constructii = Rounded(rr::Decimal::parse(f.text(0, 0)).value_or(rr::Decimal()));
        m.salminim_studii_superioare = Rounded(rr::Decimal::parse(f.text(0, 1)).value_or(rr::Decimal()));
        m.plafon_cam_constructii = Rounded(rr::Decimal::parse(f.text(0, 2)).value_or(rr::Decimal()));
    }
    s.schemaPrefixes = {dm_.prefixSchema};
    const rr::data::Result omit = dm_.db.execParams(
        "select valoare from " + dm_.prefixSchema + "alteconfigurari where nume = $1 order by id limit 1", {"omitCasBaseInB4_3"});
    s.omitCasBaseInB4_3 = omit.rows() > 0 && trimmed(omit.text(0, 0)) == "1";
    // Every work point's sums start at zero; the stages add to them.
    s.workPoints.clear();
    s.cumulatedTaxByCode.clear();
    s.seatWithoutWorkPoint = WorkPointSums{};
    const rr::data::Result w = dm_.db.exec("select id from " + dm_.prefixSchema + "punctelucru order by id");
    for (int i = 0; i < w.rows(); ++i) s.workPoints[std::stoll(w.text(i, 0))] = WorkPointSums{};
}

void Declaration112Run::workstation(RunState& s)
{
    s.exeFolder = dm_.installationFolder;
    const rr::data::IniFile ini((fs::path(dm_.installationFolder) / "app.ini").string());
    s.runtimeVersion = ini.readString("Configurari", "Versiune Java", "1.6");
    s.CamConstr225 = ini.readString("Configurari", "CamConstr225", "0") == "1";
}

void Declaration112Run::cappedContributions(RunState& s)
{
    if (!s.period.exactly(2016, 4)) return;
    const rr::data::Result r = dm_.db.execParams(
        "select valoare from " + dm_.prefixSchema + "alteconfigurari where nume = $1 order by id limit 1", {"askCappedContributions"});
    if (r.rows() == 0 || trimmed(r.text(0, 0)) != "1") return;
    s.askCappedContributions = true;
    if (rr::dialogs().askYesNo(kCappedQuestion, "ATENTIE!")) s.uncappedContributions = false;
}

void Declaration112Run::loadTemplate(RunState& s)
{
    const TemplateRow& row = TemplateFor(s.period);
    const std::string path = (fs::path(s.exeFolder) / "data" / row.file).string();
    if (!s.document.load(path))
        throw RunRefused("Sablonul declaratiei " + path + " nu se poate folosi: " + s.document.error() + ".");
    s.root = s.document.root();
}

void Declaration112Run::rootAttributes(RunState& s)
{
    using D = DeclarationDocument;
    D::set(s.root, "luna_r", s.period.month);
    D::set(s.root, "an_r", s.period.year);
    s.previousPeriod = s.period.back(1);
    D::set(s.root, "d_rec", options_.corrective ? 1 : 0);
    if (options_.corrective && s.period.from(2012, 7)) {
        const std::string& t = options_.correctiveType;
        const int type = !t.empty() && std::isdigit(static_cast<unsigned char>(t[0])) ? t[0] - '0' : 1;
        D::set(s.root, "tip_rec", type);
    }
    const std::string& json = dm_.responsabilDeclaratie;
    if (json.size() >= 4) {
        for (const char* key : {"nume_declar", "prenume_declar", "functie_declar"}) D::set(s.root, key, rr::JsonGetValue(json, key));
        return;
    }
    const rr::data::Result r = dm_.db.execParams(
        "select p.nume, p.prenume, p.functia from " + dm_.prefixSchema + "responsabili as r, " + dm_.prefixSchema +
            "personal as p where r.idpers = p.id and r.declaratie = $1 order by r.id limit 1",
        {1});
    if (r.rows() == 0) return;
    D::set(s.root, "nume_declar", r.text(0, 0));
    D::set(s.root, "prenume_declar", r.text(0, 1));
    D::set(s.root, "functie_declar", r.text(0, 2));
}

void Declaration112Run::employerHeader(RunState& s)
{
    const EmployerRead read = ReadEmployerFacts(dm_, s.period);
    if (!read.seatFound) throw RunRefused(kNoSeatHouse);
    s.employer = WriteEmployerHeader(s.document, s.period, read.facts);
    s.constructionRegime = ConstructionRegime(s.period, read.facts);
}

void Declaration112Run::counters(RunState& s) { s.nextIdAsig = 1; }

void Declaration112Run::persons(RunState& s) { ReadPersons(dm_.db, s, options_.corrective); }

void Declaration112Run::outsideIncome(RunState& s)
{
    const std::string& p = dm_.prefixSchema;
    const std::vector<OutsideIncomeRow> rows = ReadOutsideIncome(dm_.db, p, s.period);
    if (const auto undeclared = UndeclaredContributionsMessage(dm_.db, p, s.period)) rr::dialogs().information(*undeclared);
    if (const auto uncarried = UncarriedAmountsMessage(rows, s.period)) rr::dialogs().information(*uncarried);
    std::unordered_map<long long, std::string> houses;
    const rr::data::Result h = dm_.db.exec("select id, abreviere from " + p + "casesanatate where abreviere is not null");
    for (int i = 0; i < h.rows(); ++i) houses.emplace(std::stoll(h.text(i, 0)), h.text(i, 1));
    InsuredRun run{s.document,     s.period,  s.pay,   options_.corrective, s.constructionRegime, s.nextIdAsig, s.totals,
                   s.unemploymentCodes, s.insuredByCode, [](const std::string& m) { rr::dialogs().information(m); },
                   s.omitCasBaseInB4_3, s.prevStMonths, s.prevStSecondOnly, nullptr};
    OutsideIncomeFacts facts;
    facts.houses = &houses;
    facts.workPointId = s.lastOpenWorkPointId;
    const OutsideIncomeWritten written = WriteOutsideIncome(run, rows, facts);
    if (written.workPointTax != 0) {
        if (const auto wp = s.workPoints.find(s.lastOpenWorkPointId); wp != s.workPoints.end())
            wp->second.impozit += written.workPointTax;
        else
            s.seatWithoutWorkPoint.impozit += written.workPointTax;
    }
    // the distinct codes of the persons insured for unemployment
    std::vector<std::string> codes = s.unemploymentCodes;
    std::sort(codes.begin(), codes.end());
    s.counts.insuredPersonCount = std::int64_t(std::unique(codes.begin(), codes.end()) - codes.begin());
}

void Declaration112Run::finalPass(RunState& s) { s.counts = CountInsured(s.document, s.period, s.counts.insuredPersonCount); }

void Declaration112Run::employerAmounts(RunState& s)
{
    const std::string& p = dm_.prefixSchema;
    // the form's figures of the month (posted before the run)
    EmployerFormFields& f = s.form;
    const rr::data::Result a = dm_.db.execParams(
        "select impozitzilieri, deducere_impozit_sportivi, ajutordeces, nrcazit, nrppit, sumait, tsumait, nrcaztt, nrpptt, "
        "sumatt, tsumatt, nrcazrt, nrpprt, sumart, tsumart, nrcazcc, nrppcc, sumacc, tsumacc from " + p +
            "a12 where ln = $1 and an = $2 order by id limit 1",
        {s.period.month, s.period.year});
    f.impozitzilieri = whole(a, "impozitzilieri");
    f.deducere_impozit_sportivi = whole(a, "deducere_impozit_sportivi");
    f.ajutordeces = whole(a, "ajutordeces");
    const char* const kinds[] = {"it", "tt", "rt", "cc"};
    const char* const columns[] = {"nrcaz", "nrpp", "suma", "tsuma"};
    for (int line = 0; line < 4; ++line)
        for (int k = 0; k < 4; ++k) f.accidentLines[std::size_t(line)][std::size_t(k)] = whole(a, (std::string(columns[k]) + kinds[line]).c_str());
    const rr::data::Result c = dm_.db.execParams("select * from " + p + "cap2 where ld = $1 and ad = $2 order by id limit 1",
                                                 {s.period.month, s.period.year});
    const auto& pairs = SubsidyPairs();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        f.subsidies[i][0] = whole(c, pairs[i].reclaimed);
        f.subsidies[i][1] = whole(c, pairs[i].returned);
    }
    // the employer's contributions, then the obligation rows
    ContributionParameters m;
    m.zilelucratoare = s.zilelucratoare;
    m.salminim = s.salminim;
    m.salmediu = s.salmediu;
    m.procentcam = s.procentcam;
    m.procentsomajangajator = s.procentsomajangajator;
    m.procentcassangajator = s.procentcassangajator;
    m.procentcassangajat = s.procentcassangajat;
    m.procentfambp = s.procentfambp;
    m.debit_fambp = s.debit_fambp;
    m.procentcci = s.procentcci;
    m.procentgarantare = s.procentgarantare;
    m.procentcasangajator = s.procentcasangajator;
    m.procentcasgrupa1 = s.procentcasgrupa1;
    m.procentcasgrupa2 = s.procentcasgrupa2;
    m.contributiiLaDiurna = s.pay.contributii_la_diurna;
    m.camConstr225 = s.CamConstr225;
    m.constructionRegime = s.constructionRegime;
    m.uncappedApril2016 = s.period.exactly(2016, 4) && s.askCappedContributions && s.uncappedContributions;
    s.employerContributions = ComputeEmployerContributions(s.period, s.totals, s.counts, m, f);
    s.obligations = ReadObligationRows(dm_.db, p);
    const std::vector<std::string> missing = FillObligationRows(s.obligations, s.period, s.totals, s.employerContributions, f);
    if (!missing.empty()) throw RunRefused(MissingObligationsMessage(missing));
}

void Declaration112Run::employerSections(RunState& s)
{
    const std::string& p = dm_.prefixSchema;
    const Period& period = s.period;
    WriteEmployerSectionA(s.document, period, s.obligations, s.totals);
    WriteEmployerSectionB(s.document, period, s.counts, s.totals, s.employerContributions, s.form);
    const bool deceasedMonths = period.from(2017, 10);
    std::vector<DeceasedPerson> deceased;
    if (deceasedMonths) {
        const rr::data::Result d = dm_.db.execParams(
            "select coalesce(cnp, ''), coalesce(nume, ''), coalesce(certificat, ''), extract(day from data_deces)::int, "
            "extract(month from data_deces)::int, extract(year from data_deces)::int, coalesce(cnp_beneficiar, ''), "
            "coalesce(beneficiar, ''), round(coalesce(cuantum, 0))::bigint from " + p +
                "decedati where luna = $1 and anul = $2 order by id",
            {period.month, period.year});
        for (int i = 0; i < d.rows(); ++i) {
            DeceasedPerson x;
            x.cnp = d.text(i, 0);
            x.nume = d.text(i, 1);
            x.certificat = d.text(i, 2);
            if (!d.isNull(i, 3)) x.dataDeces = DeclarationDate{std::stoi(d.text(i, 3)), std::stoi(d.text(i, 4)), std::stoi(d.text(i, 5))};
            x.cnpBeneficiar = d.text(i, 6);
            x.beneficiar = d.text(i, 7);
            x.cuantum = std::stoll(d.text(i, 8));
            deceased.push_back(std::move(x));
        }
    }
    WriteEmployerSectionsC(s.document, period, s.totals, s.employerContributions, s.form, std::int64_t(deceased.size()));
    // the work points: the run's sums with the clerk's figures of the table
    std::vector<WorkPointTax> points;
    const rr::data::Result w = dm_.db.exec("select id, codfiscal, coalesce(impozitzilieri, 0), coalesce(deducere_impozit_sportivi, 0) from " +
                                           p + "punctelucru order by id");
    for (int i = 0; i < w.rows(); ++i) {
        WorkPointTax x;
        if (!w.isNull(i, 1)) x.codfiscal = w.text(i, 1);
        x.impozitzilieri = std::stoll(w.text(i, 2));
        x.deducereImpozitSportivi = std::stoll(w.text(i, 3));
        if (const auto at = s.workPoints.find(std::stoll(w.text(i, 0))); at != s.workPoints.end()) {
            x.impozit = at->second.impozit;
            x.scutireImpozitConstructii = at->second.scutireImpozitConstructii;
            x.scutireImpozitDiv = at->second.scutireImpozitDiv;
            x.deducereImpozitE4 = at->second.deducereImpozitE4;
        }
        points.push_back(std::move(x));
    }
    auto pointOf = [](std::optional<std::string> code, const WorkPointSums& sums) {
        WorkPointTax x;
        x.codfiscal = std::move(code);
        x.impozit = sums.impozit;
        x.scutireImpozitConstructii = sums.scutireImpozitConstructii;
        x.scutireImpozitDiv = sums.scutireImpozitDiv;
        x.deducereImpozitE4 = sums.deducereImpozitE4;
        return x;
    };
    // the cumulated companies' work points by their fiscal code, after the open company's
    for (const auto& [code, sums] : s.cumulatedTaxByCode) points.push_back(pointOf(code, sums));
    // the lines without a work point count with the seat (F1), once section F is written at all
    if (!points.empty()) points.push_back(pointOf(std::nullopt, s.seatWithoutWorkPoint));
    const rr::data::Result cui = dm_.db.execParams("select coalesce(cui, '') from public.scheme_salarii where id = $1", {dm_.idFirma});
    WriteEmployerSectionsDToG(s.document, period, s.totals, s.employerContributions, points, cui.rows() ? cui.text(0, 0) : std::string(),
                              deceased);
}

void Declaration112Run::lookBack(RunState& s)
{
    if (s.period.before(2020, 4)) return;
    const int deepest = s.period.exactly(2020, 4) ? 1 : 2;
    int found = 0;
    const std::string& p = dm_.prefixSchema;
    for (int k = 1; k <= deepest; ++k) {
        const Period m = s.period.back(k);
        const rr::data::Result r = dm_.db.execParams(
            "select exists (select 1 from " + p + "salarizare as sal, " + p + "personal as pers, " + p +
                "sectii as sect where sal.luna = $1 and sal.anul = $2 and sal.suma_st > 0 and sal.idpers = pers.id "
                "and pers.idsectie = sect.id and sect.tip = 1)",
            {m.month, m.year});
        if (rr::data::isBooleanTrueText(r.text(0, 0))) found = k;
    }
    if (found == 0) return;
    std::vector<std::string> options = {"Fara raportare somaj tehnic luni precedente", "Raportare somaj tehnic luna precedenta"};
    if (found == 2) {
        options.push_back("Raportare somaj tehnic doua luni precedente");
        options.push_back("Raportare somaj tehnic a doua luna precedenta");
    }
    const std::optional<int> chosen = host_.choose(options);
    if (!chosen) throw RunCancelled{};
    s.prevStMonths = found;
    switch (*chosen) {
    case 0: s.prevStMonths = 0; break;
    case 1: s.prevStMonths = 1; break;
    case 2: s.prevStMonths = 2; break;
    case 3:
        s.prevStMonths = 2;
        s.prevStSecondOnly = true;
        break;
    default: break;
    }
}

// ------------------------------------------------------------------------------------ save

void Declaration112Run::applyWrites(RunState& s)
{
    const std::string& p = dm_.prefixSchema;
    ApplyObligationRows(dm_.db, p, s.obligations);
    dm_.db.exec("update " + p + "punctelucru set impozit = 0, scutire_impozit_constructii = 0, scutire_impozit_div = 0, "
                                "deducere_impozit_e4 = 0");
    for (const auto& [id, sums] : s.workPoints) {
        if (sums.impozit == 0 && sums.scutireImpozitConstructii == 0 && sums.scutireImpozitDiv == 0 && sums.deducereImpozitE4 == 0)
            continue;
        dm_.db.execParams("update " + p + "punctelucru set impozit = $1, scutire_impozit_constructii = $2, "
                                          "scutire_impozit_div = $3, deducere_impozit_e4 = $4 where id = $5",
                          {sums.impozit, sums.scutireImpozitConstructii, sums.scutireImpozitDiv, sums.deducereImpozitE4, id});
    }
    // the month's redirected-share allocations of every schema read: 0, then the amounts
    for (std::size_t k = 0; k < s.schemaPrefixes.size(); ++k) {
        const std::string& q = s.schemaPrefixes[k];
        dm_.db.execParams("update " + q + "asigurat_e4_leg set suma = 0 where luna = $1 and anul = $2 and suma is distinct from 0",
                          {s.period.month, s.period.year});
        if (k >= s.taxShareAmounts.size() || s.taxShareAmounts[k].empty()) continue;
        std::vector<std::string> codes, ids, amounts;
        for (const auto& [key, amount] : s.taxShareAmounts[k]) {
            codes.push_back(key.first);
            ids.push_back(std::to_string(key.second));
            amounts.push_back(std::to_string(amount));
        }
        dm_.db.execParams("update " + q + "asigurat_e4_leg as leg set suma = v.suma from unnest($3::text[], $4::int[], $5::int[]) "
                                          "as v(cnp, ide4, suma) where leg.luna = $1 and leg.anul = $2 and leg.cnppers = v.cnp "
                                          "and leg.ide4 = v.ide4",
                          {s.period.month, s.period.year, rr::data::TextArrayLiteral(codes), rr::data::TextArrayLiteral(ids), rr::data::TextArrayLiteral(amounts)});
    }
}

RunResult Declaration112Run::save(RunState& s)
{
    // 1. The folder, with its parents; a failure shows in the dialog or at the write.
    std::error_code ec;
    fs::create_directories(fs::path(options_.outputFolder), ec);
    // 2. The folder dialog.
    const std::optional<std::string> folder = host_.chooseFolder(options_.outputFolder);
    if (!folder) return fail(RunResult::Outcome::Cancelled, {}, false);
    // 3. The closing warnings.
    if (s.stCollectedInMonth) rr::dialogs().warning(kStCollected);
    if (s.personsWithoutDecision.size() >= 4)
        rr::dialogs().warning("Pentru persoanele: \n\r" + s.personsWithoutDecision + " nu sunt inregistrate decizii conf oug 132/2020");

    // 4. and 5. The working copy as built and the declaration file rebuilt, both under
    // temporary names, owner-only.
    const std::string cif = DeclarationDocument::get(s.employer, "cif").value_or("");
    const std::string file = (fs::path(*folder) / DeclarationFileName(cif, s.period)).string();
    // The working copy in the user's own folder: the installation may be shared or read-only.
    const std::string work = DeclarationWorkFolder();
    fs::create_directories(work, ec);
    const std::string workingCopy = (fs::path(work) / "DecUnica.xml").string();
    DeclarationFiles files(work);
    std::string why;
    if (!files.stage(workingCopy, s.document.text(), why))
        return fail(RunResult::Outcome::Failed, "Copia de lucru " + workingCopy + " nu a putut fi scrisa (" + why +
                                                    "). Nu s-a modificat nimic.", true);
    DeclarationDocument rebuilt;
    MergeInsuredSections(s.document, rebuilt, s.period);
    if (!files.stage(file, rebuilt.text(), why))
        return fail(RunResult::Outcome::Failed, "Declaratia " + file + " nu a putut fi scrisa (" + why +
                                                    "). Nu s-a modificat nimic; fisierul de dinainte a ramas.", true);
    // 6. The run's writes committed, then the names: a failed commit leaves the rows and the
    // files as they were (the temporaries go with `files`).
    try {
        rr::data::Transaction tx(dm_.db);
        applyWrites(s);
        tx.commit();
    } catch (const std::exception& e) {
        return fail(RunResult::Outcome::Failed, "Generarea declaratiei s-a oprit la etapa \"Salvare\":\n" + std::string(e.what()) +
                                                    "\nNu s-a modificat nimic.", true);
    }
    std::vector<std::string> unnamed;
    if (!files.name(unnamed)) {
        std::string list;
        for (const std::string& f : unnamed) list += "\n" + f;
        return fail(RunResult::Outcome::Failed,
                    "Sumele declaratiei au fost salvate in baza de date, dar aceste fisiere nu au putut primi numele:" + list +
                        "\nFisierele de dinainte cu aceste nume au ramas neschimbate, iar cele temporare au fost sterse. "
                        "Generati declaratia din nou.",
                    true);
    }
    RunResult r;
    r.outcome = RunResult::Outcome::Saved;
    r.file = file;
    r.workingCopy = workingCopy;
    r.message = "Declaratia a fost salvata:\n" + file;
    rr::dialogs().information(r.message);
    return r;
}

} // namespace rr::declarations::d112
