#pragma once
// The section picker: one section of the company out of the list of tSectii. After OK the
// chosen section is the current row of tSectii, the month's pay lines qSalarizare are bound to
// it and chosenId() gives its id (0 after Cancel). Insert adds a section through the sections
// editor and leaves it current in the list.
//
// Flags set by the callers: KeepPosition opens the list on the current section instead of the
// first one, for one show only; ActiveOnly lists only the active kinds (1 to 4) and stays as
// the last caller set it. Whatever the flag, tSectii lists every section again once the
// picker has closed.

#include "ground/ui/BaseDialog.h"

#include <memory>

namespace rr::data { class Tdm; }
namespace Ui { class TfSelSectie; }

namespace rr::reference {

class ReferenceEditor;

class TfSelSectie : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSelSectie(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSelSectie() override;

    bool KeepPosition = false;
    bool ActiveOnly = false;

    // The sections editor that Insert opens in its add mode (none: Insert does nothing).
    void setSectionsEditor(ReferenceEditor* editor) { sections_ = editor; }
    long long chosenId() const { return chosenId_; }

    void done(int result) override;
    Ui::TfSelSectie* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose();
    void listKey(QKeyEvent* event);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSelSectie> ui_;
    ReferenceEditor* sections_ = nullptr;
    long long chosenId_ = 0;
};

} // namespace rr::reference
