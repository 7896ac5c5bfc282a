// The bank payment files of 10,000 people in every layout, against writing the same bytes with
// plain file output (stdio, line by line for text, record by record for dBASE), in interleaved
// rounds per layout, each side of a round writing its files ten times. The rows are made here:
// the writer reads nothing from the server. Target: within 3x of the plain output (ratio of the
// medians) and under 1 s (median, a file) per layout.

#include "bank/BankFiles.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchRounds.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The same bytes written with plain stdio: text line by line, dBASE header then record by record.
void PlainWrite(const fs::path& p, const std::string& bytes, bool dbf)
{
    FILE* f = std::fopen(p.string().c_str(), "wb");
    if (!f) return;
    if (dbf && bytes.size() >= 12) {
        const size_t header = size_t((unsigned char)bytes[8]) | size_t((unsigned char)bytes[9]) << 8;
        const size_t record = size_t((unsigned char)bytes[10]) | size_t((unsigned char)bytes[11]) << 8;
        std::fwrite(bytes.data(), 1, std::min(header, bytes.size()), f);
        for (size_t at = header; at < bytes.size(); at += record)
            std::fwrite(bytes.data() + at, 1, std::min(record, bytes.size() - at), f);
    } else {
        size_t at = 0;
        while (at < bytes.size()) {
            size_t end = bytes.find('\n', at);
            end = end == std::string::npos ? bytes.size() : end + 1;
            std::fwrite(bytes.data() + at, 1, end - at, f);
            at = end;
        }
    }
    std::fclose(f);
}

} // namespace

int main()
{
    const fs::path dir = fs::temp_directory_path() / ("rr_bench_bank_" + std::to_string(::getpid()));
    const fs::path out = dir / "out", plain = dir / "plain";
    fs::create_directories(out);
    fs::create_directories(plain);

    rr::bank::BankFileInput in;
    in.contBanca = "RO49RNCB0000000000001111";
    in.codois = "123";
    in.comision = *rr::Decimal::parse("0.3");
    in.comisionSuportat = true;
    in.numefirma = "ALFA \xC8\x98" "I FIII SRL";
    in.cui = "RO123456";
    in.ziualichidarii = 15;
    in.luna = 3;
    in.anul = 2024;
    in.numeLuni = {"", "Ianuarie", "Februarie", "Martie", "Aprilie", "Mai", "Iunie", "Iulie", "August",
                   "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    in.paymentDetails = "Plata lichidare";
    in.dataAlimentarii = {2024, 3, 5};
    in.ordinPlata = "17";
    in.folder = out.string();
    in.name = "plata martie";
    in.templatesFolder = (fs::path(RIRADUR_BINARY_DIR) / "dist" / "data").string();
    const char* names[] = {"POPESCU ION", "\xC8\x98" "TEF\xC4\x82NESCU MARIA", "O'BRIEN ANA", "\xC8\x9A" "IRIAC DAN"};
    long long total = 0;
    for (int i = 0; i < 10000; ++i) {
        rr::bank::TransferRow r;
        r.nume = std::string(names[i % 4]) + " " + std::to_string(i);
        r.nnume = "NUME" + std::to_string(i);
        r.prenume = "PRENUME";
        char cnp[16], cont[32];
        std::snprintf(cnp, sizeof cnp, "18%011d", i);
        std::snprintf(cont, sizeof cont, "RO66BACX%016d", i);
        r.cnp = cnp;
        r.cont = cont;
        r.marca = std::to_string(i + 1);
        r.nr_cont = "N" + std::to_string(i);
        r.conventie = in.contBanca;
        r.idbanca = 1;
        r.suma = rr::Decimal::fromRaw((1000 + i % 5000) * 10000LL + (i % 4) * 2500);
        total += rr::bank::RecordAmount(in, r).raw() / rr::Decimal::kOne;
        in.rows.push_back(r);
    }
    in.total = rr::Decimal::fromInt(total);

    struct Layout {
        int tip;
        bool ulbo;
    };
    std::vector<Layout> layouts;
    for (int tip : {1, 2, 3, 8, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25}) layouts.push_back({tip, false});
    for (int tip : {2, 4, 5, 6, 7, 10, 11}) layouts.push_back({tip, true});
    for (int tip : {4, 6, 10, 11}) layouts.push_back({tip, false});
    std::sort(layouts.begin(), layouts.end(), [](auto a, auto b) { return a.tip < b.tip || (a.tip == b.tip && a.ulbo < b.ulbo); });

    bool allOk = true;
    std::string summary;
    // RR_BENCH_LAYOUT=<name> (as printed, "4 dbf") measures that layout alone.
    const char* only = std::getenv("RR_BENCH_LAYOUT");
    for (const auto& l : layouts) {
        in.tipRaportare = l.tip;
        in.ulbo = l.ulbo;
        const bool dbf = !*rr::bank::IsTextLayout(l.tip, l.ulbo);
        const std::string name = std::to_string(l.tip) + (l.ulbo ? " ulbo" : "") + (dbf ? " dbf" : "");
        if (only && *only && name != only) continue;
        std::vector<std::string> contents;   // the writer's files, read off the clock after its first run
        // A file takes a few milliseconds, where one stall of the disk's cache would decide a
        // round: each side of a round writes its files kWrites times and counts the mean.
        constexpr int kWrites = 10;
        {
            const rr::bank::BankFileResult first = rr::bank::WriteBankFile(in);
            for (const auto& f : first.files) contents.push_back(Read(f));
        }
        const auto r = rr::bench::RunRounds(
            "layout " + name, "writer (mean of " + std::to_string(kWrites) + ")",
            "plain output (mean of " + std::to_string(kWrites) + ")", rr::bench::roundsWanted(),
            [&] {
                return rr::bench::seconds([&] {
                           for (int k = 0; k < kWrites; ++k) rr::bank::WriteBankFile(in);
                       }) / kWrites;
            },
            [&] {
                return rr::bench::seconds([&] {
                           for (int k = 0; k < kWrites; ++k)
                               for (size_t i = 0; i < contents.size(); ++i)
                                   PlainWrite(plain / ("f" + std::to_string(i)), contents[i], dbf);
                       }) / kWrites;
            });
        const bool ratio = rr::bench::JudgeRatio(r, 3.0);
        const bool limit = rr::bench::JudgeSeconds(r, 1.0);
        allOk = allOk && ratio && limit;
        char line[160];
        std::snprintf(line, sizeof line, "%-14s %10.2f %10.2f %7.2f %s\n", name.c_str(), r.medianWork() * 1000,
                      r.medianAnchor() * 1000, r.ratio(), ratio && limit ? "ok" : "MISSED");
        summary += line;
    }
    std::printf("%-14s %10s %10s %7s\n%s", "layout", "writer ms", "plain ms", "ratio", summary.c_str());
    fs::remove_all(dir);
    std::printf("%s\n", allOk ? "all layouts within target" : "some layouts over target (MISSED)");
    return allOk ? 0 : 2;
}
