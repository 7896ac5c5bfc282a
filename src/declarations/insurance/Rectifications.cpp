#include "declarations/insurance/Rectifications.h"

#include "data/Connection.h"
#include "data/Tdm.h"

namespace rr::declarations::insurance {

using rr::data::Value;

namespace {
const char* const kColumns = "idpers, nume, numevechi, prenumevechi, cnpvechi, tipm, rectsomaj, rectpensii, rectsanatate, "
                             "rectconcedii, rectfiscala";

std::vector<Rectification> read(const rr::data::Result& r)
{
    std::vector<Rectification> out;
    for (int i = 0; i < r.rows(); ++i) {
        Rectification x;
        x.idpers = std::stoll(r.text(i, 0));
        x.nume = r.text(i, 1);
        x.numevechi = r.text(i, 2);
        x.prenumevechi = r.text(i, 3);
        x.cnpvechi = r.text(i, 4);
        x.tipm = r.text(i, 5);
        bool* flags[] = {&x.rectsomaj, &x.rectpensii, &x.rectsanatate, &x.rectconcedii, &x.rectfiscala};
        for (int k = 0; k < 5; ++k) *flags[k] = rr::data::isBooleanTrueText(r.text(i, 6 + k));
        out.push_back(std::move(x));
    }
    return out;
}
} // namespace

std::vector<Rectification> ReadRectifications(rr::data::Tdm& dm)
{
    return read(dm.db.exec(std::string("select ") + kColumns + " from " + dm.prefixSchema +
                           "rectificari where idpers is not null order by nume, idpers"));
}

std::optional<Rectification> FindRectification(rr::data::Tdm& dm, long long idpers)
{
    auto rows = read(dm.db.execParams(std::string("select ") + kColumns + " from " + dm.prefixSchema +
                                          "rectificari where idpers = $1",
                                      {idpers}));
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

void SaveRectification(rr::data::Tdm& dm, const Rectification& r)
{
    if (!r.anyDeclaration()) throw rr::data::DbError(kNoDeclarationTicked);
    dm.db.execParams("insert into " + dm.prefixSchema + "rectificari (" + kColumns +
                         ") values ($1, $2, upper($3), upper($4), $5, $6, $7, $8, $9, $10, $11) on conflict (idpers) do update set "
                         "nume = excluded.nume, numevechi = excluded.numevechi, prenumevechi = excluded.prenumevechi, "
                         "cnpvechi = excluded.cnpvechi, tipm = excluded.tipm, rectsomaj = excluded.rectsomaj, "
                         "rectpensii = excluded.rectpensii, rectsanatate = excluded.rectsanatate, "
                         "rectconcedii = excluded.rectconcedii, rectfiscala = excluded.rectfiscala",
                     {r.idpers, r.nume, r.numevechi, r.prenumevechi, r.cnpvechi, r.tipm,
                      r.rectsomaj, r.rectpensii, r.rectsanatate, r.rectconcedii, r.rectfiscala});
}

void RemoveRectification(rr::data::Tdm& dm, long long idpers)
{
    rr::data::Transaction tx(dm.db);
    // the marks of the open months; a closed month's leaves are frozen with it
    dm.db.execParams("update " + dm.prefixSchema +
                         "concediimedicale set rectificare = false where idpers = $1 and rectificare and "
                         "(anul > $3 or (anul = $3 and luna >= $2) or luna is null or anul is null)",
                     {idpers, dm.lunaCurenta, dm.anulCurent});
    dm.db.execParams("delete from " + dm.prefixSchema + "rectificari where idpers = $1", {idpers});
    tx.commit();
}

std::vector<LeaveMark> ReadLeavesToRectify(rr::data::Tdm& dm, long long idpers)
{
    const rr::data::Result r = dm.db.execParams(
        "select id, coalesce(serie, ''), coalesce(numar, ''), coalesce(rectificare, false), coalesce(tipm, '') from " +
            dm.prefixSchema +
            "concediimedicale where idpers = $1 and luna = $2 and anul = $3 and not coalesce(dinaltaluna, false) order by id",
        {idpers, dm.lunaCurenta, dm.anulCurent});
    std::vector<LeaveMark> out;
    for (int i = 0; i < r.rows(); ++i)
        out.push_back({std::stoll(r.text(i, 0)), r.text(i, 1), r.text(i, 2), rr::data::isBooleanTrueText(r.text(i, 3)), r.text(i, 4)});
    return out;
}

void SaveLeaveMarks(rr::data::Tdm& dm, const std::vector<LeaveMark>& marks)
{
    rr::data::Transaction tx(dm.db);
    for (const LeaveMark& m : marks)
        dm.db.execParams("update " + dm.prefixSchema + "concediimedicale set rectificare = $2, tipm = $3 where id = $1",
                         {m.id, m.rectificare, m.tipm});
    tx.commit();
}

} // namespace rr::declarations::insurance
