#pragma once
// The long-lived forms of the personnel records, each created once at start-up and reached
// through these globals.

namespace rr::personnel {

struct PersonnelForms {
};

PersonnelForms& personnelForms();

} // namespace rr::personnel
