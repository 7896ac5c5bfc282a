#include "preview/SignatureBlock.h"

#include "data/Tdm.h"
#include "preview/Report.h"
#include "ground/Installation.h"

#include <QString>

#include <fstream>
#include <sstream>

namespace rr::preview {

namespace {

std::vector<std::string> firstLines(const std::string& text, size_t count)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (out.size() < count && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
    }
    out.resize(count);
    return out;
}

SignatureTexts fromLines(const std::string& text)
{
    auto l = firstLines(text, 4);
    return {l[0], l[1], l[2], l[3]};
}

// Cut or padded with blanks to exactly width characters.
std::string fit(const QString& text, int width)
{
    return text.leftJustified(width < 0 ? 0 : width, QLatin1Char(' '), true).toStdString();
}

size_t characters(const std::string& utf8) { return size_t(QString::fromStdString(utf8).size()); }

} // namespace

SignatureTexts ComposeSignatureBlock(const std::string& semnaturiState, const std::string& textStat,
                                     const std::function<std::vector<Signer>()>& signers, int lineWidth)
{
    if (characters(semnaturiState) >= 4) return fromLines(semnaturiState);
    if (characters(textStat) > 2) return fromLines(textStat);
    SignatureTexts out;
    out.certifica = kCertificationSentence;
    const std::vector<Signer> list = signers ? signers() : std::vector<Signer>();
    if (list.empty()) return out;
    const int width = lineWidth / int(list.size());
    for (const auto& s : list) {
        const QString name = QString::fromStdString(s.name);
        out.roles += fit(QString::fromStdString(s.role), width);
        out.names += fit(name, width);
        out.dots += fit(QString(name.size(), QLatin1Char('.')), width);
    }
    return out;
}

std::vector<Signer> ReadSigners(rr::data::Dataset& tresponsabili, rr::data::Dataset& tPersonal)
{
    std::vector<Signer> out;
    if (!tresponsabili.active()) return out;
    tresponsabili.setFilter("declaratie = '0'");
    tresponsabili.setFiltered(true);
    try {
        const int keep = tPersonal.active() ? tPersonal.recNo() : 0;
        for (tresponsabili.first(); !tresponsabili.eof(); tresponsabili.next()) {
            Signer s;
            const int idpers = tresponsabili.field("idpers").asInteger();
            if (tPersonal.active() && tPersonal.locate("id", {idpers})) {
                s.role = tPersonal.field("functia").asString();
                s.name = tPersonal.field("prenume").asString() + " " + tPersonal.field("nume").asString();
            }
            out.push_back(std::move(s));
        }
        if (!out.empty()) out.back().role = "Intocmit";
        if (keep > 0) tPersonal.setRecNo(keep);
    } catch (...) {
        tresponsabili.setFiltered(false);
        tresponsabili.setFilter({});
        throw;
    }
    tresponsabili.setFiltered(false);
    tresponsabili.setFilter({});
    return out;
}

std::string ReadTextStat()
{
    std::ifstream in(rr::installationFile("text_stat.txt"), std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

SignatureTexts SignatureBlockOf(rr::data::Tdm& dm, int lineWidth)
{
    return ComposeSignatureBlock(dm.semnaturiState, ReadTextStat(),
                                 [&] { return ReadSigners(dm.tresponsabili, dm.tPersonal); }, lineWidth);
}

double SignatureBlockHeight(double fontSize) { return 4 * fontSize * 25.4 / 72.0 * 1.5; }

void AddSignatureBlock(Band& band, double y, double width, double fontSize, const SignatureLabels& names)
{
    const FontSpec font = fixedPitchFont(fontSize);
    const double line = SignatureBlockHeight(fontSize) / 4;
    for (int i = 0; i < 4; ++i) band.label(names[size_t(i)], {0, y + i * line, width, line}, {}).withFont(font);
}

void FillSignatureBlock(Report& report, const SignatureTexts& texts, const SignatureLabels& names)
{
    report.label(names[0]).text = texts.certifica;
    report.label(names[1]).text = texts.roles;
    report.label(names[2]).text = texts.names;
    report.label(names[3]).text = texts.dots;
}

} // namespace rr::preview
