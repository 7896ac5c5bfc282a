#include "declarations/insurance/HealthDeclaration.h"

#include "data/Connection.h"
#include "data/DataRoutines.h"
#include "data/Tdm.h"
#include "declarations/insurance/ReadingHelpers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace rr::declarations::insurance {

namespace fs = std::filesystem;
using rr::data::Date;
using rr::data::DbError;
using rr::data::Value;

namespace {

using detail::allDigits;
using detail::trim;

std::string upper(std::string s)
{
    for (char& c : s) c = char(std::toupper((unsigned char)c));
    return s;
}

// A personal code as the tables keep it: its digits, or nothing when it is empty; one that is
// not a number stops the run, naming whose it is.
std::optional<std::string> Code(const std::string& cnp, const std::string& whose)
{
    const std::string t = trim(cnp);
    if (t.empty()) return std::nullopt;
    if (!allDigits(t)) throw DbError("Codul numeric personal al persoanei " + whose + " nu este un numar: '" + t + "'");
    return t;
}

Value OptionalText(const std::optional<std::string>& s) { return s ? Value(*s) : Value(); }
Value OptionalDate(const std::optional<Date>& d) { return d ? Value(*d) : Value(); }

// The certificates of these codes are not declared (accidents at or on the way to work,
// occupational disease, shortened working time, temporary transfer).
bool NotDeclared(const std::string& cod)
{
    return cod == "02" || cod == "03" || cod == "04" || cod == "10" || cod == "11";
}

int GroupOf(long long cod)
{
    switch (cod) {
    case 7:
    case 10: return 2;
    case 8: return 3;
    case 9: return 4;
    case 15: return 5;
    default: return 1;
    }
}

struct Group {
    long long cases = 0, days = 0, fnDays = 0, fnAmount = 0, employerDays = 0, employerAmount = 0;
};

} // namespace

long long HealthPercent(long long value, rr::Decimal percent) { return PercentOf(value, percent); }

HealthRecovery ComputeRecovery(long long fondContr, long long totCuant, long long totAnter)
{
    HealthRecovery r;
    if (fondContr > totCuant) {
        r.compensat = std::min(fondContr - totCuant, totAnter);
        r.tot_virat = fondContr - totCuant - r.compensat;
        r.tot_recup = totAnter - r.compensat;
    } else {
        r.tot_recup = totAnter + totCuant - fondContr;
    }
    return r;
}

void LeaveFundTotals(int luna, int anul, rr::Decimal procentcci, long long contributionBase, Row& cm1)
{
    const auto whole = [&](const char* c) {
        const auto it = cm1.find(c);
        return it == cm1.end() ? 0LL : DeclarationWhole(it->second);
    };
    long long cFaambp = 0;
    if (anul > 2007 || (anul == 2007 && luna >= 8)) {
        const long long faambp = whole("faambp");
        cFaambp = HealthPercent(faambp, procentcci);
        if (faambp != 0 && procentcci != rr::Decimal() && cFaambp == 0) cFaambp = 1;
        cm1["c_faambp"] = cFaambp;
    }
    long long totContri = HealthPercent(contributionBase, procentcci);
    if (contributionBase != 0 && totContri == 0) totContri = 1;
    cm1["tot_contri"] = totContri;
    cm1["fond_contr"] = totContri + cFaambp;
    const HealthRecovery rec = ComputeRecovery(totContri + cFaambp, whole("tot_cuant_"), whole("tot_anter"));
    cm1["compensat"] = rec.compensat;
    cm1["tot_virat"] = rec.tot_virat;
    cm1["tot_recup"] = rec.tot_recup;
}

std::optional<Date> PayDay(int luna, int anul, int ziualichidarii, bool lichidareainluna)
{
    int m = luna, y = anul;
    if (!lichidareainluna && ++m > 12) {
        m = 1;
        ++y;
    }
    const std::chrono::year_month_day d{std::chrono::year(y), std::chrono::month(unsigned(m)),
                                        std::chrono::day(unsigned(std::max(0, ziualichidarii)))};
    if (ziualichidarii < 1 || !d.ok()) return std::nullopt;
    return Date{y, m, ziualichidarii};
}

RegisterParts SplitRegister(const std::string& registrucomertului)
{
    RegisterParts out;
    if (registrucomertului.empty()) return out;
    const std::size_t p1 = registrucomertului.find('/');
    const std::size_t p2 = p1 == std::string::npos ? std::string::npos : registrucomertului.find('/', p1 + 1);
    const auto refuse = [&] {
        throw DbError("Numarul de inregistrare la registrul comertului nu se poate citi: '" + registrucomertului + "'");
    };
    if (p2 == std::string::npos) refuse();
    out.rj = registrucomertului.substr(0, p1);
    const std::string n = trim(registrucomertului.substr(p1 + 1, p2 - p1 - 1));
    const std::string a = trim(registrucomertului.substr(p2 + 1));
    const auto number = [&](const std::string& t) -> long long {
        std::string d = t;
        if (!d.empty() && (d[0] == '-' || d[0] == '+')) d = d.substr(1);
        if (!allDigits(d)) refuse();
        return std::stoll(t);
    };
    const long long rn = number(n), ra = number(a);
    if (rn >= 1) out.rn = std::to_string(rn);
    if (ra >= 1) out.ra = std::to_string(ra);
    return out;
}

HealthFigures ComputeHealth(const HealthInputs& in)
{
    HealthFigures out;
    out.houses = in.houses;
    std::map<long long, std::size_t> houseAt;
    for (std::size_t i = 0; i < out.houses.size(); ++i) houseAt.emplace(out.houses[i].id, i);
    const HealthHouse* seat = nullptr;
    for (const HealthHouse& h : out.houses)
        if (h.sediu) {
            seat = &h;
            break;
        }
    if (!seat)
        throw DbError("Nicio casa de asigurari de sanatate nu este marcata ca sediu al angajatorului: declaratia nu se "
                      "poate genera.");
    const std::string seatAbreviere = seat->abreviere;
    const bool seatDJ = seatAbreviere == "DJ";

    // Every value read before anything is built: the houses of the persons and beneficiaries,
    // the codes of the certificates.
    {
        std::vector<std::string> homeless;
        std::set<std::string> named;
        const auto note = [&](const std::string& who) {
            if (named.insert(who).second) homeless.push_back(who);
        };
        for (const HealthSection& s : in.sections)
            for (const HealthPayRow& r : s.rows) {
                if (!r.platestecass) continue;
                if (!houseAt.count(r.idcasaasigurari)) note(r.nume + " " + r.prenume);
                const auto certs = in.certificates.find(r.idpers);
                if (certs == in.certificates.end()) continue;
                for (const HealthCertificate& c : certs->second) {
                    const std::string cod = trim(c.cod);
                    if (NotDeclared(cod)) continue;
                    if (!allDigits(cod))
                        throw DbError("Codul de indemnizatie al certificatului " + c.serie + " " + c.numar + " al persoanei " +
                                      r.nume + " " + r.prenume + " nu este un numar: '" + c.cod + "'");
                }
            }
        for (const HealthSocialAid& b : in.socialAid)
            if (!houseAt.count(b.idcasaasigurari)) note(b.nume + " " + b.prenume);
        if (!homeless.empty()) {
            std::string list;
            for (const std::string& w : homeless) list += (list.empty() ? "" : ", ") + w;
            throw DbError("Casa de asigurari de sanatate a urmatoarelor persoane nu exista: " + list);
        }
    }

    const RegisterParts reg = SplitRegister(in.company.registrucomertului);
    const std::string cf = trim(in.company.cui);
    const auto head = [&](Row& r) {
        r["ln"] = in.luna;
        r["an"] = in.anul;
        r["cf"] = cf;
        r["rj"] = reg.rj;
        r["rn"] = OptionalText(reg.rn);
        r["ra"] = OptionalText(reg.ra);
    };
    const auto signatory = [&](Row& r) {
        if (!in.signatory) return;
        r["nrep"] = in.signatory->first;
        r["prep"] = in.signatory->second;
    };
    const std::string nrepList = in.signatory ? in.signatory->first : std::string();
    const std::string prepList = in.signatory ? in.signatory->second : std::string();

    if (in.recomputeHouseTotals)
        for (HealthHouse& h : out.houses) h.sdla = h.svla = h.sdl_asig = h.svt_asig = 0;

    long long baseTotal = 0, insured = 0, collabBase = 0, collabCount = 0, c5Base = 0, c5Count = 0, profitTotal = 0,
              incentivesTotal = 0, cmrTotal = 0;
    Group groups[6];
    long long nrCrt = 1;
    std::map<std::pair<std::string, long long>, std::size_t> sRows;   // the "S" row of a code and house
    const bool amWithoutCmru = in.anul > 2008 || (in.anul == 2008 && in.luna >= 8);

    for (const HealthSection& section : in.sections) {
        for (const HealthPayRow& r : section.rows) {
            if (!r.platestecass) continue;
            const std::string whose = r.nume + " " + r.prenume;
            const std::optional<std::string> cnp = Code(r.cnp, whose);
            if (in.progress) in.progress(whose);
            long long base = r.salbrut - r.suma_cma - r.suma_cmr - r.suma_cml;
            if (!in.sanatate_profit) base -= r.participarelaprofit;
            profitTotal += r.participarelaprofit;
            if (in.anul >= 2008) base += r.stimulente;
            incentivesTotal += r.stimulente;
            baseTotal += base;
            ++insured;
            if (section.tip == 2 || section.tip == 3) {
                collabBase += base;
                ++collabCount;
            }
            if (r.tip_contract == 5) {
                c5Base += base;
                ++c5Count;
            }
            cmrTotal += r.suma_cmr;

            HealthHouse& house = out.houses[houseAt.at(r.idcasaasigurari)];
            bool written = false;
            const auto newRow = [&](const char* cat, long long sdl, long long svl) {
                Row a;
                head(a);
                a["nume"] = r.nume;
                a["prenume"] = r.prenume;
                a["cnp"] = OptionalText(cnp);
                a["cat"] = std::string(cat);
                a["ang"] = OptionalDate(r.dataangajarii);
                a["pl"] = OptionalDate(r.dataplecarii);
                a["sdl"] = sdl;
                a["svl"] = svl;
                signatory(a);
                a["idcasaasigurari"] = house.id;
                out.a3a.push_back(std::move(a));
                written = true;
            };
            const bool contractLike = section.tip == 2 || section.tip == 3 || section.tip == 4 ||
                                      (in.tipsalarizare == 3 && (r.tipcadru == 3 || r.tipcadru == 4));
            if (contractLike) {
                newRow("CT", r.cass, house.casigvirat ? r.cass + r.cassperantv : 0);
            } else {
                if (r.zilecmfambp + r.zilecmriscu != 0) {
                    const long long c = amWithoutCmru ? HealthPercent(r.suma_cmr, in.procentcassangajat)
                                                      : HealthPercent(r.suma_cmr + r.suma_cmru, in.procentcassangajat);
                    newRow("AM", c, house.casigvirat ? c : 0);
                }
                if (r.zilecmu + r.zilecmbfunass != 0) newRow("CM", 0, 0);
                if (r.zile_st != 0) newRow("SS", 0, 0);
                const long long income =
                    r.salbrut + r.stimulente - r.suma_cmu - r.suma_cma - r.suma_cmru - r.suma_cml - r.suma_cmr;
                const bool leftThisMonth =
                    r.dataplecarii && r.dataplecarii->year == in.anul && r.dataplecarii->month == in.luna;
                const bool declared = income > 0 || (income == 0 && r.cassperantv > 0) ||
                                      (income == 0 && leftThisMonth && in.punePlecatiInZero) ||
                                      (upper(house.abreviere) == "OT" && income == 0 && r.zilecmu + r.zilecmbfunass > 0);
                if (declared) {
                    const auto found = cnp ? sRows.find({*cnp, house.id}) : sRows.end();
                    if (found != sRows.end()) {
                        Row& a = out.a3a[found->second];
                        a["sdl"] = std::get<std::int64_t>(a["sdl"].storage()) + r.cass;
                        a["svl"] = house.casigvirat ? std::get<std::int64_t>(a["svl"].storage()) + r.cass + r.cassperantv
                                                    : 0LL;
                        written = true;
                    } else {
                        newRow("S", r.cass, house.casigvirat ? r.cass + r.cassperantv : 0);
                        if (cnp) sRows[{*cnp, house.id}] = out.a3a.size() - 1;
                    }
                }
            }
            // the first list of the contract
            {
                Row l;
                l["nume"] = r.nume;
                l["prenume"] = r.prenume;
                l["cnp"] = OptionalText(cnp);
                l["idcas"] = house.id;
                l["ang"] = OptionalDate(r.dataangajarii);
                l["nrep"] = nrepList;
                l["prep"] = prepList;
                l["tip"] = std::string("0");
                out.an1.push_back(std::move(l));
            }
            // the co-insured
            if (written) {
                const auto deps = in.coInsured.find(r.idpers);
                if (deps != in.coInsured.end()) {
                    for (const HealthCoInsured& d : deps->second) {
                        if (!d.seraporteazalacass || d.tip == 2) continue;
                        Row b;
                        head(b);
                        b["cnp"] = OptionalText(cnp);
                        b["cnpc"] = OptionalText(Code(d.cnp, d.nume + " " + d.prenume));
                        b["numec"] = d.nume;
                        b["prenumec"] = d.prenume;
                        b["tipc"] = std::string(d.tip == 1 ? "S" : "P");
                        signatory(b);
                        b["idcasaasigurari"] = house.id;
                        out.a3b.push_back(std::move(b));
                    }
                    for (const HealthCoInsured& d : deps->second) {
                        if (!d.seraporteazalacass && d.tip != 2) continue;
                        Row l;
                        l["cnp"] = OptionalText(cnp);
                        l["cnpc"] = OptionalText(Code(d.cnp, d.nume + " " + d.prenume));
                        l["numec"] = d.nume;
                        l["prenumec"] = d.prenume;
                        l["tipc"] = std::string(d.tip == 1 ? "S" : d.tip == 2 ? "C" : "P");
                        l["tip"] = std::string("0");
                        l["nrep"] = nrepList;
                        l["prep"] = prepList;
                        l["idcas"] = house.id;
                        out.an2.push_back(std::move(l));
                    }
                }
            }
            // the house's sums
            if (in.recomputeHouseTotals) {
                house.sdla += base;
                house.svla += base;
                house.sdl_asig += r.cass;
                if (house.casigvirat) house.svt_asig += r.cass + r.cassperantv;
            }
            // the certificates
            const auto certs = in.certificates.find(r.idpers);
            if (certs == in.certificates.end()) continue;
            bool flagged = false;
            if (in.corrective) {
                const auto f = in.rectconcedii.find(r.idpers);
                flagged = f != in.rectconcedii.end() && f->second;
            }
            long long worked = in.zilelucratoare - r.zilenel - (r.zilecmu + r.zilecmbfunass + r.zilecmfambp + r.zilecmriscu);
            if (worked < 0) worked = 0;
            for (const HealthCertificate& c : certs->second) {
                const std::string cod = trim(c.cod);
                if (NotDeclared(cod)) continue;
                bool counts = true;
                if (!in.corrective || (flagged && c.rectificare)) {
                    Row m;
                    m["tipd"] = 0;
                    m["ln"] = in.luna;
                    m["an"] = in.anul;
                    m["den_ang"] = in.company.numefirma;
                    m["cui"] = cf;
                    m["nr_crt"] = nrCrt++;
                    std::string tip = "";
                    if (in.corrective) {
                        tip = trim(c.tipm);
                        if (seatDJ && tip != "M" && tip != "A" && tip != "S") tip = "M";
                        m["tipd"] = 1;
                        counts = tip != "S";
                    }
                    m["tip_rectif"] = tip;
                    m["nume_asig"] = r.nume + " " + r.prenume;
                    m["cnp"] = OptionalText(cnp);
                    m["cas_asig"] = house.abreviere;
                    m["zi_lucrat"] = in.zilelucratoare;
                    m["tot_zi_luc"] = worked;
                    m["serie_ccm"] = c.serie;
                    m["numar_ccm"] = c.numar;
                    m["zi_pre_ang"] = c.zilecmu;
                    m["zi_pre"] = c.nrzile;
                    m["zi_fn"] = c.zilecma;
                    m["cod_indemn"] = c.cod;
                    m["serie_ccm_"] = c.seriei;
                    m["numar_ccm_"] = c.numari;
                    m["fn"] = c.sumacma;
                    m["cod_urg"] = c.codurgent;
                    m["cod_contag"] = c.codcontag;
                    m["loc_pres"] = c.loc_pres;
                    m["data_acord"] = OptionalDate(c.data_acord);
                    m["data_inc"] = OptionalDate(c.dela);
                    m["data_sf"] = OptionalDate(c.panala);
                    m["sum_ang"] = c.sumacmu;
                    m["cnp_copil"] = c.cnp_copil;
                    m["baza_calc"] = c.baza_calc;
                    m["zi_bz_calc"] = c.zi_bz_calc;
                    m["mzbci"] = c.medie;
                    m["me_nr"] = c.nr_aviz;
                    out.cm2.push_back(std::move(m));
                }
                if (!counts) continue;
                Group& g = groups[GroupOf(std::stoll(cod))];
                ++g.cases;
                g.days += c.nrzile;
                g.fnDays += c.zilecma;
                g.fnAmount += c.sumacma;
                g.employerDays += c.zilecmu;
                g.employerAmount += c.sumacmu;
            }
        }
    }

    // the beneficiaries of social aid and their co-insured
    for (const HealthSocialAid& b : in.socialAid) {
        HealthHouse& house = out.houses[houseAt.at(b.idcasaasigurari)];
        const std::optional<std::string> cnp = Code(b.cnp, b.nume + " " + b.prenume);
        if (in.recomputeHouseTotals) {
            house.sdl_asig += b.sanatate;
            if (house.casigvirat) house.svt_asig += b.sanatate;
        }
        Row a;
        head(a);
        a["nume"] = b.nume;
        a["prenume"] = b.prenume;
        a["cnp"] = OptionalText(cnp);
        a["cat"] = std::string("TAS");
        a["ang"] = OptionalDate(b.date_angajarii);
        a["sdl"] = b.sanatate;
        a["svl"] = house.casigvirat ? b.sanatate : 0LL;
        signatory(a);
        a["idcasaasigurari"] = house.id;
        out.a3a.push_back(std::move(a));
        const auto deps = in.socialCoInsured.find(b.id);
        if (deps == in.socialCoInsured.end()) continue;
        for (const HealthCoInsured& d : deps->second) {
            Row r;
            head(r);
            r["cnp"] = OptionalText(cnp);
            r["cnpc"] = OptionalText(Code(d.cnp, d.nume + " " + d.prenume));
            r["numec"] = d.nume;
            r["prenumec"] = d.prenume;
            r["tipc"] = std::string(d.tip == 1 ? "S" : "P");
            signatory(r);
            r["idcasaasigurari"] = house.id;
            out.a3b.push_back(std::move(r));
        }
    }

    // annex 3c, one row per house
    std::map<long long, std::pair<long long, long long>> byHouse;   // sdl, svl of the house's 3a rows
    for (const Row& a : out.a3a) {
        auto& s = byHouse[std::get<std::int64_t>(a.at("idcasaasigurari").storage())];
        s.first += std::get<std::int64_t>(a.at("sdl").storage());
        s.second += std::get<std::int64_t>(a.at("svl").storage());
    }
    for (HealthHouse& h : out.houses) {
        if (in.recomputeHouseTotals) {
            h.sdla = HealthPercent(h.sdla, in.procentcassangajator);
            h.svla = HealthPercent(h.svla, in.procentcassangajator);
        }
        Row c;
        head(c);
        c["cas_asig"] = h.abreviere;
        c["sdla"] = h.sdla + h.sdta;
        c["svta"] = h.svla + h.svta;
        const auto s = byHouse.find(h.id);
        c["sdl_asig"] = s == byHouse.end() ? 0LL : s->second.first;
        c["svt_asig"] = s == byHouse.end() ? 0LL : s->second.second;
        signatory(c);
        out.a3c.push_back(std::move(c));
    }

    // medical-leave annex 1
    Row& m = out.cm1;
    m["cas_ang"] = seatAbreviere;
    m["tipd"] = in.corrective ? 1 : 0;
    m["ln"] = in.luna;
    m["an"] = in.anul;
    m["den_ang"] = in.company.numefirma;
    m["cui"] = cf;
    m["reg_com"] = in.company.registrucomertului;
    m["nr_angaj"] = in.staffCount;
    long long base = baseTotal, count = insured;
    if (in.ccifaracolaboratori || in.sanatatefaracodcivil) {
        base -= collabBase;
        count -= collabCount;
    }
    base -= c5Base;
    count -= c5Count;
    if (in.sanatate_profit) base -= profitTotal;
    const long long cap = in.salminim * count * 12;
    if (base > cap) base = cap;
    m["tot_sal_br"] = base;
    if (in.anul < 2008 || (in.anul == 2008 && in.luna < 10)) base -= incentivesTotal;
    long long totZiPre = 0, totSum = 0, totCuant = 0;
    for (int g = 1; g <= 5; ++g) {
        const std::string k = std::to_string(g);
        m["caz_g" + k] = groups[g].cases;
        m["zi_pre_g" + k] = groups[g].days;
        m["zi_fn_g" + k] = groups[g].fnDays;
        m["fn_g" + k] = groups[g].fnAmount;
        totZiPre += groups[g].employerDays;
        totSum += groups[g].employerAmount;
        totCuant += groups[g].fnAmount;
    }
    m["tot_zi_pre"] = totZiPre;
    m["tot_sum"] = totSum;
    m["tot_cuant_"] = totCuant;
    m["tot_anter"] = in.totAnter;
    if (in.anul > 2007 || (in.anul == 2007 && in.luna >= 8)) m["faambp"] = cmrTotal;
    LeaveFundTotals(in.luna, in.anul, in.procentcci, base, m);
    out.totAnter = in.totAnter;
    out.fondContr = DeclarationWhole(m["fond_contr"]);
    out.totCuant = totCuant;
    out.totRecup = DeclarationWhole(m["tot_recup"]);
    const HealthCompany& co = in.company;
    m["adr_loc"] = co.localitate;
    m["adr_str"] = co.strada;
    m["adr_nr"] = co.nr;
    m["adr_bl"] = co.bloc;
    m["adr_sc"] = co.scara;
    m["adr_et"] = co.etaj;
    m["adr_ap"] = co.apartament;
    m["adr_tel"] = co.telefon;
    m["adr_jud"] = seatAbreviere;
    m["adr_sect"] = co.sector;
    m["e_mail"] = co.email;
    m["b1"] = co.b1;
    m["f1"] = co.f1;
    m["c1"] = co.c1;
    m["b2"] = co.b2;
    m["f2"] = co.f2;
    m["c2"] = co.c2;
    m["data_lichi"] = OptionalDate(PayDay(in.luna, in.anul, co.ziualichidarii, co.lichidareainluna));
    return out;
}

} // namespace rr::declarations::insurance
