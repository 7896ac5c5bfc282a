#pragma once
// The settings documents of the installation folder:
// - salarii.xml (the program-wide document `xmlSalarii`): connection, appearance, update
//   options, the new-company script. Values are the attribute `valoare` of elements named by
//   paths relative to the document element ("informatiiutilizator/gazda"). Loaded when the
//   central data module is created, changed in memory, written back when it is destroyed.
// - app.ini, section Configurari: switches and orders, each key with a fixed default.

#include <pugixml.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr::data {

class SalariiDocument {
public:
    SalariiDocument() = default;
    // Loads the file; on failure error() tells why and the document stays empty.
    explicit SalariiDocument(std::string path) { load(std::move(path)); }
    // Writes the document back when it was loaded (a file that could not be read is never
    // overwritten, so nothing the user had is lost); a file that cannot be written is said so.
    ~SalariiDocument();
    SalariiDocument(const SalariiDocument&) = delete;
    SalariiDocument& operator=(const SalariiDocument&) = delete;

    bool load(std::string path);
    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }
    // Writes the document now: a temporary file of its own in the same folder, flushed to the
    // disk, then renamed over the old one. False when it could not (error() says why, the old
    // file stays whole and no temporary is left).
    bool save();
    // Not written at destruction (a test, or a run that must leave the file alone).
    void discardChanges() { loaded_ = false; }

    pugi::xml_node root() const { return doc_.document_element(); }
    pugi::xml_node node(const std::string& path) const;          // empty node when absent
    pugi::xml_node ensureNode(const std::string& path);            // creates what is missing
    bool has(const std::string& path) const { return bool(node(path)); }

    // The attribute (by default `valoare`) of the element at path, or the fallback when the
    // element or the attribute is missing.
    std::string value(const std::string& path, const std::string& fallback = {},
                      const char* attribute = "valoare") const;
    int intValue(const std::string& path, int fallback, const char* attribute = "valoare") const;
    bool boolValue(const std::string& path, bool fallback, const char* attribute = "valoare") const;
    void setValue(const std::string& path, const std::string& v, const char* attribute = "valoare");
    void setValue(const std::string& path, int v, const char* attribute = "valoare");
    // The text inside an element (the new-company script of sql/scheme).
    std::string text(const std::string& path) const;

    // What the central data module does after loading: the update-check switch
    // aplicatie/descarcActualizarile gets valoare 0 when it is missing.
    void applyDefaults();

private:
    pugi::xml_document doc_;
    std::string path_;
    std::string error_;
    bool loaded_ = false;
};

// An INI file (sections in brackets, key=value lines; names compared without case).
class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string path) { load(std::move(path)); }
    bool load(std::string path);        // false when the file cannot be read (then empty)
    bool exists() const { return exists_; }
    // Writes the file as SalariiDocument::save does; false (error() says why) when it could not.
    bool save() const;
    const std::string& error() const { return error_; }
    std::optional<std::string> read(const std::string& section, const std::string& key) const;
    std::string readString(const std::string& section, const std::string& key, const std::string& fallback) const;
    void write(const std::string& section, const std::string& key, const std::string& value);
    std::vector<std::string> sections() const;
    std::vector<std::string> keys(const std::string& section) const;

private:
    struct Line {
        std::string section;   // the section the line belongs to
        std::string key;       // empty for comments, blank lines and headers
        std::string text;      // the whole line as written
    };
    std::string path_;
    bool exists_ = false;
    mutable std::string error_;
    std::vector<Line> lines_;
};

// The keys of app.ini, section Configurari, read when the central data module is created.
struct AppSettings {
    bool DetaliiStat = false;
    bool DetaliiFluturas = false;
    bool DataPeListe = false;
    int sortareliste = 1;
    int sortareselectie = 1;
    int sortaresectie = 0;
    bool StimulenteAvans = false;
    bool PrimeAvans = false;
    bool Atentionare = true;
    bool FluturasImprimat = false;
    bool NetBrutFaraConcedii = true;
    bool InitializarePontaj = true;
    bool AsiguratUnicLaSomaj = false;
    bool DeclaratieSomajSumeNule = false;
    bool Strech = false;
    bool AdaosNegativ = false;
    bool PunePlecatiInZero = false;

    // Keys whose value could not be read as a whole number (they keep their default).
    std::vector<std::string> badKeys;

    static AppSettings read(const IniFile& ini);
    static AppSettings readFile(const std::string& path) { return read(IniFile(path)); }
};

inline constexpr const char* kConfigSection = "Configurari";

} // namespace rr::data
