#pragma once
// What the tests of the monthly declaration share: a workstation of a payroll clerk (or a
// visitor) on the database of an open company, connected as a login role of its own that is a
// member of the groups of its kind and has its `utilizatori` row, with an installation folder
// holding the shipped declaration templates; the company's data the employer header reads;
// and the check of a saved file against the schema transcribed from the format's tables.

#include "declarations/d112/Obligations.h"

#include "data/Connection.h"
#include "data/DataModules.h"
#include "data/Tdm.h"
#include "shell/CompanyMonitor.h"
#include "ground/Dialogs.h"
#include "shell/Startup.h"
#include "ground/Version.h"
#include "support/CompanyFixture.h"
#include "support/PreparedServer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <cerrno>
#include <sys/wait.h>
#include <unistd.h>

namespace rr::test::d112 {

namespace fs = std::filesystem;

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void writeFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The shipped templates into an installation folder's data folder.
inline void copyTemplates(const fs::path& installation)
{
    fs::create_directories(installation / "data");
    for (int v = 1; v <= 6; ++v) {
        const std::string name = "DecUnicaV" + std::to_string(v) + ".xml";
        fs::copy_file(fs::path(RIRADUR_SOURCE_DIR) / "dist" / "data" / name, installation / "data" / name,
                      fs::copy_options::overwrite_existing);
    }
}

// A workstation connected as a role of one kind ("salarizare" or "vizitator").
class Workstation {
public:
    Workstation(OpenCompany& owner, const std::string& kind)
        : owner_(owner), role_("rrt_d112_" + std::to_string(::getpid()) + "_" + kind),
          install_("d112-" + kind, "[Configurari]\nfirma=0\n"), modules_(install_.path().string())
    {
        rr::data::Connection& db = owner.dm().db;
        const bool visitor = kind == "vizitator";
        db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(role_));
        db.exec("CREATE ROLE " + db.quoteIdentifier(role_) + " LOGIN");
        db.exec("GRANT varneltvizualizare" + std::string(visitor ? "" : ", varneltinserare, varneltmodificare, varneltstergere") +
                " TO " + db.quoteIdentifier(role_));
        db.execParams("DELETE FROM public.utilizatori WHERE nume = $1", {role_});
        db.execParams("INSERT INTO public.utilizatori (nume, administrare, salarizare, personal, guest) VALUES ($1, false, $2, false, $3)",
                      {role_, !visitor, visitor});
        copyTemplates(install_.path());
        rr::data::Tdm& d = modules_.dm();
        d.versiuneMajor = rr::kVersionMajor;
        d.versiuneMinor = rr::kVersionMinor;
        auto p = owner.dm().db.params;
        p.user = role_;
        p.password.clear();
        d.db.open(p);
        rr::ScriptedDialogs quiet;
        rr::DialogServiceGuard guard(&quiet);
        rr::shell::PrepareServer(d);
        monitor_ = std::make_unique<rr::shell::CompanyMonitor>(modules_, install_.file("app.ini"), install_.file("update.xml"));
        monitor_->show();
        if (!monitor_->open()) throw std::runtime_error("the clerk could not open the company: " + ::testing::PrintToString(quiet.texts()));
        rr::shell::PrepareWorkingMonth(modules_);
    }
    ~Workstation()
    {
        monitor_.reset();
        modules_.dm().xmlSalarii.discardChanges();
        modules_.dm().db.close();
        try {
            rr::data::Connection& db = owner_.dm().db;
            db.execParams("DELETE FROM public.utilizatori WHERE nume = $1", {role_});
            db.exec("DROP ROLE IF EXISTS " + db.quoteIdentifier(role_));
        } catch (const std::exception& e) {
            ADD_FAILURE() << role_ << ": " << e.what();
        }
    }
    rr::data::Tdm& dm() { return modules_.dm(); }
    rr::data::DataModules& modules() { return modules_; }
    fs::path folder() const { return install_.path(); }
    const std::string& role() const { return role_; }

private:
    OpenCompany& owner_;
    std::string role_;
    InstallationFolder install_;
    rr::data::DataModules modules_;
    std::unique_ptr<rr::shell::CompanyMonitor> monitor_;
};

// The month's parameters row (made or changed) as the owner, and the obligation rows of the
// month's period as "&Initializare" leaves them.
inline void setMonth(OpenCompany& owner, int month, int year, int workingDays = 21, const std::string& extra = {})
{
    rr::declarations::d112::InitialiseObligations(owner.dm().db, owner.dm().prefixSchema, {month, year});
    owner.exec("insert into :schema.parametri (luna, anul) select " + std::to_string(month) + ", " + std::to_string(year) +
               " where not exists (select 1 from :schema.parametri where luna = " + std::to_string(month) +
               " and anul = " + std::to_string(year) + ");");
    owner.exec("update :schema.parametri set zilelucratoare = " + std::to_string(workingDays) +
               (extra.empty() ? "" : ", " + extra) + " where luna = " + std::to_string(month) + " and anul = " + std::to_string(year) + ";");
}

// The schema transcribed from the format's tables, with the template's namespace.
inline std::string schemaFor(const std::string& ns, const fs::path& folder)
{
    std::string xsd = readFile(std::string(RIRADUR_SOURCE_DIR) + "/tests/declarations/d112/d112.xsd");
    for (std::size_t at; (at = xsd.find("@NAMESPACE@")) != std::string::npos;) xsd.replace(at, 11, ns);
    const std::string path = (folder / ("d112-" + ns.substr(ns.size() - 2) + ".xsd")).string();
    writeFile(path, xsd);
    return path;
}

// xmllint's verdict on a file: "" when valid, else what it said. Run with an argument vector,
// so a folder named with quotes, blanks or a semicolon is passed as it stands.
inline std::string xmllint(const std::string& file, const std::string& xsd)
{
    int fds[2];
    if (::pipe(fds) != 0) return "xmllint could not run";
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return "xmllint could not run";
    }
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execlp("xmllint", "xmllint", "--noout", "--schema", xsd.c_str(), file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        out.append(buffer, std::size_t(n));
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return out.empty() ? "xmllint failed" : out;
}

// xmllint's verdict on a saved declaration against the schema with the file's own namespace.
inline std::string lintSaved(const std::string& file, const fs::path& folder)
{
    const std::string text = readFile(file);
    const std::string key = "xmlns=\"";
    const std::size_t at = text.find(key);
    if (at == std::string::npos) return "no namespace in " + file;
    const std::size_t from = at + key.size();
    return xmllint(file, schemaFor(text.substr(from, text.find('"', from) - from), folder));
}

} // namespace rr::test::d112
