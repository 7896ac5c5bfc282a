#pragma once
// "Contracte cercetare": enters a new research contract (the opener starts the row) or lists the
// contracts, deleting one on Del. Under the Corvela switch the table holds the time system's
// sites, which the attendance imports replace, so it only lists them.

#include "ground/ui/BaseDialog.h"

#include <memory>

class QFrame;
class QPushButton;

namespace rr::data { class Tdm; }
namespace rr::controls { class DbEdit; class VeskoGrid; }
namespace Ui { class TfContracteCercetare; }

namespace rr::payschemes {

// What the register refuses under the Corvela switch.
inline constexpr const char* kCorvelaContractsText =
    "Contractele sunt punctele de lucru preluate din sistemul de pontaj: nu se adauga si nu se sterg aici!";

class TfContracteCercetare : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfContracteCercetare(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfContracteCercetare() override;

    Ui::TfContracteCercetare* ui() const { return ui_.get(); }

    bool ShowList = true;
    rr::controls::DbEdit *DBEdit1 = nullptr, *DBEdit2 = nullptr;
    QPushButton *bAdauga = nullptr, *bRenunta = nullptr, *bContracte = nullptr;
    QFrame* p = nullptr;
    rr::controls::VeskoGrid* dbg = nullptr;

    void AdaugaClick();
    void RenuntaClick();
    void ContracteClick();
    void deleteContract();   // Del in the list

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    void listMode();
    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfContracteCercetare> ui_;
};

} // namespace rr::payschemes
