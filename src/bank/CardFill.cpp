#include "bank/CardFill.h"

#include "data/Connection.h"
#include "data/Tdm.h"

#include <stdexcept>

namespace rr::bank {

using rr::data::Value;

namespace {

// The first account of every person with account rows in the month ($1 month, $2 year).
std::string firstAccounts(const std::string& s)
{
    return "select distinct on (cb.idpers) cb.id, cb.idpers from " + s + "conturilabanci as cb join " + s +
           "banci as b on b.id = cb.idbanca where cb.luna = $1 and cb.anul = $2 order by cb.idpers, b.ordine, cb.id";
}

std::string idArray(const std::vector<long long>& ids)
{
    std::string out = "{";
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out + "}";
}

void refuseVisitor(const rr::data::Tdm& dm)
{
    if (!MayWriteCards(dm)) throw std::runtime_error(kCardNoRights);
}

} // namespace

bool MayWriteCards(const rr::data::Tdm& dm) { return !(dm.guest && !dm.administrare); }

void FillCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections,
                     const std::function<void(int, int)>& progress)
{
    refuseVisitor(dm);
    const std::string& s = dm.prefixSchema;
    const Value luna = dm.lunaCurenta, anul = dm.anulCurent;
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("delete from " + s + "conturilabanci where idbanca not in (select id from " + s +
                         "banci) or idbanca is null", {});
    const std::string lei = s + "rotunjire_lei";
    // The first account takes the whole rest to pay; the card part of the pay line is then what
    // the accounts hold. The thirteenth salary paid apart is not in the rest to pay: its own fill
    // below puts it on the card, and this one leaves it there. A rest below nothing (advances or
    // deductions above the net) is a debt of the person, not a payment: the card gets 0 and the
    // debt stays in the cash part of the statement.
    const std::string regular =
        "with f as (" + firstAccounts(s) + "), st as (select idpers, restplata, primaneta, primaneimpozabila, "
        "stimulente_nete from " + s + "calcul_stat($3, $1, $2, 0, $4, 1)) "
        "update " + s + "conturilabanci as c set "
        "sumalichidare = case when $5::boolean then greatest(0, " + lei + "(coalesce(st.restplata, 0))) else 0 end, "
        "sumaprima = case when $6::boolean then " + lei + "(coalesce(st.primaneta, 0)) else 0 end, "
        "sumaprima_neimpozabila = case when $7::boolean then " + lei + "(coalesce(st.primaneimpozabila, 0)) else 0 end, "
        "sumastimulent = case when $8::boolean then " + lei + "(coalesce(st.stimulente_nete, 0)) else 0 end "
        "from f join st on st.idpers = f.idpers where c.id = f.id";
    // The advances of the persons of the section ($3) with a first account and a pay line.
    const std::string advanceRows =
        "with f as (" + firstAccounts(s) + "), r as (select pr.idpers, sum(pr.suma) as retineri from " + s +
        "persoaneretineri as pr join " + s + "retineri as ret on ret.id = pr.idretinere where ret.dinavans = true "
        "and pr.luna = $1 and pr.anul = $2 group by pr.idpers), "
        "x as (select distinct on (f.id) f.id, sa.avans, sa.avansco, sa.avansco1, sa.avansco2, sa.avansco3, "
        "coalesce(r.retineri, 0) as retineri from f join " + s + "personal as p on p.id = f.idpers join " + s +
        "salarizare as sa on sa.idpers = f.idpers and sa.luna = $1 and sa.anul = $2 left join r on r.idpers = f.idpers "
        "where p.idsectie = $3 order by f.id, sa.id) ";
    const std::string advances =
        advanceRows + "update " + s + "conturilabanci as c set "
        "sumaavans = case when $4::boolean then greatest(0, " + lei + "(coalesce(x.avans, 0)) - " + lei +
        "(x.retineri)) else c.sumaavans end, "
        "avansco = case when $5::boolean then " + lei + "(coalesce(x.avansco, 0)) + " + lei +
        "(coalesce(x.avansco1, 0)) + " + lei + "(coalesce(x.avansco2, 0)) + " + lei +
        "(coalesce(x.avansco3, 0)) else c.avansco end from x where c.id = x.id";
    const std::string payLines =
        "with f as (" + firstAccounts(s) + ") update " + s + "salarizare as sa set "
        "cardavans = case when $4::boolean then sa.avans else sa.cardavans end, "
        "cardavansco = case when $5::boolean then sa.avansco else sa.cardavansco end "
        "from f join " + s + "personal as p on p.id = f.idpers "
        "where sa.idpers = f.idpers and sa.luna = $1 and sa.anul = $2 and p.idsectie = $3";

    // The thirteenth salary alone: its rest to pay on the first account, nothing else touched.
    const std::string thirteenth =
        "with f as (" + firstAccounts(s) + ") update " + s + "conturilabanci as c set sumasal13 = " + lei +
        "(coalesce(st.rest, 0)) from f join " + s + "calcul_stat_sal13($3, $1, $2) as st on st.idpers = f.idpers "
        "where c.id = f.id";

    int done = 0;
    const int total = int(sections.size());
    for (long long section : sections) {
        const auto tip = dm.db.execParams("select coalesce(tip, 0) from " + s + "sectii where id = $1", {section});
        if (!tip.empty() && tip.text(0, 0) != "0" && sums.sal13) {
            dm.db.execParams(thirteenth, {luna, anul, section});
        } else if (!tip.empty() && tip.text(0, 0) != "0") {
            dm.db.execParams(regular, {luna, anul, section, dm.settings.sortareliste, sums.lichidare, sums.prima,
                                       sums.prima_neimpozabila, sums.stimulente});
            if (sums.avans || sums.avansco) {
                dm.db.execParams(advances, {luna, anul, section, sums.avans, sums.avansco});
                dm.db.execParams(payLines, {luna, anul, section, sums.avans, sums.avansco});
            }
        }
        ++done;
        if (progress) progress(done, total);
    }
    tx.commit();
}

CardFillSummary SummariseCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections)
{
    const std::string& s = dm.prefixSchema;
    // The thirteenth salary is filled alone; otherwise the kinds ticked.
    std::string amount;
    auto add = [&](bool on, const char* column) {
        if (on) amount += (amount.empty() ? "" : " + ") + std::string("coalesce(c.") + column + ", 0)";
    };
    if (sums.sal13) {
        add(true, "sumasal13");
    } else {
        add(sums.lichidare, "sumalichidare");
        add(sums.avans, "sumaavans");
        add(sums.prima, "sumaprima");
        add(sums.prima_neimpozabila, "sumaprima_neimpozabila");
        add(sums.stimulente, "sumastimulent");
        add(sums.avansco, "avansco");
    }
    if (amount.empty()) amount = "0";
    const Value luna = dm.lunaCurenta, anul = dm.anulCurent, ids = idArray(sections);
    CardFillSummary out;
    const auto held = dm.db.execParams(
        "select count(distinct c.idpers), coalesce(sum(" + amount + "), 0)::numeric(20,0)::text from " + s +
            "conturilabanci as c join " + s + "personal as p on p.id = c.idpers join " + s +
            "sectii as sc on sc.id = p.idsectie where c.luna = $1 and c.anul = $2 and p.idsectie = any($3::bigint[]) "
            "and coalesce(sc.tip, 0) <> 0",
        {luna, anul, ids});
    out.persons = std::stoll(held.text(0, 0));
    out.total = std::stoll(held.text(0, 1));
    const auto cash = dm.db.execParams(
        "select count(distinct sa.idpers) from " + s + "salarizare as sa join " + s + "personal as p on p.id = sa.idpers join " +
            s + "sectii as sc on sc.id = p.idsectie where sa.luna = $1 and sa.anul = $2 and p.idsectie = any($3::bigint[]) "
            "and coalesce(sc.tip, 0) <> 0 and not exists (select 1 from " + s +
            "conturilabanci as c where c.idpers = sa.idpers and c.luna = $1 and c.anul = $2)",
        {luna, anul, ids});
    out.withoutAccount = std::stoll(cash.text(0, 0));
    return out;
}

std::string CardFillMessage(const CardFillSummary& m)
{
    std::string text = "Transferul pe card s-a incheiat: " + std::to_string(m.persons) +
                       (m.persons == 1 ? " persoana" : " persoane") + " cu cont la banca, total " +
                       std::to_string(m.total) + " lei.";
    if (m.persons == 0) text = "Nicio persoana din sectiile alese nu are cont la banca: nu s-a transferat nimic pe card.";
    if (m.withoutAccount > 0)
        text += "\n" + std::to_string(m.withoutAccount) +
                (m.withoutAccount == 1 ? " persoana nu are cont la banca in luna de lucru: plata ei ramane"
                                       : " persoane nu au cont la banca in luna de lucru: plata lor ramane") +
                " in numerar (contul se adauga din fisa persoanei).";
    return text;
}

bool CancelCardAmounts(rr::data::Tdm& dm, const CardSums& sums, const std::vector<long long>& sections)
{
    struct Column {
        bool on;
        const char* account;
        const char* payLine;
    };
    const Column columns[] = {
        {sums.lichidare, "sumalichidare", "cardlichidare"},
        {sums.sal13, "sumasal13", "cardsalariul13"},
        {sums.avans, "sumaavans", "cardavans"},
        {sums.prima, "sumaprima", "cardprime"},
        {sums.prima_neimpozabila, "sumaprima_neimpozabila", nullptr},
        {sums.stimulente, "sumastimulent", nullptr},
        {sums.avansco, "avansco", "cardavansco"},
    };
    std::string accounts, payLines;
    for (const Column& c : columns) {
        if (!c.on) continue;
        accounts += (accounts.empty() ? "" : ", ") + std::string(c.account) + " = 0";
        if (c.payLine) payLines += (payLines.empty() ? "" : ", ") + std::string(c.payLine) + " = 0";
    }
    if (accounts.empty()) return false;
    refuseVisitor(dm);
    const std::string& s = dm.prefixSchema;
    const std::string persons = " where luna = $1 and anul = $2 and idpers in (select id from " + s +
                                "personal where idsectie = any($3::integer[]))";
    const std::vector<Value> params{dm.lunaCurenta, dm.anulCurent, idArray(sections)};
    rr::data::Transaction tx(dm.db);
    dm.db.execParams("update " + s + "conturilabanci set " + accounts + persons, params);
    if (!payLines.empty()) dm.db.execParams("update " + s + "salarizare set " + payLines + persons, params);
    tx.commit();
    return true;
}

} // namespace rr::bank
