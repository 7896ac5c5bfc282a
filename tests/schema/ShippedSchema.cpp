#include "ShippedSchema.h"

#include "support/TestServer.h"

#include <pugixml.hpp>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace rr::test {

namespace {

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

pugi::xml_document loadXml(const std::string& path)
{
    pugi::xml_document doc;
    auto r = doc.load_file(path.c_str());
    if (!r) throw std::runtime_error(path + ": " + r.description());
    return doc;
}

// The text of a string literal, apostrophes doubled.
std::string sqlQuote(const std::string& s)
{
    std::string out;
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out;
}

} // namespace

std::string withSchema(std::string sql, const std::string& schema)
{
    const std::string key = ":schema";
    for (size_t pos = sql.find(key); pos != std::string::npos; pos = sql.find(key, pos + schema.size()))
        sql.replace(pos, key.size(), schema);
    return sql;
}

ShippedSchema::ShippedSchema(const std::string& distDir)
{
    const std::string dir = distDir.empty() ? binaryDir() + "/dist" : distDir;

    auto update = loadXml(dir + "/update.xml");
    auto pg = update.document_element().child("sql").child("postgresql");
    if (!pg) throw std::runtime_error("update.xml has no sql/postgresql");
    principal_ = pg.child("principal").text().get();
    params_ = pg.child("params").text().get();
    auto inscheme = pg.child("inscheme");
    if (!inscheme) throw std::runtime_error("update.xml has no inscheme");
    for (auto e : inscheme.children()) {
        if (e.type() != pugi::node_element || !e.attribute("major") || !e.attribute("minor")) continue;
        entries_.push_back({e.attribute("major").as_int(), e.attribute("minor").as_int(),
                            e.attribute("text").value(), e.text().get()});
    }

    auto salarii = loadXml(dir + "/salarii.xml");
    scheme_ = salarii.document_element().child("sql").child("scheme").text().get();
}

void ShippedSchema::preparePublic(rr::data::Connection& db) const
{
    // The program's groups, as the program makes them on a server it first opens: the shipped
    // functions check their members' rights, and a fresh server has none of them yet. Two
    // test programs may make them at once.
    db.exec("DO $$ DECLARE g text; BEGIN "
            "FOREACH g IN ARRAY ARRAY['varnelt', 'varneltvizualizare', 'varneltinserare', 'varneltmodificare', "
            "'varneltstergere'] LOOP "
            "BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = g) THEN "
            "EXECUTE format('CREATE ROLE %I NOLOGIN', g); END IF; "
            "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END; "
            "END LOOP; END $$");
    db.exec(readText(sourceDir() + "/tests/schema/public_fixture.sql"));
    if (!principal_.empty()) db.exec(principal_);
}

int ShippedSchema::createCompany(rr::data::Connection& db, const std::string& schema) const
{
    auto r = db.execParams("insert into public.scheme_salarii (nume, ziualichidarii, lichidareainluna, sector) "
                           "values ($1, 15, true, 0) returning id", {schema});
    db.exec(withSchema(scheme_, schema));
    return std::stoi(r.text(0, 0));
}

int ShippedSchema::upgrade(rr::data::Connection& db, const std::string& schema) const
{
    auto row = db.execParams("select id, versiune_major, versiune_minor from public.scheme_salarii where nume = $1",
                             {schema});
    if (row.empty()) throw std::runtime_error("no company row for " + schema);
    const std::string id = row.text(0, 0);
    int major = std::stoi(row.text(0, 1)), minor = std::stoi(row.text(0, 2));
    int applied = 0;
    for (const auto& e : entries_) {
        if (e.major < major || (e.major == major && e.minor <= minor)) continue;
        major = e.major;
        minor = e.minor;
        db.exec(withSchema(e.sql, schema) + " ; update public.scheme_salarii set versiune_major=" +
                std::to_string(e.major) + ",versiune_minor=" + std::to_string(e.minor) +
                ",versiune_text=substr('" + sqlQuote(e.label) + "',1,25) where id=" + id + ";");
        ++applied;
    }
    return applied;
}

void ShippedSchema::runParams(rr::data::Connection& db, const std::string& schema) const
{
    if (!params_.empty()) db.exec(withSchema(params_, schema));
}

void ShippedSchema::install(rr::data::Connection& db, const std::string& schema) const
{
    preparePublic(db);
    createCompany(db, schema);
    upgrade(db, schema);
    runParams(db, schema);
}

} // namespace rr::test
