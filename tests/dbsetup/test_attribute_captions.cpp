// The captions of the monthly declaration's elements and attributes that the installation
// ships (sql/public/dec112atribute.sql), on the test server: tesvand adds them all to a new
// server; on a server that holds some (one with a caption of its own, one of its own making)
// both tesvand and the second public script of update.xml leave those as they are and add the
// rest;
// a second load adds nothing; and every element and attribute of the golden declarations
// from 2019 on finds a caption of its period, as the views look it up.

#include "DatabaseState.h"

#include "data/CompanyUpgrade.h"
#include "dbsetup/Setup.h"
#include "support/PreparedServer.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using rr::dbsetup::Outcome;
using DbSetup = rr::dbsetup::Setup;

using rr::test::QuietConsole;

std::string scalar(rr::data::Connection& db, const std::string& sql) { return db.exec(sql).scalar().value_or("<null>"); }

// The shipped rows, counted from the file by version: one "('tip', 'att', 'def', vers)" a line.
std::map<std::string, int> shippedRowsByVersion()
{
    std::ifstream in(fs::path(rr::test::sourceDir()) / "sql" / "public" / "dec112atribute.sql");
    const std::regex row(R"(^\s+\('[^']+', '[^']+', '[^']+', (\d{6})\),?$)");
    std::map<std::string, int> out;
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_match(line, m, row)) ++out[m[1]];
    return out;
}

int shippedRows()
{
    int n = 0;
    for (const auto& [version, count] : shippedRowsByVersion()) n += count;
    return n;
}

// One run of tesvand on the database; returns the outcome of its caption step.
Outcome runTesvand(const std::string& database)
{
    QuietConsole console;
    DbSetup setup(rr::test::NamedModeSettings(database), fs::path(rr::test::sourceDir()) / "dist" / "data", console);
    EXPECT_EQ(setup.run(), rr::dbsetup::kExitSuccess) << ::testing::PrintToString(console.errors);
    for (const auto& r : setup.reports())
        if (r.name == "date initiale dec112atribute") return r.outcome;
    ADD_FAILURE() << "no caption step";
    return Outcome::Failed;
}

class Captions : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        database = std::make_unique<rr::test::DatabaseToCreate>("captions");
        firstRun = runTesvand(database->name());
    }
    static void TearDownTestSuite() { database.reset(); }
    void SetUp() override { db.open(rr::test::serverParams(database->name())); }

    std::string caption(const std::string& tip, const std::string& att, int period)
    {
        return db.execParams("SELECT def FROM public.dec112atribute WHERE tip = $1 AND att = $2 AND vers <= $3::integer "
                             "ORDER BY vers DESC LIMIT 1",
                             {tip, att, std::to_string(period)})
            .scalar()
            .value_or("<none>");
    }
    // Every row as the server holds it, id included.
    std::string rows() { return scalar(db, "SELECT string_agg(concat_ws('|', id, tip, att, def, vers), ';' ORDER BY id) FROM public.dec112atribute"); }

    static inline std::unique_ptr<rr::test::DatabaseToCreate> database;
    static inline Outcome firstRun = Outcome::Failed;
    rr::data::Connection db;
};

} // namespace

TEST_F(Captions, TesvandAddsEveryShippedCaptionToANewServer)
{
    EXPECT_EQ(firstRun, Outcome::Done);
    const auto versions = shippedRowsByVersion();
    ASSERT_EQ(versions.size(), 2u);
    EXPECT_GT(versions.at("201901"), 300);
    EXPECT_GT(versions.at("202010"), 20);
    EXPECT_EQ(scalar(db, "SELECT string_agg(vers || ':' || n, ' ' ORDER BY vers) FROM "
                         "(SELECT vers, count(*) AS n FROM public.dec112atribute GROUP BY vers) x"),
              "201901:" + std::to_string(versions.at("201901")) + " 202010:" + std::to_string(versions.at("202010")));
    // each key once, every caption short, plain ASCII and without blanks at its ends
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM (SELECT 1 FROM public.dec112atribute GROUP BY tip, att, vers HAVING count(*) > 1) x"), "0");
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM public.dec112atribute WHERE def !~ '^[!-~]([ -~]*[!-~])?$' OR length(def) > 110 "
                         "OR tip !~ '^[A-Za-z0-9_]+$' OR att !~ '^[A-Za-z0-9_]+$'"),
              "0");
    // the page captions of the printed annex, and a caption that changes with the version
    struct Case {
        std::string tip, att;
        int period;
        std::string def;
    };
    const std::vector<Case> cases = {
        {"asiguratA", "A_13", 201906, "Baza contributie ASIGURARI SOCIALE"},
        {"asiguratD", "Data_CMI", 202103, "Data de inceput valabilitate concediu medical initial"},
        {"asiguratB4", "B4_2", 201901, "Total zile somaj tehnic beneficiar de scutire"},
        {"asiguratB4", "B4_2", 202009, "Total zile somaj tehnic beneficiar de scutire"},
        {"asiguratB4", "B4_2", 202010, "Total zile in regim special (somaj tehnic, Legea 19/2020, OUG 132/2020)"},
        {"asigurat", "asiguratB4", 202012, "B.4 Centralizator"},
        {"angajator", "angajatorC2", 202012, "C.2 Indemnizatii de asigurari sociale de sanatate"},
        {"angajatorB", "B_sal", 201901, "Total salariati"},
        {"asiguratB4", "B4_29", 202010, "Total baza contributie ASIGURARI SOCIALE"},
        {"asiguratB4", "B4_29", 202009, "<none>"},
        {"angajatorC2", "C2_111", 202101, "Incapacitate temporara de munca, din care izolare - nr. cazuri"},
        {"asiguratA", "A_13", 201812, "<none>"},
    };
    for (const Case& c : cases) EXPECT_EQ(caption(c.tip, c.att, c.period), c.def) << c.tip << "/" << c.att << " " << c.period;
}

// A server that holds captions already: one of them with its own text, one of its own making,
// and a version missing. tesvand, then the public script every start of the program runs,
// each on the same server state.
TEST_F(Captions, AServerKeepsTheCaptionsItHoldsAndGetsTheMissingOnes)
{
    const std::vector<std::string> scripts =
        rr::data::PublicScripts((fs::path(rr::test::binaryDir()) / "dist" / "update.xml").string());
    // the captions are the second public script, which stands or fails apart from the first
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_EQ(scripts[0].find("INSERT INTO public.dec112atribute"), std::string::npos);
    ASSERT_NE(scripts[1].find("INSERT INTO public.dec112atribute"), std::string::npos) << "the second public script loads the captions";
    struct Case {
        std::string name;
        std::function<void()> load;
    };
    const std::vector<Case> cases = {
        {"tesvand", [&] { EXPECT_EQ(runTesvand(database->name()), Outcome::Done); }},
        {"public script", [&] { db.exec(scripts[1]); }},
    };
    const int shipped = shippedRows();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db.exec("DELETE FROM public.dec112atribute WHERE vers = 202010 OR (tip = 'asiguratA' AND att = 'A_1');"
                "DELETE FROM public.dec112atribute WHERE tip = 'asiguratA' AND att = 'A_99';"
                "UPDATE public.dec112atribute SET def = 'Baza CAS (textul serverului)' WHERE tip = 'asiguratA' AND att = 'A_13';"
                "INSERT INTO public.dec112atribute (tip, att, def, vers) VALUES ('asiguratA', 'A_99', 'Al serverului', 201901);");
        const std::string held = rows();
        ASSERT_LT(std::stoi(scalar(db, "SELECT count(*) FROM public.dec112atribute")), shipped);

        c.load();
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM public.dec112atribute"), std::to_string(shipped + 1));
        // the rows held before stand first, unchanged, the added ones after them
        const std::string after = rows();
        EXPECT_EQ(after.substr(0, held.size()), held);
        EXPECT_EQ(caption("asiguratA", "A_13", 201906), "Baza CAS (textul serverului)");
        EXPECT_EQ(caption("asiguratA", "A_99", 201906), "Al serverului");
        EXPECT_EQ(caption("asiguratA", "A_1", 201906), "Tip asigurat dpdv contract de munca");
        EXPECT_EQ(caption("asiguratB4", "B4_30", 202101), "Total contributie ASIGURARI SOCIALE");
        EXPECT_EQ(scalar(db, "SELECT count(*) FROM (SELECT 1 FROM public.dec112atribute GROUP BY tip, att, vers HAVING count(*) > 1) x"), "0");

        // a second load adds nothing
        if (c.name == "tesvand") {
            EXPECT_EQ(runTesvand(database->name()), Outcome::InPlace);
        } else {
            db.exec(scripts[1]);
        }
        EXPECT_EQ(rows(), after);
    }
}

// Every element and attribute of the golden declarations of 2019 and later, as the views of
// the saved file write their rows (the element's own row under its parent, then its attributes
// under its name), and the sections' nested elements too, finds a caption of the file's period.
TEST_F(Captions, EveryAttributeOfTheGoldenDeclarationsFrom2019HasACaption)
{
    const fs::path golden = fs::path(rr::test::sourceDir()) / "tests" / "declarations" / "d112" / "golden";
    const std::regex dated(R"(_(\d{4})_(\d{2})\.xml$)");
    std::vector<std::string> tips, atts, periods, where;
    auto want = [&](const std::string& tip, const std::string& att, int period, const std::string& file) {
        tips.push_back(tip);
        atts.push_back(att);
        periods.push_back(std::to_string(period));
        where.push_back(file + ": " + tip + "/" + att);
    };
    auto local = [](pugi::xml_node n) {
        const std::string name = n.name();
        const auto colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    };
    std::function<void(pugi::xml_node, const std::string&, int, const std::string&)> element =
        [&](pugi::xml_node e, const std::string& parent, int period, const std::string& file) {
            const std::string name = local(e);
            want(parent, name, period, file);
            for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute()) want(name, a.name(), period, file);
            // the children of the root and of the employer are the employer's; an insured
            // person's sections are its own, and their nested elements belong to the person too
            const std::string childParent = name == "declaratieUnica" || name == "angajator" ? "angajator"
                                            : name == "asigurat"                             ? "asigurat"
                                                                                             : parent;
            for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
                if (c.type() == pugi::node_element) element(c, local(c) == "asigurat" ? "asigurat" : childParent, period, file);
        };
    int files = 0;
    for (const fs::path& dir : {golden, golden / "asigurat"}) {
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::smatch m;
            const std::string name = entry.path().filename().string();
            if (!std::regex_search(name, m, dated) || std::stoi(m[1]) < 2019) continue;
            pugi::xml_document doc;
            ASSERT_TRUE(doc.load_file(entry.path().c_str(), pugi::parse_default | pugi::parse_fragment)) << name;
            const int period = std::stoi(m[1]) * 100 + std::stoi(m[2]);
            for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling())
                if (top.type() == pugi::node_element) element(top, local(top) == "asigurat" ? "asigurat" : "angajator", period, name);
            ++files;
        }
    }
    EXPECT_GT(files, 30);
    ASSERT_GT(tips.size(), 1000u);
    auto array = [](const std::vector<std::string>& v) {
        std::string out = "{";
        for (size_t i = 0; i < v.size(); ++i) out += (i ? ",\"" : "\"") + v[i] + "\"";
        return out + "}";
    };
    const rr::data::Result r = db.execParams(
        "SELECT n FROM unnest($1::text[], $2::text[], $3::integer[]) WITH ORDINALITY AS w (tip, att, period, n) "
        "WHERE NOT EXISTS (SELECT 1 FROM public.dec112atribute a WHERE a.tip = w.tip AND a.att = w.att AND a.vers <= w.period "
        "AND coalesce(a.def, '') <> '') ORDER BY n",
        {array(tips), array(atts), array(periods)});
    std::set<std::string> missing;
    for (int i = 0; i < r.rows(); ++i) missing.insert(where[std::stoul(r.text(i, 0)) - 1]);
    EXPECT_EQ(missing, std::set<std::string>{});
}
