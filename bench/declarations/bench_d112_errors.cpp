// The error list of a declaration of 10,000 persons with one validator line per person (each
// person with its sections and attributes as a saved file carries them), against reading the
// result file and loading the declaration alone in the same run. Target: within 3 times the
// read and load, under 1 s (each line finds its person by an index of the persons' numbers).
// Needs no server.

#include "declarations/d112/ValidationTool.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchClock.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;

namespace {


} // namespace

int main()
{
    constexpr int kPersons = 10000;
    const fs::path dir = fs::temp_directory_path() / ("rr-bench-d112-errors-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::string declaration = (dir / "d112_123_2021_03.xml").string();
    const std::string result = (dir / kResultFile).string();
    {
        pugi::xml_document doc;
        pugi::xml_node root = doc.append_child("declaratieUnica");
        root.append_attribute("xmlns") = "mfp:anaf:dgti:declaratie_unica:declaratie:v6";
        root.append_child("angajator").append_attribute("cif") = "123";
        for (int i = 1; i <= kPersons; ++i) {
            pugi::xml_node a = root.append_child("asigurat");
            a.append_attribute("cnpAsig") = std::to_string(1800101000000LL + i).c_str();
            a.append_attribute("idAsig") = i;
            a.append_attribute("numeAsig") = ("NUME" + std::to_string(i)).c_str();
            a.append_attribute("prenAsig") = ("PRENUME" + std::to_string(i)).c_str();
            a.append_attribute("cnpAnt") = "";
            a.append_attribute("dataAng") = "15.01.2020";
            pugi::xml_node s = a.append_child("asiguratA");
            for (int k = 1; k <= 14; ++k) s.append_attribute(("A_" + std::to_string(k)).c_str()) = i * k;
            pugi::xml_node e = a.append_child("asiguratE3");
            for (int k = 1; k <= 16; ++k) e.append_attribute(("E3_" + std::to_string(k)).c_str()) = k;
        }
        doc.save_file(declaration.c_str());
        std::ofstream out(result, std::ios::binary);
        out << "Erori: " << kPersons << "\r\n";
        for (int i = kPersons; i >= 1; --i) out << "E: [idAsig =" << i << "] cnpAsig: cod numeric personal invalid\r\n";
    }
    for (int round = 1; round <= 3; ++round) {
        const auto t0 = Clock::now();
        const auto lines = ReadTextLines(result);
        pugi::xml_document alone;
        const bool loaded = bool(alone.load_file(declaration.c_str()));
        const auto t1 = Clock::now();
        const auto again = ReadTextLines(result);
        const std::vector<std::string> listed = ListValidationErrors(*again, declaration);
        const auto t2 = Clock::now();
        const double base = ms(t0, t1), list = ms(t1, t2);
        std::printf("round %d: %d persons, %zu lines: read and load %.1f ms (%s), error list %.1f ms, ratio %.2f (target <= 3, < 1000 ms)%s\n",
                    round, kPersons, lines->size(), base, loaded ? "loaded" : "NOT LOADED", list, list / base,
                    listed.back().rfind("Eroare la NUME1 PRENUME1", 0) == 0 ? "" : " WRONG LINES");
    }
    fs::remove_all(dir);
    return 0;
}
