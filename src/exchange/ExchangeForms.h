#pragma once
// The long-lived forms of the data exchange: the modules menu behind the main window's button 9.

namespace rr::exchange {

class TfModule;

TfModule*& fModule();

// Registers the modules menu with the start-up's creation list (after the reference forms it
// opens), with the main window's button 9 and as the ground's modules menu (rr::TheModuleMenu).
void RegisterExchangeForms();

} // namespace rr::exchange
