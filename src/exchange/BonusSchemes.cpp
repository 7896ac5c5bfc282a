#include "exchange/BonusSchemes.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <cmath>
#include <stdexcept>

namespace rr::exchange {

using rr::data::Value;

namespace {

const BonusSchemeRows kEducation{
    "Doriti configurarea automata a schemei de calcul sporuri invatamant?",
    1,
    {{1, "Indem. conducere", true, std::nullopt, true, false, false},
     {2, "Spor special", true, std::nullopt, true, true, true},
     {3, "Gradatie de merit", true, std::nullopt, true, true, true},
     {4, "Salariul merit", true, 1, true, true, true},
     {5, "Indem dirig,educ", true, 2, true, false, false},
     {6, "Spor vechime", false, 3, true, false, false},
     {7, "Spor zona", false, std::nullopt, true, true, true},
     {8, "Titlu stiintific", false, 3, true, true, true},
     {9, "Practica pedag.", false, std::nullopt, true, false, false},
     {10, "Cond. periculoase", false, 3, true, false, false},
     {11, "Predare simult.", false, 3, true, false, false},
     {12, "Stabilitate", true, 4, true, false, false},
     {13, "Viza CFP", false, 3, true, false, false},
     {14, "Spor calculator", false, 3, false, false, false}},
    {{1, "Baza merit"}, {4, "Baza stabilitate"}, {2, "Baza dirigentie"}, {3, "Salariul de baza"}},
    {{1, 1, 1, "Indem. conducere"},
     {2, 2, 4, "Salariul merit"},
     {3, 2, 1, "Indem. conducere"},
     {4, 3, 1, "Indem. conducere"},
     {5, 3, 4, "Salariul merit"},
     {6, 2, 3, "Gradatie de merit"},
     {7, 3, 5, "Indem dirig,educ"},
     {8, 3, 3, "Gradatie de merit"},
     {9, 2, 2, "Spor special"},
     {10, 1, 2, "Spor special"},
     {11, 3, 2, "Spor special"},
     {12, 4, 2, "Spor special"},
     {13, 4, 3, "Gradatie de merit"},
     {14, 4, 1, "Indem. conducere"},
     {15, 3, 12, "Stabilitate"},
     {16, 4, 4, "Salariul merit"}},
    {{1, "Sindicat", true, 0, false, true, true, 0, false}}};

const BonusSchemeRows kMutualAidFund{
    "Doriti configurarea automata a schemei de calcul sporuri CAR?",
    0,
    {{1, "Indemn.conducere", true, std::nullopt, true, false, false},
     {2, "Sp.stabilitate", false, 1, true, false, false},
     {3, "Sp.numarat bani", false, 1, true, false, false},
     {4, "Sp.relatii publice", false, 1, true, false, false},
     {5, "Sp. calculator", false, 1, true, false, false},
     {6, "Sp.confidentialitate", false, 1, true, false, false},
     {7, "Sp.vechime", false, 1, true, false, false}},
    {{1, "Sal.baza"}},
    {{1, 1, 1, "Indemn.conducere"}},
    {}};

const BonusSchemeRows kHospital{
    "Doriti configurarea automata a schemei de calcul sporuri - spitale?",
    2,
    {{1, "Ind.conducere", true, std::nullopt, true, false, false},
     {2, "Sal.merit", true, 1, true, false, false},
     {3, "Sp. 8a", false, 2, true, false, false},
     {4, "Sp. 8b", false, 2, true, false, false},
     {5, "Sp. 8c", false, 2, true, false, false},
     {6, "Sp. 8d", false, 2, true, false, false},
     {7, "Sp. 8e", false, 2, true, false, false},
     {8, "Spor vechime", false, 2, true, false, false}},
    {{1, "Baza merit"}, {2, "Sal baza"}},
    {{1, 1, 1, "Ind.conducere"}, {2, 2, 1, "Ind.conducere"}, {3, 2, 2, "Sal.merit"}},
    {}};

const BonusSchemeRows kBudget{
    "Doriti configurarea automata a schemei de calcul sporuri - buget?",
    0,
    {{1, "Ind.conducere", true, std::nullopt, true, false, false},
     {2, "Sp.complexitate", true, 1, true, false, false},
     {3, "Cond.speciale", false, 2, true, false, false},
     {4, "Sp.mobilitate", false, 2, true, false, false},
     {5, "Sp.dificultate", false, 2, true, false, false},
     {6, "Sp.loialitate", false, 2, true, false, false},
     {7, "Sp.penibilitate", false, 2, true, false, false},
     {8, "Sp.vechime", false, 2, true, false, false}},
    {{1, "Baza conducere"}, {2, "Sal baza"}},
    {{1, 1, 1, "Ind.conducere"}, {2, 2, 1, "Ind.conducere"}, {3, 2, 2, "Sp.complexitate"}},
    {}};

long long Count(rr::data::Tdm& dm, const char* table)
{
    return std::stoll(dm.db.exec("select count(*) from " + dm.prefixSchema + table).scalar().value_or("0"));
}

} // namespace

const BonusSchemeRows& BonusSchemeOf(BonusScheme scheme)
{
    switch (scheme) {
    case BonusScheme::Education: return kEducation;
    case BonusScheme::MutualAidFund: return kMutualAidFund;
    case BonusScheme::Hospital: return kHospital;
    case BonusScheme::Budget: break;
    }
    return kBudget;
}

std::optional<std::string> BonusSchemeRefusal(rr::data::Tdm& dm, BonusScheme scheme)
{
    const BonusSchemeRows& s = BonusSchemeOf(scheme);
    if (scheme == BonusScheme::Education) {
        if (Count(dm, "sporuri") > 0 || Count(dm, "retineri") > 0) return std::string(kBonusesAndDeductionsExist);
    } else if (Count(dm, "sporuri") > 0) {
        return std::string(kBonusesExist);
    }
    // The working month's sector type, a whole number (none reads as 0).
    auto r = dm.db.execParams("select tipsalarizare from " + dm.prefixSchema +
                                  "parametri where luna = $1 and anul = $2 order by id limit 1",
                              {Value(dm.lunaCurenta), Value(dm.anulCurent)});
    long long type = 0;
    if (r.rows() > 0 && !r.isNull(0, 0)) type = std::llround(std::nearbyint(std::stod(r.text(0, 0))));
    if (type != s.sectorType) return std::string(kOtherSectorType);
    return std::nullopt;
}

void LoadBonusScheme(rr::data::Tdm& dm, BonusScheme scheme)
{
    const BonusSchemeRows& s = BonusSchemeOf(scheme);
    auto& db = dm.db;
    const std::string& p = dm.prefixSchema;
    {
        rr::data::Transaction tx(db);
        // Whether kinds exist is judged again inside the writing, the tables held against
        // another workstation's writing meanwhile.
        db.exec("lock table " + p + "sporuri, " + p + "bazesporuri, " + p + "bazelasporuri, " + p +
                "retineri in share row exclusive mode");
        if (auto refusal = BonusSchemeRefusal(dm, scheme)) throw std::runtime_error(*refusal);
        for (const SchemeBonus& b : s.bonuses)
            db.execParams("insert into " + p +
                              "sporuri (id, denumire, permanent, modcalcul, idbazacalcul, intralaco, intralaplora, "
                              "intralacumul) values ($1, $2, $3, 0, $4, $5, $6, $7)",
                          {Value(b.id), Value(b.denumire), Value(b.permanent),
                           b.idbazacalcul ? Value(*b.idbazacalcul) : Value(), Value(b.intralaco), Value(b.intralaplora),
                           Value(b.intralacumul)});
        for (const SchemeBase& b : s.bases)
            db.execParams("insert into " + p + "bazesporuri (id, prioritate, denumire) values ($1, NULL, $2)",
                          {Value(b.id), Value(b.denumire)});
        for (const SchemeLink& l : s.links)
            db.execParams("insert into " + p + "bazelasporuri (id, idbaza, idspor, denumire) values ($1, $2, $3, $4)",
                          {Value(l.id), Value(l.idbaza), Value(l.idspor), Value(l.denumire)});
        for (const SchemeDeduction& d : s.deductions)
            db.execParams("insert into " + p +
                              "retineri (id, denumire, edesindicat, seaplicala, dreptnet, sepastreaza, apare, "
                              "prioritate, dinavans) values ($1, $2, $3, $4, $5, $6, $7, $8, $9)",
                          {Value(d.id), Value(d.denumire), Value(d.edesindicat), Value(d.seaplicala),
                           Value(d.dreptnet), Value(d.sepastreaza), Value(d.apare), Value(d.prioritate),
                           Value(d.dinavans)});
        // The sequences continue after the ids given (set by their owner on the server, for a
        // user who may write; the schema named, the search path untouched).
        std::string tables = "{sporuri,bazesporuri,bazelasporuri";
        tables += s.deductions.empty() ? "}" : ",retineri}";
        db.execParams("select " + p + "secvente_sporuri($1::text[])", {Value(tables)});
        tx.commit();
    }
    for (rr::data::Dataset* ds : {static_cast<rr::data::Dataset*>(&dm.tSporuri), static_cast<rr::data::Dataset*>(&dm.tBazeSporuri),
                                  static_cast<rr::data::Dataset*>(&dm.tBazeLaSporuri), static_cast<rr::data::Dataset*>(&dm.tRetineri)}) {
        try {
            ds->close();
            ds->open();
        } catch (const std::exception&) {
        }
    }
}

} // namespace rr::exchange
