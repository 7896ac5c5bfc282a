#pragma once
// The declarant dialog of the yearly return, created once at start-up before the tax-card
// menu that shows it.

namespace rr::declarations::d205 {

class TfDecl205;
extern TfDecl205* fDecl205;

void RegisterD205Forms();

} // namespace rr::declarations::d205
