#include "declarations/insurance/CumulatedContributions.h"

#include "contributions/ContributionsList.h"

#include "data/DbError.h"
#include "data/Tdm.h"

namespace rr::declarations::insurance {

using rr::Decimal;
using namespace rr::contributions;

namespace {

const char* const kWorkingDaysMessage =
    "Atentie numarul de ZILE LUCRATOARE nu este completat! Completati acesta valoare folosind "
    "<<PARAMETRII APLICATIE>> (7-2)!";

Decimal Of(const Row& r, const char* name)
{
    const auto it = r.find(name);
    return it == r.end() ? Decimal() : Decimal::fromInt(DeclarationWhole(it->second));
}

} // namespace

ContributionResult CumulatedContributions(rr::data::Tdm& dm, const Row& v)
{
    ContributionResult r;
    r.rates = ReadMonthRates(dm, dm.lunaCurenta, dm.anulCurent);
    if (r.rates.zileLucratoare == Decimal()) throw rr::data::DbError(kWorkingDaysMessage);
    r.rates.farahandicapati = true;   // the group's list has no handicap-fund line
    ContributionBases& b = r.bases;
    b.toateSectiile = false;          // each member's base is capped already
    b.totalIncadrare = Of(v, "sal_incadr");
    b.totalPrime = Of(v, "prime");
    b.totalOdihna = Of(v, "odihna");
    b.totalMedicalUnitate = Of(v, "cmu");
    b.totalMedicalAsigurari = Of(v, "cma");
    b.totalSporuri = Of(v, "sporuri");
    b.totalPlataOra = Of(v, "plo");
    b.totalCumul = Of(v, "cumul");
    b.totalBrut = b.totalIncadrare + b.totalPrime + b.totalOdihna + b.totalMedicalUnitate + b.totalMedicalAsigurari +
                  b.totalSporuri + Of(v, "alte_dr") + b.totalPlataOra + b.totalCumul;
    b.bazaSomajA = Of(v, "bazasomaj1");
    b.bazaSomajB = Of(v, "bazasomaj2");
    b.bazaGarantare = Of(v, "bazagar");
    const char* const cas[3] = {"bazacas1", "bazacas2", "bazacas3"};
    const char* const plus[3] = {"plusbaza1", "plusbaza2", "plusbaza3"};
    for (int g = 0; g < 3; ++g) {
        b.bazaCas[std::size_t(g)] = Of(v, cas[g]);
        b.plusBazaCas[std::size_t(g)] = Of(v, plus[g]);
    }
    b.bazaSanatate = Of(v, "bazasanata");
    b.bazaFambp = Of(v, "bazafambp");
    b.sumaCmrTotal = Of(v, "sumacmr");
    b.sumaCmruTotal = Of(v, "sumacmru");
    b.bazaCci = Of(v, "bazacci");
    b.prestatiiCci = Of(v, "prestatii");
    b.bazaItm = Of(v, "bazaitm");
    b.somajSalariati = Of(v, "som_ang");
    b.casSalariati = Of(v, "cas_ang");
    b.cassSalariati = Of(v, "san_ang");
    b.impozitSalariati = Of(v, "imp_ang");
    b.casColaboratori = Of(v, "cas_col");
    b.cassColaboratori = Of(v, "san_col");
    b.impozitColaboratori = Of(v, "imp_col");
    // the members' health base holds the unit's part of the work-accident leave in the months
    // the computation adds it: taken out, so that it is added once
    const int l = r.rates.luna, a = r.rates.anul;
    if ((a > 2008 || (a == 2008 && l >= 8)) && a <= 2010) b.bazaSanatate -= b.sumaCmruTotal;
    r.amounts = ComputeAmounts(b, r.rates);
    r.computed = true;
    return r;
}

void ShowCumulatedContributions(rr::data::Tdm& dm, const Row& v, const std::function<void(rr::preview::Report&)>& preview)
{
    const ContributionResult r = CumulatedContributions(dm, v);
    CardSums cards;
    cards.lichidare = Of(v, "card_lich");
    cards.avans = Of(v, "card_avans");
    cards.prima = Of(v, "card_prima");
    cards.sal13 = Of(v, "card_s13");
    std::vector<DeductionLine> lines;
    lines.push_back(DeductionLine{0, "Retineri", Of(v, "retineri")});
    ShowListOf(dm, r, ListScope{}, cards, std::move(lines), preview);
}

} // namespace rr::declarations::insurance
