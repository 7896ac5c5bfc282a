#include "payroll/PayrunOperations.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <functional>

namespace rr::payroll {

using rr::data::Connection;
using rr::data::Null;
using rr::data::Tdm;
using rr::data::Value;

namespace {

const char* const kFailedText = "Operatia a fost anulata, datele au ramas neschimbate.";

// An amount rounded to whole lei in SQL, halves away from zero whatever the sign, through the
// program's one rounding routine.
std::string Lei(const std::string& p, const std::string& x)
{
    return "(sign(" + x + ") * " + p + "rotunjire_lei(abs(" + x + ")))";
}

std::string IdArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "}";
}

// The people of the sections employed in the working month, as the CTE "ang" of a statement
// whose parameters start with $1 month, $2 year, $3 the sections (an int array text) and $4 one
// person (null: all of them). Columns: id, nume, prenume, marca, idsectie, orepezi, tipcadru,
// inacord, the switches of the contributions, intreaga (employed the whole month) and dela,
// panala (the days of the month employed).
std::string Employed(const std::string& p)
{
    return "ang as (select pe.id, pe.nume, pe.prenume, pe.marca, pe.idsectie, coalesce(pe.orepezi, 0) as orepezi, "
           "coalesce(pe.tipcadru, 0) as tipcadru, coalesce(pe.inacord, false) as inacord, "
           "coalesce(pe.platestesomaj, false) as platestesomaj, coalesce(pe.platestecas, false) as platestecas, "
           "coalesce(pe.platestecass, false) as platestecass, coalesce(pe.platesteimpozit, false) as platesteimpozit, "
           "(coalesce(pe.dataangajarii, d.inceput) <= d.inceput and coalesce(pe.dataplecarii, d.sfarsit) >= d.sfarsit) "
           "as intreaga, greatest(coalesce(pe.dataangajarii, d.inceput), d.inceput) as dela, "
           "least(coalesce(pe.dataplecarii, d.sfarsit), d.sfarsit) as panala "
           "from " + p + "personal pe join " + p + "sectii se on se.id = pe.idsectie and coalesce(se.tip, 0) <> 0 "
           "cross join (select make_date($2::int, $1::int, 1) as inceput, "
           "(make_date($2::int, $1::int, 1) + interval '1 month' - interval '1 day')::date as sfarsit) d "
           "where pe.idsectie = any($3::int[]) and coalesce(pe.dataangajarii, d.inceput) <= d.sfarsit "
           "and coalesce(pe.dataplecarii, d.sfarsit) >= d.inceput and ($4::int is null or pe.id = $4::int)) ";
}

// The norm days of a person of "ang": the month's working days ($5) when employed the whole
// month, else the working days of the employment.
std::string NormDays(const std::string& p)
{
    return "(case when a.intreaga then $5::int else " + p + "zile_lucratoare(a.dela, a.panala) end)";
}

struct Person {
    long long id = 0;
    std::string name;   // "NUME PRENUME (marca M)"
    double orepezi = 0;
    bool inacord = false;
    int tipcadru = 0;
};

std::vector<Person> EmployedPeople(Tdm& dm, const std::vector<long long>& sections,
                                   const std::vector<long long>& only = {})
{
    const std::string& p = dm.prefixSchema;
    auto rows = dm.db.execParams(
        "with " + Employed(p) +
            "select a.id, coalesce(a.nume, '') || ' ' || coalesce(a.prenume, '') || ' (marca ' || "
            "coalesce(a.marca::text, '') || ')', a.orepezi, a.inacord, a.tipcadru from ang a "
            "where ($5::int[] is null or a.id = any($5::int[])) "
            "order by array_position($3::int[], a.idsectie::int), a.nume, a.prenume, a.id",
        {dm.lunaCurenta, dm.anulCurent, IdArray(sections), Null{}, only.empty() ? Value(Null{}) : Value(IdArray(only))});
    std::vector<Person> out;
    for (int i = 0; i < rows.rows(); ++i)
        out.push_back({std::stoll(rows.text(i, 0)), rows.text(i, 1), std::stod(rows.text(i, 2)),
                       rr::data::isBooleanTrueText(rows.text(i, 3)), std::stoi(rows.text(i, 4))});
    return out;
}

long long Affected(const rr::data::Result& r) { return r.affectedRows(); }

// The server's message without its severity word.
std::string ServerText(const std::exception& e)
{
    std::string t = e.what();
    for (const char* lead : {"ERROR:  ", "FATAL:  "})
        if (t.rfind(lead, 0) == 0) return t.substr(std::string(lead).size());
    return t;
}

std::string SkipText(const Person& who, const std::string& what)
{
    return who.name + ": numarul de ore pe zi este 0, " + what;
}

// Runs the writes of a command for everybody in one transaction. When they fail, the writes are
// tried again person by person in a transaction that is then rolled back, to name the first
// person they fail for; nothing stays written either way.
void WriteAll(Tdm& dm, const std::vector<Person>& people,
              const std::function<void(const Value& person, OperationResult& r)>& writes, OperationResult& r)
{
    const int depth = dm.db.transactionDepth();
    try {
        rr::data::Transaction tx(dm.db);
        writes(Null{}, r);
        tx.commit();
        r.done = true;
        return;
    } catch (const std::exception& e) {
        r.done = false;
        r.payLines = r.payLinesCreated = r.attendanceRows = 0;
        r.refusal = std::string(kFailedText) + "\n" + ServerText(e);
    }
    if (dm.db.transactionDepth() != depth) return;
    try {
        rr::data::Transaction probe(dm.db);
        for (const Person& who : people) {
            dm.db.begin();
            try {
                OperationResult scratch;
                writes(Value(who.id), scratch);
                dm.db.rollback();
            } catch (const std::exception& e) {
                dm.db.rollback();
                r.refusal = std::string(kFailedText) + "\nEroare la " + who.name + ": " + ServerText(e);
                return;
            }
        }
    } catch (const std::exception&) {
        // The first message stands.
    }
}

} // namespace

bool MayWrite(const Tdm& dm) { return !(dm.guest && !dm.administrare); }

long long RoundLei(rr::Decimal amount) { return amount.round(0).raw() / rr::Decimal::kOne; }


namespace {
std::optional<std::string> MonthValue(Tdm& dm, const std::string& column)
{
    return dm.db
        .execParams("select " + column + " from " + dm.prefixSchema +
                        "parametri where luna = $1 and anul = $2 order by id limit 1",
                    {dm.lunaCurenta, dm.anulCurent})
        .scalar();
}

int MonthInt(Tdm& dm, const std::string& column)
{
    auto v = MonthValue(dm, "coalesce(" + column + ", 0)::int");
    return v ? std::stoi(*v) : 0;
}

// The refusals every command makes before it writes anything.
bool Refused(Tdm& dm, const std::vector<long long>& sections, OperationResult& r)
{
    if (!MayWrite(dm)) {
        r.refusal = kNoRightsText;
        return true;
    }
    if (sections.empty()) {
        r.refusal = "Nu a fost selectata nicio sectie.";
        return true;
    }
    return false;
}

// A percent typed into a prompt: a number from 0 up.
bool BadPercent(const std::string& text, rr::Decimal& out, OperationResult& r)
{
    auto v = ParsePercent(text);
    if (!v) {
        r.refusal = kNotANumberText;
        return true;
    }
    if (*v < rr::Decimal()) {
        r.refusal = kBadValueText;
        return true;
    }
    out = *v;
    return false;
}

// Creates the missing pay lines of the working month for the people of the sections employed
// in the month (one person, or all when person is null) that the condition on "a" keeps.
long long CreateMissingPayLines(Tdm& dm, const Value& person, const std::vector<long long>& sections,
                                const std::string& keep = "true")
{
    const std::string& p = dm.prefixSchema;
    return Affected(dm.db.execParams(
        "with " + Employed(p) + "insert into " + p + "salarizare (idpers, luna, anul) select a.id, $1::int, $2::int " +
            "from ang a where " + keep + " and not exists (select 1 from " + p +
            "salarizare s where s.idpers = a.id and s.luna = $1::int and s.anul = $2::int) order by a.id",
        {dm.lunaCurenta, dm.anulCurent, IdArray(sections), person}));
}
} // namespace

int MonthWorkingDays(Tdm& dm) { return MonthInt(dm, "zilelucratoare"); }

rr::WorkingMonth WorkingMonthOf(Tdm& dm)
{
    return {[&dm] { return dm.lunaCurenta; }, [&dm] { return MonthWorkingDays(dm); }};
}

int MonthPayRegime(Tdm& dm) { return MonthInt(dm, "tipsalarizare"); }

bool HolidayQuestionApplies(Tdm& dm)
{
    const int regime = MonthPayRegime(dm);
    const int m = dm.lunaCurenta;
    return (regime == 1 || regime == 3) && (m == 1 || m == 6 || m == 7 || m == 8 || m == 12);
}

// ---- Timesheet initialisation

std::string TimesheetInitialisationMessage(const OperationResult& r)
{
    std::string text = "Initializarea pontajului s-a incheiat: orele lucrate completate pe " + std::to_string(r.payLines) +
                       (r.payLines == 1 ? " linie" : " linii") + " de salarizare";
    if (r.payLinesCreated > 0)
        text += " (din care " + std::to_string(r.payLinesCreated) + (r.payLinesCreated == 1 ? " noua" : " noi") + ")";
    if (r.attendanceRows > 0)
        text += ", " + std::to_string(r.attendanceRows) + (r.attendanceRows == 1 ? " foaie" : " foi") +
                " de prezenta refacute goale";
    text += ".";
    if (r.payLines == 0) text += "\nNicio persoana angajata in luna nu este in sectiile alese.";
    return text;
}

OperationResult InitialiseTimesheet(Tdm& dm, const TimesheetInitialisation& in)
{
    OperationResult r;
    if (Refused(dm, in.sections, r)) return r;
    const int w = MonthWorkingDays(dm);
    if (in.days < 0 || in.days > w || (in.holidayDays && (*in.holidayDays < 0 || *in.holidayDays > w))) {
        r.refusal = kBadValueText;
        return r;
    }
    const std::string& p = dm.prefixSchema;
    const auto people = EmployedPeople(dm, in.sections);
    const bool holiday = in.holidayDays.has_value();
    const bool corvela = dm.Corvela;

    // Piece-work minutes (Corvela): for the piece-workers outside the holiday case of the
    // teaching staff; their divisions need hours a day and norm days above 0.
    const std::string pieceWorker = std::string("a.inacord") + (holiday ? " and a.tipcadru <> 1" : "");
    std::string prag = "0";
    if (corvela) {
        for (const Person& who : people)
            if (who.inacord && !(holiday && who.tipcadru == 1) && who.orepezi <= 0)
                r.skipped.push_back(SkipText(who, "nu i s-au calculat minutele si bonusul de acord."));
        prag = MonthValue(dm, "coalesce(prag_randament, 0)").value_or("0");
    }

    const Value holidayDays = holiday ? Value(*in.holidayDays) : Value(Null{});
    auto writes = [&](const Value& person, OperationResult& out) {
        const std::vector<Value> base = {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person, w};
        dm.db.execParams("delete from " + p + "prezenta where idsect = any($3::int[]) and luna = $1::int and "
                         "anul = $2::int and ($4::int is null or idpers = $4::int)",
                         {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person});
        if (!corvela) {
            std::string cols = "nume, prenume, marca, idpers, idsect, luna, anul", vals;
            for (int d = 1; d <= 31; ++d) {
                cols += ", minute_" + std::to_string(d);
                vals += ", 0";
            }
            for (int d = 1; d <= 31; ++d) {
                cols += ", causal_" + std::to_string(d);
                vals += ", ''";
            }
            for (const char* c : {"noapte", "invoire_retribuita", "invoire_neretribuita", "suplim1", "oresd",
                                  "suplim2", "orenel", "orenemotivate", "suplimneplatite", "stopproductie"}) {
                cols += std::string(", ") + c;
                vals += ", 0";
            }
            out.attendanceRows += int(Affected(dm.db.execParams(
                "with " + Employed(p) + "insert into " + p + "prezenta (" + cols +
                    ") select a.nume, a.prenume, a.marca::text, a.id, a.idsectie, $1::int, $2::int" + vals +
                    " from ang a order by a.id",
                {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person})));
        }
        out.payLinesCreated += int(CreateMissingPayLines(dm, person, in.sections));

        // The credited days: the teaching staff of the holiday case the norm less the holiday
        // days; the others the days typed, at most the norm of a part of the month.
        const std::string credited =
            std::string("(case when ") + (holiday ? "a.tipcadru = 1" : "false") + " then greatest(0, " + NormDays(p) +
            " - $7::int) when a.intreaga then $6::int else least($6::int, " + NormDays(p) + ") end)";
        const std::vector<Value> params = {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person, w, in.days,
                                           holidayDays};
        out.payLines += int(Affected(dm.db.execParams(
            "with " + Employed(p) + "update " + p + "salarizare s set orelucrate = " + Lei(p, credited + " * a.orepezi") +
                (holiday ? ", zileco = case when a.tipcadru = 1 then $7::int else s.zileco end" : "") +
                " from ang a where s.idpers = a.id and s.luna = $1::int and s.anul = $2::int",
            params)));

        if (corvela) {
            // The minutes of a piece-worker's norm, less the breaks, and the yield threshold.
            const std::vector<Value> cp = {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person, w, prag};
            dm.db.execParams(
                "with " + Employed(p) + "update " + p + "salarizare s set min_acord = trunc(60 * a.orepezi * " +
                    NormDays(p) + " - 20 * " + NormDays(p) + "), min_pauza = 20 * " + NormDays(p) +
                    ", randament = $6::numeric from ang a where s.idpers = a.id and s.luna = $1::int and "
                    "s.anul = $2::int and " + pieceWorker + " and a.orepezi > 0",
                cp);
            if (rr::Decimal::parse(prag).value_or(rr::Decimal()) > rr::Decimal()) {
                // The output bonus: a tenth of the piece-work, overhead and break amounts of the
                // person's one-person calculation.
                dm.db.execParams(
                    "with " + Employed(p) + ", v as (select a.id, s.id as idsal, c.suma_min_acord as acord, "
                        "c.suma_min_regie as regie, c.suma_min_pauza as pauza from ang a join " + p +
                        "salarizare s on s.idpers = a.id and s.luna = $1::int and s.anul = $2::int "
                        "cross join lateral " + p + "calcul_stat(-1, $1::int, $2::int, a.id, 0, 1) c "
                        "where " + pieceWorker + " and a.orepezi > 0 and " + NormDays(p) + " > 0) "
                        "update " + p + "salarizare s set bonus = trunc((v.acord + v.regie + v.pauza) * 0.1) "
                        "from v where s.id = v.idsal",
                    base);
            }
        }
    };
    if (corvela) {
        // A piece-worker employed on no working day of the month has no norm to divide by.
        for (const Person& who : people) {
            if (!who.inacord || (holiday && who.tipcadru == 1) || who.orepezi <= 0) continue;
            auto norm = dm.db.execParams("with " + Employed(p) + "select " + NormDays(p) + " from ang a",
                                         {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), who.id, w});
            if (!norm.empty() && std::stoi(norm.text(0, 0)) <= 0)
                r.skipped.push_back(who.name + ": nu are zile lucratoare in luna, nu i s-a calculat bonusul de acord.");
        }
    }
    WriteAll(dm, people, writes, r);
    return r;
}

// ---- Bonus calculation

OperationResult CalculateBonus(Tdm& dm, const BonusCalculation& in)
{
    OperationResult r;
    if (Refused(dm, in.sections, r)) return r;
    rr::Decimal percent;
    if (BadPercent(in.percent, percent, r)) return r;
    const int m = dm.lunaCurenta;
    if (in.fromMonth < 1 || in.toMonth > m || in.toMonth < in.fromMonth) {
        r.refusal = kBadValueText;
        return r;
    }
    const std::string& p = dm.prefixSchema;
    const int regime = MonthPayRegime(dm);
    const bool live = in.toMonth == m;
    const int lastStored = live ? m - 1 : in.toMonth;
    const bool withAdvance = dm.settings.PrimeAvans;
    const auto people = EmployedPeople(dm, in.sections, in.persons);

    // The signed sum of the components of a row, each in whole lei.
    auto sum = [&](const std::string& t, const std::vector<const char*>& columns) {
        std::string out;
        for (const char* c : columns) {
            std::string col = c;
            std::string sign = " + ";
            if (col[0] == '-') {
                sign = " - ";
                col = col.substr(1);
            }
            const bool plora = col == "sumaplora" || col == "sumacumul";
            std::string term = Lei(p, "coalesce(" + t + "." + col + ", 0)");
            if (plora) term = "(case when $7::int = 1 then " + term + " else 0 end)";
            out += (out.empty() && sign == " + " ? "" : sign) + term;
        }
        return "(" + out + ")";
    };
    const std::string liveSum =
        sum("c", {"seflucrat", "sporuri1", "sporuri2", "sumaco", "sumaoresuplim", "sumaoresd", "sumanoapte",
                  "sumastopproducetie", "drepturibrute", "sumaacord", "diferente", "-penalizari_suma", "sumagarda1",
                  "sumagarda2", "sumaplora", "sumacumul", "suma_min_acord", "suma_min_regie", "suma_min_pauza"});
    const std::string storedSum =
        sum("st", {"seflucrat", "spor1", "spor2", "sumaco", "sumaoresuplimentare", "sumaoresd", "sumanoapte",
                   "sumastopproducetie", "drepturibrute", "sumaacord", "diferente", "-penalizari_suma", "sumagarda1",
                   "sumagarda2", "sumaplora", "sumacumul", "suma_min_acord", "suma_min_regie", "suma_min_pauza"});

    // Contributions of the bonus paid with the advance: whole lei, at least 1 on a positive bonus.
    auto contribution = [&](const char* on, const char* rate) {
        const std::string x = Lei(p, "coalesce(pr." + std::string(rate) + ", 0) * b.bruta / 100");
        return "(case when b." + std::string(on) + " then (case when " + x + " = 0 and b.bruta > 0 then 1 else " + x +
               " end) else 0 end)";
    };

    auto writes = [&](const Value& person, OperationResult& out) {
        for (long long section : in.sections) {
            const std::vector<Value> params = {dm.lunaCurenta, dm.anulCurent, IdArray({section}), person,
                                               in.fromMonth, lastStored, regime, percent,
                                               in.persons.empty() ? Value(Null{}) : Value(IdArray(in.persons))};
            const std::string bruta =
                Lei(p, "(" + std::string(live ? "coalesce(l.s, 0) + " : "") + "coalesce(sto.s, 0)) * " +
                           "(case when $7::int = 2 and coalesce(sl.procrealizari, 0) > 0 then sl.procrealizari::numeric "
                           "else $8::numeric end) / 100");
            std::string sql =
                "with " + Employed(p) +
                (live ? ", c as (select * from " + p + "calcul_stat(($3::int[])[1], $1::int, $2::int, 0, 0, 1)), "
                        "l as (select c.idpers, " + liveSum + " as s from c) "
                      : std::string()) +
                ", sto as (select st.idpers, sum(" + storedSum + ") as s from " + p +
                "salarizare st where st.anul = $2::int and st.luna between $5::int and $6::int "
                "and st.idpers in (select id from ang) group by st.idpers), "
                "b as (select sl.id as idsal, a.platestesomaj, a.platestecas, a.platestecass, a.platesteimpozit, " +
                bruta + " as bruta from ang a join " + p +
                "salarizare sl on sl.idpers = a.id and sl.luna = $1::int and sl.anul = $2::int " +
                (live ? "join l on l.idpers = a.id " : "") + "left join sto on sto.idpers = a.id " +
                "where ($9::int[] is null or a.id = any($9::int[]))), "
                "k as (select b.*, " + contribution("platestesomaj", "procentsomajangajat") + " as somaj, " +
                contribution("platestecas", "procentcasangajat") + " as cas, " +
                contribution("platestecass", "procentcassangajat") + " as sanatate, coalesce(pr.procentimpozit, 0) as "
                "procentimpozit from b left join " + p + "parametri pr on pr.luna = $1::int and pr.anul = $2::int), "
                "t as (select k.*, (case when k.platesteimpozit then " +
                Lei(p, "k.procentimpozit * (k.bruta - k.somaj - k.cas - k.sanatate) / 100") +
                " else 0 end) as impozit from k) "
                "update " + p + "salarizare s set primabruta = t.bruta" +
                (withAdvance ? ", prima_somaj = t.somaj, prima_cas = t.cas, prima_sanatate = t.sanatate, "
                               "prima_impozit = t.impozit, primaneta = t.bruta - t.cas - t.sanatate - t.somaj - t.impozit"
                             : "") +
                " from t where s.id = t.idsal";
            out.payLines += int(Affected(dm.db.execParams(sql, params)));
        }
    };
    WriteAll(dm, people, writes, r);
    return r;
}

// ---- Penalties and reductions initialisation

OperationResult InitialisePenalties(Tdm& dm, const PenaltiesInitialisation& in)
{
    OperationResult r;
    if (Refused(dm, in.sections, r)) return r;
    rr::Decimal reduction, increase;
    if (BadPercent(in.reductionPercent, reduction, r) || BadPercent(in.increasePercent, increase, r)) return r;
    auto days = ParsePercent(in.days);
    if (!days || days->raw() % rr::Decimal::kOne != 0) {
        r.refusal = kNotANumberText;
        return r;
    }
    if (*days < rr::Decimal()) {
        r.refusal = kBadValueText;
        return r;
    }
    const std::string& p = dm.prefixSchema;
    const auto people = EmployedPeople(dm, in.sections);
    auto writes = [&](const Value& person, OperationResult& out) {
        const std::vector<Value> params = {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person, reduction,
                                           increase, *days, in.onGross};
        out.payLinesCreated += int(CreateMissingPayLines(dm, person, in.sections));
        // The penalised hours are truncated: 3 days of 7.5 hours are 22 hours.
        out.payLines += int(Affected(dm.db.execParams(
            "with " + Employed(p) + "update " + p +
                "salarizare s set penalizari_procent = $5::numeric, majorare_15 = $6::numeric, "
                "ore_penalizate = trunc($7::int * a.orepezi), penalizarilabaza = $8::boolean "
                "from ang a where s.idpers = a.id and s.luna = $1::int and s.anul = $2::int",
            params)));
    };
    WriteAll(dm, people, writes, r);
    return r;
}

// ---- Piece-work per section

OperationResult CalculatePieceWork(Tdm& dm, const PieceWorkPerSection& in)
{
    OperationResult r;
    if (Refused(dm, in.sections, r)) return r;
    rr::Decimal percent;
    if (BadPercent(in.percent, percent, r)) return r;
    int z = MonthWorkingDays(dm);
    if (z <= 0) z = 21;
    const std::string& p = dm.prefixSchema;
    const auto people = EmployedPeople(dm, in.sections);
    for (const Person& who : people)
        if (who.orepezi <= 0) r.skipped.push_back(SkipText(who, "nu i s-a calculat acordul."));
    auto writes = [&](const Value& person, OperationResult& out) {
        const std::vector<Value> params = {dm.lunaCurenta, dm.anulCurent, IdArray(in.sections), person, percent, z};
        out.payLinesCreated += int(CreateMissingPayLines(dm, person, in.sections, "a.orepezi > 0"));
        // The hours a day as the contract has them (7.5 stays 7.5); the percent is kept whole
        // in procrealizari, as the column holds it.
        out.payLines += int(Affected(dm.db.execParams(
            "with " + Employed(p) + "update " + p + "salarizare s set procrealizari = $5::numeric, sumaacord = " +
                Lei(p, "coalesce(s.orelucrate, 0) * coalesce(s.tarifar, 0) * $5::numeric / (a.orepezi * $6::int * 100)") +
                " from ang a where s.idpers = a.id and s.luna = $1::int and s.anul = $2::int and a.orepezi > 0",
            params)));
    };
    WriteAll(dm, people, writes, r);
    return r;
}

} // namespace rr::payroll
