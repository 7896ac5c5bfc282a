#pragma once
// What the print commands of the pay run share: filling a report's labels, and the queries of
// the data modules a command borrows for one run.

#include "data/DataModule.h"
#include "data/Dataset.h"
#include "data/Tdm.h"
#include "preview/Report.h"

#include <string>
#include <string_view>

namespace rr::payroll {

inline void setLabel(rr::preview::Report& report, std::string_view name, const std::string& text)
{
    report.label(name).text = text;
}

inline void setVisible(rr::preview::Report& report, std::string_view name, bool visible)
{
    if (rr::preview::Element* e = report.findElement(name)) e->visible = visible;
}

// The employees dataset (tPersonal) narrowed to one section's people for the length of a scope:
// the filter goes on every way out, also when it was never set.
class SectionFilter {
public:
    explicit SectionFilter(rr::data::Tdm& dm) : dm_(dm) {}
    ~SectionFilter()
    {
        dm_.tPersonal.setFiltered(false);
        dm_.tPersonal.setFilter({});
    }
    SectionFilter(const SectionFilter&) = delete;
    SectionFilter& operator=(const SectionFilter&) = delete;
    void set(long long section)
    {
        dm_.tPersonal.setFilter("idsectie = '" + std::to_string(section) + "'");
        dm_.tPersonal.setFiltered(true);
    }

private:
    rr::data::Tdm& dm_;
};

// A query of a data module used for one command, given another text for it when `sql` is not
// empty: closed afterwards, with the text it was bound to at company open put back (its
// parameters keep their names).
class BoundQuery {
public:
    BoundQuery(rr::data::DataModule& module, rr::data::Query& q, const rr::data::Tdm& dm, const std::string& sql = {})
        : module_(module), q_(q), dm_(dm)
    {
        q_.close();
        if (!sql.empty()) q_.setSql(sql);
    }
    ~BoundQuery()
    {
        q_.close();
        auto kept = module_.keptTexts.find(&q_);
        if (kept != module_.keptTexts.end()) q_.setSql(rr::data::BindText(kept->second, dm_.binding()));
    }
    BoundQuery(const BoundQuery&) = delete;
    BoundQuery& operator=(const BoundQuery&) = delete;
    rr::data::Query& operator*() { return q_; }
    rr::data::Query* operator->() { return &q_; }

private:
    rr::data::DataModule& module_;
    rr::data::Query& q_;
    const rr::data::Tdm& dm_;
};

// A scratch query of the central module, closed after use.
struct ClosedAfter {
    rr::data::Query& q;
    ~ClosedAfter() { q.close(); }
};

// The name of the working month ("Martie").
inline std::string monthName(const rr::data::Tdm& dm) { return dm.numeLuni.at(std::size_t(dm.lunaCurenta)); }

} // namespace rr::payroll
