#pragma once
// "Beneficiari sume din impozit" of the modules menu, from June 2020: the choice of
// "Repartizare" (a beneficiary picked in TfSelE4 allocated to the persons ticked in the chosen
// sections), "Beneficiari" (the editor TfE4), "Lista" (the month's allocations by beneficiary
// or by employee, through the report runner), "Anulare Repartizare" (the ticked persons'
// allocations of the month deleted, after a question) and "Preluare repartizari din luna
// precedenta" (the month's allocations replaced by the previous month's). The writes are
// TaxShareAllocations' (one transaction each); sections and persons are taken by id from the
// choosers. A visitor may list and look, never write.

#include <functional>
#include <string>
#include <vector>

namespace rr::data { class Tdm; class Dataset; }
namespace rr::preview { class TfAltaIntrebare; }
namespace rr::reference { class TfCereSectii; class TfCereSalariat; }

namespace rr::personnel {

class TfE4;
class TfSelE4;

class TaxShareMenu {
public:
    struct Forms {
        rr::preview::TfAltaIntrebare* question = nullptr;
        TfSelE4* picker = nullptr;
        TfE4* editor = nullptr;
        rr::reference::TfCereSectii* sections = nullptr;
        rr::reference::TfCereSalariat* persons = nullptr;
    };
    TaxShareMenu(rr::data::Tdm& dm, Forms forms);

    // The report runner of the lists (by default the program's, fPreview).
    std::function<void(const std::string& file, rr::data::Dataset* data)> runReport;

    // The handler of the menu button.
    void run();

private:
    // the choice dialog: the option chosen (-1 none marked), or -2 when cancelled
    int choose(const std::vector<std::string>& options);
    // the persons ticked in the chosen sections (none when the clerk cancelled or ticked none)
    std::vector<long long> choosePersons();
    void allocate();
    void list();
    void cancel();
    void copyPrevious();

    rr::data::Tdm& dm_;
    Forms forms_;
};

} // namespace rr::personnel
