// The error list of a declaration of 10,000 persons with one validator line per person (each
// person with its sections and attributes as a saved file carries them), against reading the
// result file and loading the declaration alone, in interleaved rounds. Target: within 3 times
// the read and load (ratio of the medians), under 1 s (median; each line finds its person by an
// index of the persons' numbers).
// Needs no server.

#include "declarations/d112/ValidationTool.h"

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace fs = std::filesystem;
#include "BenchRounds.h"

using rr::bench::Clock;
using rr::bench::ms;
using namespace rr::declarations::d112;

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
    std::size_t lineCount = 0;
    bool loaded = false, rightLines = false;
    const auto r = rr::bench::RunRounds(
        "error list / read and load", "error list", "read and load", rr::bench::roundsWanted(),
        [&] {
            return rr::bench::seconds([&] {
                const auto again = ReadTextLines(result);
                const std::vector<std::string> listed = ListValidationErrors(*again, declaration);
                rightLines = listed.back().rfind("Eroare la NUME1 PRENUME1", 0) == 0;
            });
        },
        [&] {
            return rr::bench::seconds([&] {
                const auto lines = ReadTextLines(result);
                pugi::xml_document alone;
                loaded = bool(alone.load_file(declaration.c_str()));
                lineCount = lines->size();
            });
        });
    std::printf("  %d persons, %zu lines: the declaration %s, the error list's lines %s\n", kPersons, lineCount,
                loaded ? "loaded" : "NOT LOADED", rightLines ? "right" : "WRONG");
    const bool ratio = rr::bench::JudgeRatio(r, 3.0);
    const bool limit = rr::bench::JudgeSeconds(r, 1.0);
    fs::remove_all(dir);
    return loaded && rightLines && ratio && limit ? 0 : 2;
}
