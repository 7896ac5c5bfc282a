#pragma once
// The window steps of the L.285/2010 increase (the maintenance menu's "Majorare L.285/2010"):
// the question, the multi-section chooser and, for one section, the person multi-select over
// its employees; then the increase of MajorareL285 for the persons or the whole sections.
// A refused or failed run says why and that nothing was changed; a run that went through
// says nothing.

class QWidget;

namespace rr::data { class Tdm; }

namespace rr::reference {

class TfCereSectii;
class TfCereSalariat;

void RunL285Increase(rr::data::Tdm& dm, TfCereSectii& sections, TfCereSalariat& persons, QWidget* parent = nullptr);

} // namespace rr::reference
