#pragma once
// What the bulk commands and the repairs share: a person's name as the messages give it, the
// server's text of an error, and the run of a command's steps in one transaction that, when a
// step fails, names the step and the first person it fails for.

#include "admin/BulkPay.h"
#include "data/Value.h"

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::admin::bulk {

inline constexpr const char* kCancelledText = "Operatia a fost anulata, datele au ramas neschimbate.";

// "NUME PRENUME (marca M)" of the employee row aliased `alias` in SQL.
std::string PersonNameSql(const std::string& alias);

// The server's message without its severity word.
std::string ServerText(const std::exception& e);

struct Person {
    long long id = 0;
    std::string name;
};

// One step of a command: its name (for the message) and its writes, for every person (a null
// value) or for one person (his id). It adds what it changed to the result.
struct Step {
    std::string name;
    std::function<void(const rr::data::Value& person, BulkResult& r)> run;
};

// The persons a command writes, read only when a failure is to be named.
using People = std::function<std::vector<Person>()>;

// Runs every step for everybody in one transaction, committed at the end. When one fails,
// nothing stays written; the steps are then tried again person by person (`people`, none when
// unset) in a transaction that is rolled back, to name the step and the person (or only the
// step) in r.refusal. `before` runs first inside each transaction (SET LOCAL and the like).
void RunWhole(rr::data::Tdm& dm, const std::vector<Step>& steps, const People& people, BulkResult& r,
              const std::function<void()>& before = {});

// The refusal for a visitor, or empty.
bool RefuseVisitor(const rr::data::Tdm& dm, BulkResult& r);

} // namespace rr::admin::bulk
