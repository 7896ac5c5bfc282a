#pragma once
// "Export note contabile": the company code (app.ini's codfirma, "1000" by default; nothing is
// written back) and the document's date (today) of note.csv. "Salveaza" closes with OK; Enter
// in a field moves to the next one, Esc closes with Cancel.

#include "ground/ui/BaseDialog.h"

#include <QDate>

#include <memory>
#include <string>

namespace Ui { class TfExportNoteContabile; }

namespace rr::contributions {

class TfExportNoteContabile : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfExportNoteContabile(QWidget* parent = nullptr);
    ~TfExportNoteContabile() override;

    Ui::TfExportNoteContabile* ui() const { return ui_.get(); }
    // Sets the fields for a showing: the company code and today.
    void Prepare(const std::string& companyCode);
    std::string companyCode() const;
    QDate date() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::TfExportNoteContabile> ui_;
};

} // namespace rr::contributions
