#pragma once
// A company created and opened on a prepared server, as the company monitor opens one, whose
// datasets carry the record rules; forms stand in for the windows through the registry of
// active forms and record what the rules told them.

#include "data/DataModules.h"
#include "data/rules/ActiveForms.h"
#include "support/CompanyFixture.h"
#include "ground/Dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr::test {

// A form as the rules see it: what it answers when read, and every member it was told or asked.
struct FakeForm {
    struct Call {
        std::string member;
        std::vector<rr::data::Value> args;
    };
    std::map<std::string, rr::data::Value> properties;   // read answers, and the values set
    std::vector<Call> calls;
    std::function<void(const Call&)> onCall;              // runs while the rule waits

    std::vector<std::string> members() const;
    int count(const std::string& member) const;
    // The value a property was last set to, as the server's text ("t"/"f" for switches).
    std::optional<std::string> text(const std::string& property) const;
};

struct RulesTestAccess {
    static void dropCompany();
};

// The role the test program's company is opened as (a clerk's; the superuser only sets up).
// A test program sets it before its first test: RulesTestRole() = UserKind::PayrollClerk.
rr::test::UserKind& RulesTestRole();

class RulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    static rr::data::Tdm& dm();
    static rr::data::Textra_dm& extra();
    static const std::string& prefix() { return dm().prefixSchema; }
    // The superuser's connection, for the rows a test sets up before the clerk acts.
    static rr::data::Connection& setup();

    // Joins a form (once) and gives it the focus.
    FakeForm& form(const std::string& name);
    FakeForm& activate(const std::string& name);

    // The first column of the first row, "" for a null or no row.
    std::string scalar(const std::string& sql, const std::vector<rr::data::Value>& params = {});
    long long count(const std::string& table, const std::string& where = "true",
                    const std::vector<rr::data::Value>& params = {});
    // An employee stored directly; its id.
    long long storeEmployee(const std::string& nume, const std::string& marca = {});

    rr::ScriptedDialogs dialogs;

private:
    std::map<std::string, FakeForm> forms_;
    std::unique_ptr<rr::DialogServiceGuard> guard_;
};

} // namespace rr::test
