// The save of the monthly declaration for a company of 10,000 employees (10 sections of
// 1,000, the shared fixture), each person with sections as the stages leave them (out of
// order, two medical certificates, B11 lines under B1): the working copy's text, the rebuild
// in the declared order, the declaration's text and both files written under temporary names
// and renamed, against one pugixml load and save of the same document, in interleaved rounds.
// Target: within 5 times the pugixml round trip (ratio of the medians), under 3 s. Needs the
// test server (RIRADUR_TEST_PGPORT).

#include "declarations/d112/DeclarationDocument.h"
#include "declarations/d112/InsuredSections.h"

#include "data/Connection.h"
#include "data/StagedFile.h"
#include "data/Tdm.h"
#include "support/CompanyFixture.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;
#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using rr::declarations::d112::DeclarationDocument;

namespace {


void numbered(pugi::xml_node n, const char* stem, int count)
{
    for (int i = count; i >= 1; --i) n.append_attribute((std::string(stem) + "_" + std::to_string(i)).c_str()) = i * 7;
}

} // namespace

int main()
{
    rr::test::OpenCompany co("benchd112");
    const auto t0 = Clock::now();
    co.addPayCompany({.sections = 10, .perSection = 1000});
    std::printf("company of 10,000 employees made in %.0f ms\n", ms(t0, Clock::now()));
    const rr::data::Result people = co.dm().db.exec(
        "select coalesce(cnp, lpad(id::text, 13, '1')), nume, prenume from " + co.prefix() + "personal order by id");

    DeclarationDocument built;
    built.loadText("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                   "<declaratieUnica xmlns=\"mfp:anaf:dgti:declaratie_unica:declaratie:v6\" luna_r=\"3\" an_r=\"2021\" d_rec=\"0\"/>");
    built.append(built.root(), "angajator").append_attribute("cif") = "1234567";
    for (int i = 0; i < people.rows(); ++i) {
        pugi::xml_node a = built.append(built.root(), "asigurat");
        a.append_attribute("plata_CAM") = 1;
        a.append_attribute("cnpAsig") = people.text(i, 0).c_str();
        a.append_attribute("idAsig") = i + 1;
        a.append_attribute("numeAsig") = people.text(i, 1).c_str();
        a.append_attribute("prenAsig") = people.text(i, 2).c_str();
        numbered(built.append(a, "asiguratE3"), "E3", 20);
        numbered(built.append(a, "asiguratD"), "D", 23);
        numbered(built.append(a, "asiguratA"), "A", 14);
        pugi::xml_node b1 = built.append(a, "asiguratB1");
        numbered(b1, "B1", 17);
        numbered(built.append(b1, "asiguratB11"), "B11", 6);
        numbered(built.append(a, "asiguratD"), "D", 23);
        numbered(built.append(a, "asiguratC"), "C", 10);
    }
    const fs::path folder = fs::path(co.folder()) / "bench-d112";
    fs::create_directories(folder);
    const std::string copyPath = (folder / "DecUnica.xml").string(), filePath = (folder / "d112_1234567_2021_03.xml").string();

    // The declaration's save.
    bool ok = true;
    std::string why;
    size_t copySize = 0, fileSize = 0;
    double inMemory = 0;
    auto save = [&] {
        const auto s0 = Clock::now();
        rr::data::StagedFile copy, file;
        const std::string copyText = built.text();
        DeclarationDocument rebuilt;
        rr::declarations::d112::MergeInsuredSections(built, rebuilt, {3, 2021});
        const std::string fileText = rebuilt.text();
        const auto s05 = Clock::now();
        ok = copy.write(copyPath, copyText, why) && file.write(filePath, fileText, why) && copy.commit(why) && file.commit(why) && ok;
        const auto s1 = Clock::now();
        inMemory = ms(s0, s05);
        copySize = copyText.size();
        fileSize = fileText.size();
        return ms(s0, s1) / 1000;
    };
    // One pugixml load and save of the same document.
    save();
    auto pugiRoundTrip = [&] {
        const auto p0 = Clock::now();
        pugi::xml_document doc;
        doc.load_file(copyPath.c_str());
        doc.save_file((folder / "pugixml.xml").c_str(), "  ");
        return ms(p0, Clock::now()) / 1000;
    };
    const auto r = rr::bench::RunRounds("D112 save and rebuild / pugixml load + save", "save and rebuild", "pugixml load + save",
                                        rr::bench::roundsWanted(), save, pugiRoundTrip);
    if (!ok) {
        std::printf("the save failed: %s\n", why.c_str());
        return 1;
    }
    std::printf("persons: %d, working copy %.1f MB, declaration %.1f MB; of the last save %.0f ms texts and rebuild in memory\n",
                people.rows(), copySize / 1e6, fileSize / 1e6, inMemory);
    fs::remove_all(folder);
    const bool ratio = rr::bench::JudgeRatio(r, 5.0);
    const bool limit = rr::bench::JudgeSeconds(r, 3.0);
    return ratio && limit ? 0 : 2;
}
