/*
 * Builds a member company's folder from a small set of figures, so that cumulation tests read
 * files made by the real save routines. WriteMember turns one Member into health, pension and
 * unemployment runs, saves each into the folder and then fills viramente.dbf record by record.
 * Amounts the cumulation is expected to recompute are written as small filler values, so a figure
 * merely added up instead of recomputed shows in the results.
 */
#pragma once
// Member folders of a cumulation as the member companies' own saves write them: the six health
// files, a11/a12, cap1/cap2 through the single-company save routines (under the member's fiscal
// code), and a viramente.dbf of the given records.

#include "declarations/insurance/HealthDeclaration.h"
#include "declarations/insurance/PensionDeclaration.h"
#include "declarations/insurance/UnemploymentDeclaration.h"

#include "data/DbfTable.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace rr::test {

using namespace rr::declarations::insurance;
namespace fs = std::filesystem;

inline std::string templates() { return (fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data").string(); }

// What a member company declared for the month.
struct Member {
    // Becomes the last part of the health files' names, as in 1a_0321_111.dbf, so two members
    // written into one folder under different codes leave two files of each kind.
    std::string cui = "111";
    std::string name = "ALFA";
    int persons = 2;
    // Each pair becomes one annex 3c row, with sdla repeated in svta; sdl_asig and svt_asig are 20
    // per row whatever the amount.
    std::vector<std::pair<std::string, long long>> houses = {{"CJ", 100}};   // cas_asig, sdla
    long long totSalBr = 1000, faambp = 0, totCuant = 0, totAnter = 0, nrAngaj = 2;
    // tbassN fills both tbass and tbass_n. The total fs is not set here but derived as fsn + fsd +
    // fss.
    long long fsn = 1000, fsd = 0, fss = 0, tbassN = 0, datorat = 1, nrf = 1;
    long long fs1 = 1000, fs2 = 0, sca = 0, sub80rec = 0, sub80res = 0;
    std::vector<long long> viramente = {10};   // BAZASOMAJ1 of each record
};

inline void WriteMember(const fs::path& folder, const Member& m, int luna, int anul)
{
    fs::create_directories(folder);
    HealthRun h;
    h.luna = luna;
    h.anul = anul;
    h.cui = m.cui;
    for (int i = 0; i < m.persons; ++i) {
        // The cnp depends only on i, so the first person of every member has the same one. The
        // rows of two members must therefore be appended, not merged by cnp: 2 and 3 persons give
        // 5.
        Row a{{"ln", luna}, {"an", anul}, {"cf", m.cui}, {"nume", m.name + std::to_string(i)}, {"prenume", "P"},
              {"cnp", 1800101000000LL + i}, {"cat", "AM"}, {"sdl", 10LL}, {"svl", 10LL}, {"idcasaasigurari", 1LL}};
        h.figures.a3a.push_back(a);
        h.figures.cm2.push_back(Row{{"ln", luna}, {"an", anul}, {"nr_crt", i + 1}, {"nume_asig", m.name + std::to_string(i)},
                                    {"cnp", std::to_string(1800101000000LL + i)}, {"den_ang", m.name}});
    }
    // One child per member whatever the number of persons, so two folders give two a3b rows.
    h.figures.a3b.push_back(Row{{"ln", luna}, {"an", anul}, {"cnp", 1800101000000LL}, {"cnpc", 5100101000000LL},
                                {"numec", "COPIL"}, {"idcasaasigurari", 1LL}});
    for (const auto& [house, sdla] : m.houses)
        h.figures.a3c.push_back(Row{{"ln", luna}, {"an", anul}, {"cf", m.cui}, {"cas_asig", house}, {"sdla", sdla},
                                    {"svta", sdla}, {"sdl_asig", 20LL}, {"svt_asig", 20LL}});
    // tot_contri, fond_contr and the recovery columns hold fillers (3 and 9) that differ from the
    // recomputed results. The 7 in c_faambp is expected back unchanged for 07/2007, where that
    // column is only summed.
    h.figures.cm1 = Row{{"cas_ang", "CJ"}, {"ln", luna}, {"an", anul}, {"den_ang", m.name}, {"cui", m.cui},
                        {"nr_angaj", m.nrAngaj}, {"faambp", m.faambp}, {"c_faambp", 7LL}, {"tot_sal_br", m.totSalBr},
                        {"tot_contri", 3LL}, {"fond_contr", 3LL}, {"caz_g1", 1LL}, {"tot_anter", m.totAnter},
                        {"tot_cuant_", m.totCuant}, {"compensat", 9LL}, {"tot_recup", 9LL}, {"tot_virat", 9LL}};
    SaveHealthFiles(h, 1, templates(), folder.string());

    PensionRun p;
    p.cui = m.cui;
    for (int i = 0; i < m.persons; ++i)
        p.a11.push_back(Row{{"an", anul}, {"ln", luna}, {"cf", m.cui}, {"nume", m.name + std::to_string(i)},
                            {"cnp", 1800101000000LL + i}, {"tv", 500LL}, {"casat", 50LL}});
    // casan, casvir and caambp are 1 in each member, so 832, 915 or 22 in the result can only come
    // from the summed bases.
    p.a12 = Row{{"an", anul}, {"ln", luna}, {"den", m.name}, {"cf", m.cui}, {"nrm", (long long)m.persons}, {"nrf", m.nrf},
                {"fs", m.fsn + m.fsd + m.fss}, {"fsn", m.fsn}, {"fsd", m.fsd}, {"fss", m.fss}, {"casan", 1LL},
                {"casvir", 1LL}, {"caambp", 1LL}, {"tbass", m.tbassN}, {"tbass_n", m.tbassN}, {"datorat", m.datorat},
                {"pcambp", rr::Decimal::fromInt(1)}, {"codcaen", "0000"}};
    SavePensionFiles(p, templates(), folder.string());

    UnemploymentRun u;
    u.cui = m.cui;
    for (int i = 0; i < m.persons; ++i)
        u.cap1.push_back(Row{{"ln", luna}, {"ad", anul}, {"nume", m.name + std::to_string(i)},
                             {"cnp", 1800101000000LL + i}, {"bc", 500LL}, {"cid", 5LL}});
    // cad1 is a filler as well; cad2, tcad, rp and ri are left out, since the cumulation works
    // them out from fs1, fs2 and the deductions.
    u.cap2 = Row{{"ld", luna}, {"ad", anul}, {"den", m.name}, {"fs1", m.fs1}, {"fs2", m.fs2}, {"cad1", 1LL},
                 {"sca", m.sca}, {"sub80rec", m.sub80rec}, {"sub80res", m.sub80res}, {"numea", m.name},
                 {"ni", (long long)m.persons}};
    SaveUnemploymentFiles(u, templates(), folder.string());

    // Copied over any earlier file, so writing the same folder again starts from the template and
    // does not add to the previous records.
    fs::copy_file(fs::path(templates()) / "viramente.dbf", folder / "viramente.dbf", fs::copy_options::overwrite_existing);
    rr::data::DbfTable v("v", "viramente.dbf", folder.string());
    v.open();
    for (long long b : m.viramente) {
        v.append();
        // Every record has id 1, so the cumulated record must keep 1 and not show a sum.
        v.field("id").setValue(1LL);
        v.field("BAZASOMAJ1").setValue(b);
        v.field("SAL_INCADR").setValue(100LL);
        v.post();
    }
    v.close();
}

} // namespace rr::test
