// Assembles the installation files that carry the company schema from the SQL sources:
//
//   assemble_dist update OUT --base DIR [--principal FILE...] [--principal1 FILE...]
//                 [--params FILE...] --entry MAJOR MINOR LABEL FILE... [--entry ...]
//       writes update.xml: sql/postgresql/principal and principal_1 (a second public script,
//       run apart from the first), one inscheme child per entry (attributes major, minor,
//       text) and params; each text is its files joined in the order given.
//   assemble_dist salarii IN OUT --base DIR FILE...
//       copies the settings document IN to OUT with the text of sql/scheme set to the files.
//
// The texts are written as XML character data (pugixml escapes &, < and >), so the program
// reads back exactly the SQL of the files. Each file is preceded by a comment line naming it,
// so that an error message of the server can be traced to its source.

#include <pugixml.hpp>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The files joined, each introduced by "-- <path relative to base>".
std::string joinFiles(const std::string& base, const std::vector<std::string>& files)
{
    std::string text;
    for (const auto& f : files) {
        std::string body = readFile(base + "/" + f);
        if (!text.empty()) text += "\n";
        text += "-- " + f + "\n" + body;
        if (!body.empty() && body.back() != '\n') text += "\n";
    }
    return text;
}

bool isOption(const std::string& a) { return a.rfind("--", 0) == 0; }

struct Entry {
    std::string major, minor, label;
    std::vector<std::string> files;
};

bool isNumber(const std::string& s)
{
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

void save(const pugi::xml_document& doc, const std::string& out)
{
    if (!doc.save_file(out.c_str(), "  ", pugi::format_default, pugi::encoding_utf8))
        throw std::runtime_error("cannot write " + out);
}

int assembleUpdate(const std::vector<std::string>& args)
{
    if (args.empty()) throw std::runtime_error("update: the output file is missing");
    const std::string out = args[0];
    std::string base = ".";
    std::vector<std::string> principal, principal1, params;
    std::vector<Entry> entries;
    std::vector<std::string>* list = nullptr;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--base" && i + 1 < args.size()) {
            base = args[++i];
            list = nullptr;
        } else if (a == "--principal") {
            list = &principal;
        } else if (a == "--principal1") {
            list = &principal1;
        } else if (a == "--params") {
            list = &params;
        } else if (a == "--entry") {
            if (i + 3 >= args.size()) throw std::runtime_error("--entry needs MAJOR MINOR LABEL");
            Entry e{args[i + 1], args[i + 2], args[i + 3], {}};
            if (!isNumber(e.major) || !isNumber(e.minor))
                throw std::runtime_error("entry version " + e.major + "." + e.minor + " is not a number pair");
            entries.push_back(e);
            list = &entries.back().files;
            i += 3;
        } else if (isOption(a) || !list) {
            throw std::runtime_error("unexpected argument " + a);
        } else {
            list->push_back(a);
        }
    }

    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_comment)
        .set_value(" Generated from the files under sql/ at build time; edit those, not this file. ");
    auto pg = doc.append_child("update").append_child("sql").append_child("postgresql");
    if (!principal.empty())
        pg.append_child("principal").text().set(joinFiles(base, principal).c_str());
    if (!principal1.empty())
        pg.append_child("principal_1").text().set(joinFiles(base, principal1).c_str());
    auto inscheme = pg.append_child("inscheme");
    long previous = -1;
    for (const auto& e : entries) {
        long number = std::stol(e.major) * 10000 + std::stol(e.minor);
        if (number <= previous)
            throw std::runtime_error("entry " + e.major + "." + e.minor + " is not newer than the one before it");
        previous = number;
        auto node = inscheme.append_child("versiune");
        node.append_attribute("major") = e.major.c_str();
        node.append_attribute("minor") = e.minor.c_str();
        node.append_attribute("text") = e.label.c_str();
        node.text().set(joinFiles(base, e.files).c_str());
    }
    if (!params.empty())
        pg.append_child("params").text().set(joinFiles(base, params).c_str());
    save(doc, out);
    return 0;
}

int assembleSalarii(const std::vector<std::string>& args)
{
    if (args.size() < 2) throw std::runtime_error("salarii: IN and OUT are needed");
    const std::string in = args[0], out = args[1];
    std::string base = ".";
    std::vector<std::string> files;
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--base" && i + 1 < args.size()) base = args[++i];
        else if (isOption(args[i])) throw std::runtime_error("unexpected argument " + args[i]);
        else files.push_back(args[i]);
    }
    pugi::xml_document doc;
    auto loaded = doc.load_file(in.c_str(), pugi::parse_default | pugi::parse_declaration | pugi::parse_comments);
    if (!loaded) throw std::runtime_error(in + ": " + loaded.description());
    auto root = doc.document_element();
    auto sql = root.child("sql");
    if (!sql) sql = root.append_child("sql");
    auto scheme = sql.child("scheme");
    if (!scheme) scheme = sql.append_child("scheme");
    scheme.text().set(joinFiles(base, files).c_str());
    save(doc, out);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        if (args.empty()) throw std::runtime_error("usage: assemble_dist update|salarii ...");
        std::string what = args.front();
        args.erase(args.begin());
        if (what == "update") return assembleUpdate(args);
        if (what == "salarii") return assembleSalarii(args);
        throw std::runtime_error("unknown command " + what);
    } catch (const std::exception& e) {
        std::cerr << "assemble_dist: " << e.what() << '\n';
        return 1;
    }
}
