#pragma once
// The three data modules of the program, each created once: the central module first, whose
// connection the other two use; the start-up creates the other two among the long-lived
// objects, in their order.

#include "data/Tdm.h"
#include "data/TdmFluturas.h"
#include "data/Textra_dm.h"

#include <memory>

namespace rr::data {

class DataModules {
public:
    explicit DataModules(const std::string& installationFolder = {}, bool createAll = true)
        : dm_(std::make_unique<Tdm>(installationFolder))
    {
        if (createAll) {
            createExtra();
            createFluturas();
        }
    }
    Textra_dm& createExtra()
    {
        if (!extra_) extra_ = std::make_unique<Textra_dm>(*dm_);
        return *extra_;
    }
    TdmFluturas& createFluturas()
    {
        if (!fluturas_) fluturas_ = std::make_unique<TdmFluturas>(*dm_);
        return *fluturas_;
    }

    Tdm& dm() { return *dm_; }
    Textra_dm& extra_dm() { return *extra_; }
    TdmFluturas& dmFluturas() { return *fluturas_; }
    bool complete() const { return extra_ && fluturas_; }

    ~DataModules()
    {
        fluturas_.reset();
        extra_.reset();
        dm_.reset();
    }

private:
    std::unique_ptr<Tdm> dm_;
    std::unique_ptr<Textra_dm> extra_;
    std::unique_ptr<TdmFluturas> fluturas_;
};

} // namespace rr::data
