#pragma once
// "Acte aditionale" (fActe_aditionale): the addenda to the employment contract of each
// employee of the employee list (whatever filter it has), kept in personal_acte_aditionale and
// printed from the template act_aditional.rtf through the review and print flow, under the
// company header. Generated addenda are shown and edited too; their month, year and generated
// mark stay as they are.

#include "personnel/DocumentListWindow.h"

class QLineEdit;

namespace rr::personnel {

class TfActe_aditionale : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfActe_aditionale(rr::data::Tdm& dm, QWidget* parent = nullptr);

    DateBox* data() const { return data_; }
    QLineEdit* conformcu() const { return conformcu_; }
    DateBox* dela() const { return dela_; }
    QLineEdit* salariuvechi() const { return salariuvechi_; }
    QLineEdit* salariunou() const { return salariunou_; }
    QLineEdit* altemodificari() const { return altemodificari_; }

protected:
    void startNew() override;
    void startEdit(const documents::Row& stored) override;
    long long save(long long idpers) override;
    void remove(long long id) override;
    void print(const documents::Row& addendum, const documents::Row& employee) override;
    QWidget* firstField() const override { return data_; }

private:
    void fill(const documents::Row& r);

    DateBox* data_;
    QLineEdit* conformcu_;
    DateBox* dela_;
    QLineEdit* salariuvechi_;
    QLineEdit* salariunou_;
    QLineEdit* altemodificari_;
    std::string editedId_;
};

} // namespace rr::personnel
