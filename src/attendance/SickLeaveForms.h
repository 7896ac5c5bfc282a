#pragma once
// The long-lived forms of the medical certificates and their registration: the certificate
// window, the initial-certificate window and the disease-code picker, linked to each other and
// to the timesheet's list of certificates.

namespace rr::attendance {

class TfConcediiMedicale;
class TfCertificatInitial;
class TfSelCoduriBoli;

struct SickLeaveForms {
    TfConcediiMedicale* fConcediiMedicale = nullptr;
    TfCertificatInitial* fCertificatInitial = nullptr;
    TfSelCoduriBoli* fSelCoduriBoli = nullptr;
};

SickLeaveForms& sickLeaveForms();

// Registers the three forms (after the timesheet, which they are opened from) and wires them.
void RegisterSickLeaveForms();

} // namespace rr::attendance
