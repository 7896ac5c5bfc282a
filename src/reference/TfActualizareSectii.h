#pragma once
// The sections of the company (sectii): the pay units every employee belongs to, with their
// kind, work point, ordering code and the construction-sector switch. Opened from the
// database-maintenance menu ("State") and, in the add mode, by the section picker's Insert.
//
// Deleting a section that has people asks whether to keep them: keeping them keeps the
// section too; otherwise the people with everything that belongs to them and the section go
// together in one transaction, or nothing goes. A section is never stored without a kind.
// Switching the construction-sector flag of an existing section sets the insured-person type
// of all its people (25 construction, 1 ordinary employee).

#include "reference/ReferenceEditor.h"

#include <memory>

namespace Ui { class TfActualizareSectii; }

namespace rr::reference {

class TfActualizareSectii : public ReferenceEditor {
    Q_OBJECT
public:
    explicit TfActualizareSectii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfActualizareSectii() override;

    // The work points editor offered when the typed work point is not in the list (none: the
    // lookup only takes the typed character back).
    void setWorkPointsEditor(ReferenceEditor* editor) { workPoints_ = editor; }

    Ui::TfActualizareSectii* ui() const { return ui_.get(); }

    // What the section kinds are called, in the list's order.
    static const std::vector<std::pair<QString, QString>>& kinds();

protected:
    void beforeAction(QAbstractButton*) override;
    void afterEditStart(QAbstractButton*) override;
    void beforePost() override;
    std::optional<std::string> deleteRefusal() override;
    bool confirmDelete() override;
    void afterPost() override;
    void onShow() override;
    bool fieldEnter(QWidget* field) override;
    rr::data::Value formMember(const std::string& member, const std::vector<rr::data::Value>& args) override;

private:
    void workPointNotInList();
    void setTaxVisible();

    std::unique_ptr<Ui::TfActualizareSectii> ui_;
    ReferenceEditor* workPoints_ = nullptr;
    // The construction-sector rule: the flag when the edit started, the flag posted, and
    // whether the post stored a new section.
    bool oug144AtStart_ = false, oug144Posted_ = false, postedInsert_ = false, posting_ = false;
};

// The section without a kind is refused with this.
inline constexpr const char* kSectionWithoutKind = "Alegeti tipul sectiei ! O sectie nu poate fi salvata fara tip.";

} // namespace rr::reference
