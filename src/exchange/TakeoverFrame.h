#pragma once
// The frame of the whole-company takeovers from the DOS programs' folders, without windows:
// what every such takeover does around its own files. It opens with the server's rights check,
// the company lock of the works that move a whole company, the company row held and the emptied
// tables locked, and the closed-month guard opened for the transaction alone; it writes the
// catalogues (functions, counties, localities, kept in memory), the company row, the month's
// parameters row, empty numbers set to 0, the default parameters and the activity code's rate.
// RunTakeover runs a writer inside one transaction: any error rolls everything back, gives the
// program back its working month and names the step, the person and the server's text.

#include "exchange/OrbenFiles.h"
#include "exchange/OrbenTakeover.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/Value.h"

namespace rr::data {
class Tdm;
class Connection;
} // namespace rr::data

namespace rr::exchange {

class TakeoverWriter {
public:
    TakeoverWriter(rr::data::Tdm& dm, const TakeoverProgress& progress, bool caseless);
    virtual ~TakeoverWriter() = default;

    // The whole writing, inside the transaction RunTakeover opened.
    virtual void run() = 0;

    std::string step, person;

protected:
    // Rights, company lock, company row held, the tables locked (then emptied by the caller).
    void begin(const std::vector<std::string>& tables);
    // A text cut to its column's width (in characters); readWidths first.
    void readWidths(const std::vector<std::string>& tables);
    rr::data::Value fit(const std::string& table, const char* column, const std::string& text) const;
    long long insertId(const std::string& sql, const std::vector<rr::data::Value>& params);

    // The catalogues: read once, matched whole (ignoring letter case when the writer says so).
    void loadCatalogues();
    long long function(const std::string& name);
    std::optional<long long> findCounty(const std::string& name) const;
    long long county(const std::string& name);
    std::optional<long long> findLocality(const std::string& name) const;
    long long locality(const std::string& name, std::optional<long long> countyId);

    // The health houses of the folder's 19 slots (an empty abbreviation is no house), with the
    // insert rule's values: the contract from the first day of the working month, slot 0's the
    // seat when the writer says so; how many were written.
    int houses(const std::array<OrbenHouse, kHouseSlots>& records, bool slot0IsSeat);
    // The house of an employee's slot number: a number outside 0..18 is slot 0; an empty slot or
    // one whose house was not written gives slot 0's house (none when there is none).
    std::optional<long long> houseOfSlot(int slot) const;
    // The installation's default county when the company has none, its default town when it
    // has no locality.
    void defaultPlace();
    // The banks, matched by name ignoring letter case; a new one gets its payment layout.
    void loadBanks();
    long long bank(const std::string& name, int layout);

    // The company row: identity, working month, banks and pay day.
    void companyRow(const OrbenCompany& c, const std::optional<OrbenBanks>& banks,
                    const std::optional<OrbenPayDay>& payDay);
    // The finishing steps: the month's parameters row, empty numbers to 0, the default
    // parameters (a failing script fails the takeover), the activity code's rate.
    void finish(int luna, int anul, const std::string& caen);

    rr::data::Tdm& dm;
    rr::data::Connection& db;
    const std::string p;
    const TakeoverProgress& progress;
    long long companyId = 0;

private:
    std::string key(const std::string& name) const;

    bool caseless_;
    std::array<OrbenHouse, kHouseSlots> houseSlots_{};
    std::map<std::string, long long> houseByAbbreviation_, banks_;
    std::optional<long long> slot0_;
    std::map<std::string, int> widths_;
    std::map<std::string, long long> functions_, counties_, localities_;
};

// A whole-number array parameter of a statement ("{1,2,3}").
struct IntArray {
    std::string text;
    void add(long long v) { text += (text.empty() ? "" : ",") + std::to_string(v); }
    void add(const std::optional<long long>& v) { v ? add(*v) : (void)(text += (text.empty() ? "" : ",") + std::string("NULL")); }
    rr::data::Value value() const { return rr::data::Value("{" + text + "}"); }
};

// "unnest($k::bigint[], ...) with ordinality as v(names..., n)": the arrays of a set-based
// statement from parameter k on, one column each, their rows numbered in n.
std::string UnnestOf(const std::vector<std::string>& names, size_t firstParam);

// Runs the writer in one transaction of the data module's connection, inside the takeover
// scope; throws TakeoverError with nothing written.
void RunTakeover(rr::data::Tdm& dm, TakeoverWriter& writer);

} // namespace rr::exchange
