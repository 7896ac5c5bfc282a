#pragma once
// The long-lived windows of the sick-pay and holiday-pay bases and their registration: both
// are opened by the maintenance menu (buttons "Stagiu de cotizare" and "Baza concedii odihna")
// for the employees of a section, the sick-pay base also by the certificates window for one
// employee.

namespace rr::attendance {

class TfBazaCm;
class TfBazaCo;

struct LeaveBaseForms {
    TfBazaCm* fBazaCm = nullptr;
    TfBazaCo* fBazaCo = nullptr;
};

LeaveBaseForms& leaveBaseForms();

// Shows the sick-pay base for the employee current in tPersonal, straight into editing; returns
// when the record is confirmed or cancelled (false when the window is not created).
bool ShowSickBaseForCertificate();

// Registers the two windows (after the maintenance menu) and gives the menu its two buttons.
void RegisterLeaveBaseForms();

} // namespace rr::attendance
