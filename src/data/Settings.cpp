#include "data/Settings.h"

#include "data/Connection.h"
#include "data/StagedFile.h"

#include "ground/Dialogs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace rr::data {

namespace {

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : path) {
        if (c == '/') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string trimmed(std::string_view s)
{
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

} // namespace

// ---------------------------------------------------------------- SalariiDocument

SalariiDocument::~SalariiDocument()
{
    if (loaded_ && !save()) rr::dialogs().error(error_, "ATENTIE!");
}

bool SalariiDocument::load(std::string path)
{
    path_ = std::move(path);
    loaded_ = false;
    error_.clear();
    doc_.reset();
    pugi::xml_parse_result r = doc_.load_file(path_.c_str(), pugi::parse_default | pugi::parse_declaration);
    if (!r) {
        if (r.status == pugi::status_file_not_found || r.status == pugi::status_io_error)
            error_ = "Fisierul de configurare " + path_ + " lipseste sau nu poate fi citit.";
        else
            error_ = "Fisierul de configurare " + path_ + " nu este un XML corect (" + r.description() +
                     ", la caracterul " + std::to_string(r.offset) + ").";
        doc_.reset();
        return false;
    }
    if (!doc_.document_element()) {
        error_ = "Fisierul de configurare " + path_ + " nu are un element radacina.";
        doc_.reset();
        return false;
    }
    loaded_ = true;
    return true;
}

bool SalariiDocument::save()
{
    if (path_.empty() || !doc_.document_element()) return false;
    std::ostringstream out;
    doc_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    std::string why;
    if (writeFileAtomically(path_, out.str(), why)) return true;
    error_ = "Fisierul de configurare " + path_ + " nu a putut fi scris (" + why + "); a ramas cel de dinainte.";
    return false;
}

pugi::xml_node SalariiDocument::node(const std::string& path) const
{
    pugi::xml_node n = root();
    for (const auto& part : splitPath(path)) {
        if (!n) break;
        n = n.child(part.c_str());
    }
    return n;
}

pugi::xml_node SalariiDocument::ensureNode(const std::string& path)
{
    pugi::xml_node n = root();
    if (!n) n = doc_.append_child("salarii");
    for (const auto& part : splitPath(path)) {
        pugi::xml_node c = n.child(part.c_str());
        if (!c) c = n.append_child(part.c_str());
        n = c;
    }
    return n;
}

std::string SalariiDocument::value(const std::string& path, const std::string& fallback, const char* attribute) const
{
    pugi::xml_node n = node(path);
    if (!n) return fallback;
    pugi::xml_attribute a = n.attribute(attribute);
    if (!a) return fallback;
    return a.value();
}

int SalariiDocument::intValue(const std::string& path, int fallback, const char* attribute) const
{
    std::string v = trimmed(value(path, {}, attribute));
    int out = 0;
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) return fallback;
    return out;
}

bool SalariiDocument::boolValue(const std::string& path, bool fallback, const char* attribute) const
{
    std::string v = lowerAscii(trimmed(value(path, {}, attribute)));
    if (v == "true" || v == "1" || v == "-1" || v == "t") return true;
    if (v == "false" || v == "0" || v == "f") return false;
    return fallback;
}

void SalariiDocument::setValue(const std::string& path, const std::string& v, const char* attribute)
{
    pugi::xml_node n = ensureNode(path);
    pugi::xml_attribute a = n.attribute(attribute);
    if (!a) a = n.append_attribute(attribute);
    a.set_value(v.c_str());
}

void SalariiDocument::setValue(const std::string& path, int v, const char* attribute)
{
    setValue(path, std::to_string(v), attribute);
}

std::string SalariiDocument::text(const std::string& path) const
{
    pugi::xml_node n = node(path);
    return n ? std::string(n.child_value()) : std::string();
}

void SalariiDocument::applyDefaults()
{
    if (!root()) return;
    if (!node("aplicatie/descarcActualizarile")) setValue("aplicatie/descarcActualizarile", 0);
}

// ---------------------------------------------------------------- IniFile

bool IniFile::load(std::string path)
{
    path_ = std::move(path);
    lines_.clear();
    std::ifstream in(path_, std::ios::binary);
    exists_ = bool(in);
    if (!in) return false;
    std::string line, section;
    bool firstLine = true;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (firstLine && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        firstLine = false;
        std::string t = trimmed(line);
        Line l{section, {}, line};
        if (!t.empty() && t.front() == '[' && t.back() == ']') {
            section = trimmed(t.substr(1, t.size() - 2));
            l.section = section;
        } else if (!t.empty() && t.front() != ';' && t.front() != '#') {
            auto eq = t.find('=');
            if (eq != std::string::npos) l.key = trimmed(t.substr(0, eq));
        }
        lines_.push_back(std::move(l));
    }
    return true;
}

bool IniFile::save() const
{
    std::string out;
    for (const auto& l : lines_) out += l.text + "\r\n";
    std::string why;
    if (writeFileAtomically(path_, out, why)) return true;
    error_ = "Fisierul " + path_ + " nu a putut fi scris (" + why + "); a ramas cel de dinainte.";
    return false;
}

std::optional<std::string> IniFile::read(const std::string& section, const std::string& key) const
{
    for (const auto& l : lines_)
        if (!l.key.empty() && iequals(l.section, section) && iequals(l.key, key)) {
            auto eq = l.text.find('=');
            return trimmed(l.text.substr(eq + 1));
        }
    return std::nullopt;
}

std::string IniFile::readString(const std::string& section, const std::string& key, const std::string& fallback) const
{
    auto v = read(section, key);
    return v ? *v : fallback;
}

void IniFile::write(const std::string& section, const std::string& key, const std::string& value)
{
    for (auto& l : lines_)
        if (!l.key.empty() && iequals(l.section, section) && iequals(l.key, key)) {
            l.text = l.key + "=" + value;
            return;
        }
    // Add the key at the end of its section, or a new section at the end of the file.
    int lastOfSection = -1;
    bool headerSeen = false;
    for (int i = 0; i < int(lines_.size()); ++i)
        if (iequals(lines_[i].section, section)) {
            lastOfSection = i;
            headerSeen = true;
        }
    if (!headerSeen) {
        lines_.push_back({section, {}, "[" + section + "]"});
        lastOfSection = int(lines_.size()) - 1;
    }
    // Keep blank lines that end the section after the new key.
    int at = lastOfSection;
    while (at > 0 && trimmed(lines_[at].text).empty() && iequals(lines_[at - 1].section, section)) --at;
    lines_.insert(lines_.begin() + at + 1, Line{section, key, key + "=" + value});
}

std::vector<std::string> IniFile::sections() const
{
    std::vector<std::string> out;
    for (const auto& l : lines_) {
        std::string t = trimmed(l.text);
        if (!t.empty() && t.front() == '[' && t.back() == ']') out.push_back(l.section);
    }
    return out;
}

std::vector<std::string> IniFile::keys(const std::string& section) const
{
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (!l.key.empty() && iequals(l.section, section)) out.push_back(l.key);
    return out;
}

// ---------------------------------------------------------------- AppSettings

AppSettings AppSettings::read(const IniFile& ini)
{
    AppSettings s;
    auto flag = [&](const char* key, const char* fallback) { return ini.readString(kConfigSection, key, fallback) == "1"; };
    auto number = [&](const char* key, int fallback) {
        std::string v = ini.readString(kConfigSection, key, std::to_string(fallback));
        int out = 0;
        auto r = std::from_chars(v.data(), v.data() + v.size(), out);
        if (v.empty() || r.ec != std::errc() || r.ptr != v.data() + v.size()) {
            s.badKeys.push_back(key);
            return fallback;
        }
        return out;
    };
    s.DetaliiStat = flag("DetaliiStat", "false");
    s.DetaliiFluturas = flag("DetaliiFluturas", "false");
    s.DataPeListe = flag("DataPeListe", "false");
    s.sortareliste = number("sortareliste", 1);
    s.sortareselectie = number("sortareselectie", 1);
    s.sortaresectie = number("sortaresectie", 0);
    s.StimulenteAvans = number("StimulenteAvans", 0) != 0;
    s.PrimeAvans = number("PrimeAvans", 0) != 0;
    s.Atentionare = flag("Atentionare", "1");
    s.FluturasImprimat = flag("FluturasImprimat", "0");
    s.NetBrutFaraConcedii = flag("NetBrutFaraConcedii", "1");
    s.InitializarePontaj = flag("InitializarePontaj", "1");
    s.AsiguratUnicLaSomaj = flag("AsiguratUnicLaSomaj", "0");
    s.DeclaratieSomajSumeNule = flag("DeclaratieSomajSumeNule", "0");
    s.Strech = flag("Strech", "0");
    s.AdaosNegativ = flag("AdaosNegativ", "0");
    s.PunePlecatiInZero = flag("PunePlecatiInZero", "0");
    return s;
}

} // namespace rr::data
