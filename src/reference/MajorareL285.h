#pragma once
// The one-off pay increase of L.285/2010 over the working month: the base pay of each pay line
// (salarizare.tarifar) becomes the June 2010 base pay less 13.75%, rounded up to a whole number
// and at least 670 (a person without a June 2010 base pay keeps his); every bonus amount of
// the month (persoanesporuri.suma) is raised by 15%, rounded up to a whole number. The
// arithmetic is exact (the server's numeric). No window here: the window steps are in
// TfMajorareL285.
//
// Each run goes whole in one transaction, or leaves everything as it was. A person's month is
// raised once: the run records it in the company's other settings (alteconfigurari, one key
// per person and month) and refuses, changing nothing, when any of the persons it would raise
// was raised in the working month already.

#include "data/DbError.h"

#include <string>
#include <vector>

namespace rr::data { class Tdm; }

namespace rr::reference {

// A run refused because some of its persons were raised already; what() names them.
class L285AlreadyRaised : public rr::data::DbError {
public:
    using DbError::DbError;
};

// The chosen persons of one section; without a June 2010 base pay, September 2010's is taken.
void RaiseL285Persons(rr::data::Tdm& dm, const std::vector<long long>& persons);
// Every person of the sections; only June 2010 counts.
void RaiseL285Sections(rr::data::Tdm& dm, const std::vector<long long>& sections);

// The key of the other settings that records a person's raised month.
std::string L285SettingKey(int anul, int luna, long long person);

} // namespace rr::reference
