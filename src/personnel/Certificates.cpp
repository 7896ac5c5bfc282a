#include "personnel/Certificates.h"

#include "shell/Base64.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace rr::personnel::certificates {

using documents::Row;
using rr::controls::rtf::Escape;
using rr::controls::rtf::Placeholder;

namespace {

std::string trimmed(const std::string& s)
{
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

Placeholder first(const char* name, const std::string& value) { return {name, Escape(value), false}; }

bool isTrue(const std::string& flag) { return flag == "t" || flag == "true" || flag == "True" || flag == "1"; }

// A picture of the header; an error text when it cannot be shown.
QImage decode(const std::string& text, const char* message, std::vector<std::string>& errors)
{
    if (text.size() < 11) return {};
    try {
        const std::string bytes = rr::Base64DecodeText(text);
        QByteArray data(bytes.data(), qsizetype(bytes.size()));
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "BMP");
        QImage image = reader.read();
        if (!image.isNull()) return image;
    } catch (const std::exception&) {
    }
    errors.emplace_back(message);
    return {};
}

} // namespace

std::string Occupation(rr::data::Connection& db, const Row& employee)
{
    if (trimmed(employee["cor"]).size() < 2) return employee["functia"];
    const auto found = documents::FindOccupation(db, employee["cor"]);
    return found ? found->denumire : std::string();
}

documents::DocumentFill EmployeeCertificateFill(const Row& employee, const Row& company, const std::string& occupation)
{
    documents::DocumentFill fill;
    fill.templateName = kEmployeeTemplate;
    auto& p = fill.placeholders;
    p.push_back(first("v01", employee["nume"] + " " + employee["prenume"]));
    p.push_back(first("v02", employee["cnp"]));
    p.push_back(first("v03", employee["seriabi"]));
    p.push_back(first("v04", employee["numarulbi"]));
    p.push_back(first("v05", employee["elibde"]));
    p.push_back(first("v06", documents::DateText(employee["elibla"])));
    p.push_back(first("v05", employee["elibde"]));
    p.push_back(first("v07", occupation));
    p.push_back(first("v11", company["directorgeneral"]));
    p.push_back(first("v08", isTrue(employee["angajatperioadadeterminata"]) ? "determinata" : "nedeterminata"));
    return fill;
}

FirmPictures DecodeFirmPictures(const std::string& sigla, const std::string& iso)
{
    FirmPictures out;
    out.sigla = decode(sigla, kBadLogo, out.errors);
    out.iso = decode(iso, kBadIsoMark, out.errors);
    return out;
}

} // namespace rr::personnel::certificates
