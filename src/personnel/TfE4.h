#pragma once
// The beneficiaries of the redirected share of the income tax (asigurat_e4 through qe4): the
// holders of a private scholarship contract and the nonprofit entities or religious units to
// which employees give part of their tax. The editor TfE4 keeps them; the picker TfSelE4
// chooses one for the allocation of employees, leaving qe4 on it.
//
// Beside the navigator's own steps the editor keeps the shares sound: a share is saved only
// above 0 and up to 3.5 (the total the law allows one employee); and a beneficiary that
// employees are allocated to (asigurat_e4_leg, any month) is not deleted, since the
// declarations of those months would lose its rows without a word. A wrong CNP of a
// scholarship is only reported ("CNP eronat !!!").

#include "reference/ReferenceEditor.h"

#include <memory>

class QDateEdit;

namespace Ui { class TfE4; class TfSelE4; }
namespace rr::controls { class FieldDataLink; }

namespace rr::personnel {

inline constexpr double kMaxRedirectedShare = 3.5;
inline constexpr const char* kShareOutOfRange = "Cota distribuita trebuie sa fie mai mare decat 0 si cel mult 3.5 !";
inline constexpr const char* kBeneficiaryAllocated =
    "Beneficiarul are repartizari de salariati si nu poate fi sters!\n"
    "Stergeti mai intai repartizarile lui (din toate lunile).";

class TfE4 : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfE4(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfE4() override;

    Ui::TfE4* ui() const { return ui_.get(); }
    // The page shown follows este_ctr: the scholarship page (panelx) or the entity page (panely).
    bool ScholarshipPageShown() const;

protected:
    void afterEditStart(QAbstractButton* button) override;
    void beforePost() override;
    std::optional<std::string> deleteRefusal() override;
    bool fieldEnter(QWidget* field) override;
    void onShow() override;

private:
    void setPage();
    void kindClicked(bool scholarship);
    void showDate();
    rr::data::Date firstOfWorkingMonth();

    std::unique_ptr<Ui::TfE4> ui_;
    std::unique_ptr<rr::controls::FieldDataLink> rowLink_;
    bool writingDate_ = false;
};

class TfSelE4 : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelE4(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelE4() override;

    Ui::TfSelE4* ui() const { return ui_.get(); }
    // The id of the beneficiary chosen by the last OK (qe4 stands on it); 0 otherwise.
    long long chosenId() const { return chosen_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void listKey(QKeyEvent* event);
    void choose();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelE4> ui_;
    long long chosen_ = 0;
};

} // namespace rr::personnel
