#pragma once
// "Cont bancar personal": the bank accounts of one person in the working month (conturilabanci:
// the bank, "Simbol cont" and "Nr /ID cont"). The money-rights window sets the person and opens
// it; the list shows only that person's accounts of the month, and a new account is filed under
// the person and the working month. A bank that is not in the list is added through the banks
// editor in its add mode.

#include "reference/ReferenceEditor.h"

#include <memory>
#include <string>

namespace Ui { class TfContBancar; }

namespace rr::reference { class TfActualizareBanciForm; }

namespace rr::personnel {

class TfContBancar : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfContBancar(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfContBancar() override;

    // The account is refused without a symbol; a symbol that is no IBAN is asked about.
    static constexpr const char* kSymbolRequired = "Completati simbolul contului (contul IBAN al persoanei) !";
    static std::string NotAnIbanQuestion(const std::string& simbol);

    Ui::TfContBancar* ui() const { return ui_.get(); }

    // The person whose accounts are shown (set before every show).
    void SetPerson(long long idpers, const QString& name = {});
    long long person() const { return idpers_; }
    // The banks editor that a bank not in the list is added through.
    void setBanksEditor(rr::reference::TfActualizareBanciForm* editor) { banks_ = editor; }

protected:
    void afterEditStart(QAbstractButton* button) override;
    void beforePost() override;
    void onShow() override;
    void hideEvent(QHideEvent* event) override;

private:
    void bankNotInList();

    std::unique_ptr<Ui::TfContBancar> ui_;
    rr::reference::TfActualizareBanciForm* banks_ = nullptr;
    long long idpers_ = 0;
};

} // namespace rr::personnel
