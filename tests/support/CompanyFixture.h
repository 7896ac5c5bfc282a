#pragma once
// A company created and opened on a prepared server the way the company monitor opens one,
// with the shipped installation files, for the tests of windows and routines that work inside
// an open company; and the one way the tests and benchmarks give such a company N employees.
//
// The company is opened as the server's superuser, or as a login role of a kind of user: then
// the superuser makes and upgrades the company, makes the role as the users window makes one
// (its password, the groups of its rights, its `utilizatori` row) and the data modules are
// opened as that role through the company monitor. The setting-up helpers (scalar, count,
// exec, addSection, addEmployees, addPayCompany, reset) always work as the superuser; what the
// test sends through dm().db goes as the role. The role is dropped with the fixture.

#include "data/DataModules.h"
#include "data/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace rr::shell { class CompanyMonitor; }
namespace rr::data { class Connection; }

namespace rr::test {

class PreparedDatabase;
class InstallationFolder;

// The sections and people of a company made by OpenCompany::addPayCompany.
struct PayCompanyShape {
    int sections = 3;          // "SECTIA 1", "SECTIA 2", ... after the sections already there
    int perSection = 4;        // employees per section
    int bonusesEach = -1;      // -1: the varied cases; n >= 0: n bonuses for every person
    int deductionsEach = -1;   // -1: the varied cases; n >= 0: n deductions for every person
    // The varied cases and, on top, the rest of a month's kinds of amount: maternity, maternal
    // risk and child care, a validated thirteenth salary, a full-time minimum wage with the
    // tax-free slice, a leaver, a second contract of one person (CompanyFixture.cpp).
    bool everyKind = false;
};

struct PayCompany {
    std::vector<long long> sections;   // section ids in order
    std::vector<long long> people;     // employee ids, section by section
    std::vector<long long> banks;      // "BANCA UNU", "BANCA DOI"
    long long secondContract = 0;      // with everyKind: the second contract of people[1]
};

// The convention persons of OpenCompany::addConventionPersons.
struct ConventionCompany {
    std::vector<long long> sections;   // "CONVENTII A", "CONVENTII B"
    std::vector<long long> persons;    // dda ids in the order of the table there
    long long bank = 0;                // "BANCA CONVENTII"
    long long house = 0;               // the health house of abbreviation "CJ"
};

// Who the data modules are connected as: the server's superuser, or a login role with the
// rights of a visitor (guest), a personnel clerk (personal), a payroll clerk (salarizare) or a
// program administrator (administrare).
enum class UserKind { Superuser, Visitor, PersonnelClerk, PayrollClerk, Administrator };

inline constexpr const char* kDefaultAppIni = "[Configurari]\nfirma=1\nid_firma=0\n";

class OpenCompany {
public:
    // stem names the database and the installation folder; appIni is written into the folder.
    explicit OpenCompany(const std::string& stem, const std::string& appIni = kDefaultAppIni,
                         UserKind kind = UserKind::Superuser);
    ~OpenCompany();
    OpenCompany(const OpenCompany&) = delete;
    OpenCompany& operator=(const OpenCompany&) = delete;

    rr::data::DataModules& modules() { return *modules_; }
    rr::data::Tdm& dm() { return modules_->dm(); }
    const std::string& prefix() { return dm().prefixSchema; }
    std::string folder() const;
    UserKind kind() const { return kind_; }
    // The login role the data modules use ("" for the superuser) and its password.
    const std::string& role() const { return role_; }
    static constexpr const char* kRolePassword = "parola test";
    // The superuser's connection of the setting-up helpers (dm().db for the superuser kind).
    rr::data::Connection& setupDb();
    // The parameters of a further connection as the fixture's user (another workstation).
    rr::data::ConnectionParams userParams() const;

    // The first column of the first row, "" for a null or no row.
    std::string scalar(const std::string& sql, const std::vector<rr::data::Value>& params = {});
    long long count(const std::string& table, const std::string& where = "true",
                    const std::vector<rr::data::Value>& params = {});
    // Runs a script with ":schema." standing for the company's prefix.
    void exec(const std::string& sql);

    // A section of the company (kind 1 unless given); its id.
    long long addSection(const std::string& name, int tip = 1);
    // n employees in the section, "NUME<i>" "PRENUME<i>" with personnel numbers from 1 on (after
    // those already there), each with a pay line of the working month; their ids in order.
    std::vector<long long> addEmployees(long long section, int n);

    // Sections of employees whose pay lines of the working month cover the ordinary pay cases
    // (the spread is described in CompanyFixture.cpp), written set-based so that a company of
    // 10,000 employees is made in seconds.
    PayCompany addPayCompany(const PayCompanyShape& shape = {});

    // Persons paid outside the payroll, with their payments of the working month, in two
    // convention sections "CONVENTII A" and "CONVENTII B" (described in CompanyFixture.cpp).
    ConventionCompany addConventionPersons();

    // A second company in the same database as this one, opened through a monitor of its own
    // (the stem names its installation folder); it lives while the returned object does and
    // before this one ends.
    std::unique_ptr<OpenCompany> addSecondCompany(const std::string& stem);

    // Every table the tests write emptied again (the reference tables a new company is given
    // stay), and the datasets read again.
    void reset();

private:
    void openAs(const std::string& role);
    // Everything closed and dropped, the role last.
    void release();

    UserKind kind_;
    std::string role_;

    struct SameDatabase {};
    OpenCompany(SameDatabase, const rr::data::ConnectionParams& params, const std::string& stem, const std::string& appIni);
    std::unique_ptr<PreparedDatabase> database_;
    // The superuser's parameters of the database the company is in.
    rr::data::ConnectionParams server_;
    std::unique_ptr<rr::data::Connection> setup_;
    std::unique_ptr<InstallationFolder> install_;
    std::unique_ptr<rr::data::DataModules> modules_;
    std::unique_ptr<rr::shell::CompanyMonitor> monitor_;
};

} // namespace rr::test
