#pragma once
// "Sectii conventii si drepturi de autor": the convention sections, on the reference editor
// pattern. Persons of no existing section are adopted into "STAT INITIAL k" sections; deleting
// a section deletes its persons, or keeps the section when the user wants them kept.

#include "reference/ReferenceEditor.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace rr::controls { class DbEdit; class VeskoGrid; }
namespace Ui { class TfSectiiConventii; }

namespace rr::payschemes {

class TfSectiiConventii : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfSectiiConventii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSectiiConventii() override;

    Ui::TfSectiiConventii* ui() const { return ui_.get(); }

    rr::controls::VeskoGrid* dbg_sectii_conventii = nullptr;
    rr::controls::DbEdit* DBEdit1 = nullptr;

    // Persons of no existing section into "STAT INITIAL k" sections (when sections are used).
    void AdoptOrphanPersons();

protected:
    void onShow() override;
    void afterPost() override;
    bool confirmDelete() override;

private:
    std::unique_ptr<Ui::TfSectiiConventii> ui_;
};

} // namespace rr::payschemes
