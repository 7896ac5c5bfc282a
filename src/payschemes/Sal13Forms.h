#pragma once
// The thirteenth-salary windows of the program, created once at start-up after the modules
// menu and the pay-run prompts: the percent and year prompt, the bases window and the menu,
// which the modules menu's "Salariul 13" opens.

namespace rr::payschemes {

class TfProcentAn;
class TfSal13;
class TfModulSal13;

struct Sal13Forms {
    TfProcentAn* fProcentAn = nullptr;
    TfSal13* fSal13 = nullptr;
    TfModulSal13* fModulSal13 = nullptr;
};
Sal13Forms& sal13Forms();

void RegisterSal13Forms();

} // namespace rr::payschemes
