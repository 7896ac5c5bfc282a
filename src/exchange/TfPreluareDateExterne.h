#pragma once
// The import form "Preluare date": a dBASE or text file chosen with "...", its fields offered
// in the lists, and the mapping of the last import restored from app.ini at every showing. The
// tab "Din DBF" copies the ticked rows into the working month's pay lines (rows 1-8) and the
// employees' records (rows 9-10) of the persons named by personnel number or CNP, or replaces
// the convention beneficiaries and their payments by the file's rows; the tab "Din export
// (csv)" writes the values of each line into the working month's pay line of the employee
// whose id begins it. The imports themselves are in ExternalImport.

#include "ground/ui/BaseDialog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;

namespace Ui { class TfPreluareDateExterne; }
namespace rr::data { class Tdm; }

namespace rr::exchange {

struct ImportMapping;

class TfPreluareDateExterne : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfPreluareDateExterne(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfPreluareDateExterne() override;

    // Opens the file, rebuilds the lists and restores the saved choices; false (the message
    // shown) when a dBASE file cannot be opened or the path names neither kind of file.
    bool Deschide(const std::string& path);

    // The choices on the form, as positions in their lists (what an import saves).
    ImportMapping currentMapping() const;

    // The buttons' work, for the menu and the tests.
    void chooseFile();
    void importDbf();
    void importConventions();
    void importCsv();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QComboBox* target = nullptr;
        QComboBox* source = nullptr;   // none on the CSV rows
        QCheckBox* tick = nullptr;
    };
    void buildRows();
    void enableRow(const Row& r);
    void restore(const ImportMapping& m);
    void runImport(const std::function<std::string()>& work);
    // Moves pb1 as an import goes through its file.
    std::function<void(int, int)> progress();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfPreluareDateExterne> ui_;
    std::vector<Row> pay_, conv_, sum_, csv_;
    bool dbfOpen_ = false;
};

} // namespace rr::exchange
