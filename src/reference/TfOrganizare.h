#pragma once
// "Structura organizatorica": the sections of the company (not the passive ones) with their
// compartments and work teams as a tree. Adds, renames and deletes compartments and teams
// (one name once under one parent), edits their labour value, K and chief, and hosts the team
// piece-rate commands: the labour-value import, K of the direct teams, the common K of the
// indirect teams, the check list "Calcul K" and the transfer into the working month's pay lines.
// Each node keeps the id of its row, so repeated names under other parents never mix.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <optional>

class QTreeWidgetItem;
namespace rr::data { class Tdm; }
namespace rr::preview { class Report; }
namespace Ui { class TfOrganizare; }

namespace rr::reference {

struct OrgRow;
class TfCereDenumire;
class TfSelSectie;
class TfSelPersoane2;

class TfOrganizare : public rr::BaseDialog {
    Q_OBJECT
public:
    TfOrganizare(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfOrganizare() override;

    // The name prompt, the section picker and the person picker of "Sef ...".
    void setDialogs(TfCereDenumire* names, TfSelSectie* sections, TfSelPersoane2* persons);
    // The file of the import (default: the program's open dialog) and the preview of the
    // check list (default: the program's preview); tests replace them.
    std::function<QString()> chooseImportFile;
    std::function<void(rr::preview::Report&)> previewReport;

    Ui::TfOrganizare* ui() const { return ui_.get(); }

    // Node levels: 0 section, 1 compartment, 2 team.
    static int levelOf(const QTreeWidgetItem* node);
    static long long idOf(const QTreeWidgetItem* node);
    QTreeWidgetItem* selectedNode() const;

    // The commands, as the buttons run them.
    void FormShow();
    void tvClick();
    void b1Click();
    void b2Click();
    void b4Click();
    void b5Click();
    void Schimba(bool open);
    void ht1Click();
    void ht2Click();
    void JvHTButton1Click();
    void JvXPButton1Click();   // "Importa valori"
    void b3Click();            // "Calculeaza K !!!"
    void JvXPButton2Click();   // "K indirecti"
    void JvXPButton3Click();   // "Verificare K"
    void b7Click();            // "&Transfera indice K in pontaj!"

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Runs a command; its failure is told with the step and the server's message.
    void command(const std::function<void()>& work);
    void buildTree();
    QList<QWidget*> commandButtons() const;

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfOrganizare> ui_;
    TfCereDenumire* names_ = nullptr;
    TfSelSectie* sections_ = nullptr;
    TfSelPersoane2* persons_ = nullptr;
    // the row the values panel edits
    int editLevel_ = 1;   // 1 compartment, 2 team
    long long editId_ = 0;
    std::optional<long long> editSef_;
    // the edited row as read, so that another workstation's change is not overwritten unseen
    std::shared_ptr<OrgRow> editWas_;
};

} // namespace rr::reference
