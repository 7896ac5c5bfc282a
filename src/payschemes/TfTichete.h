#pragma once
// "Tichete de masa": the employees of one section (tPersonal, filtered by the caller) and, for
// the current one, the meal-ticket figures of his pay line of the working month (tSalarizare)
// with the list of its ticket series (qTichete): his liquidation series, or his advance series
// when he has no liquidation tickets. The list follows the employee: the data module calls
// LoadTicketSeries on every move while this form is the active one.
//
// Browse mode: the employee list works, the right panel is grey and locked. Enter on an
// employee puts his pay line in edit and switches to the edit mode (light yellow right panel,
// the series buttons shown). "Genereaza!" writes his series from the start number, "Adauga"
// and "&Modifica" edit one series through "Serie start", "&Sterge" deletes one after two
// confirmations, "&De acord (F12)" saves, "A&nuleaza" drops the series being edited.
// "&Completeaza numar tichete" sets every pay line of the section from the hours worked.
// A visitor is refused every write.

#include "ground/ui/BaseDialog.h"

#include "data/Value.h"

#include <memory>
#include <optional>

class QKeyEvent;
namespace rr::data { class Tdm; }
namespace Ui { class TfTichete; }

namespace rr::payschemes {

class TfTichete : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfTichete(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfTichete() override;

    // The section whose pay lines "&Completeaza numar tichete" fills (set by the menu).
    long long sectionId = 0;

    // Shows the figures of the pay line (null: the employee has no pay line this month; the
    // figures stay empty and cannot be edited) and its series of the kind listed.
    void LoadTicketSeries(const rr::data::Value& payLineId);
    void SetEditMode(bool editing);

    // The commands (also for the tests).
    void Edit();           // Enter on the employee list
    void Genereaza();
    void Adauga();
    void Modifica();
    void Sterge();
    void DeAcord();
    void Anuleaza();
    void Completeaza();

    bool editing() const { return editing_; }
    bool editareSerie() const { return editareSerie_; }
    std::optional<long long> payLine() const { return payLine_; }
    QString leiText() const;

    void done(int result) override;
    Ui::TfTichete* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindFigures(bool bound);
    void showLei(long long retinute);
    long long figure(const char* column) const;
    void listKey(QKeyEvent* event);
    void seriesKey(QKeyEvent* event);
    void reportError(const std::exception& e);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfTichete> ui_;
    std::optional<long long> payLine_;
    bool editing_ = false;
    bool editareSerie_ = false;
};

} // namespace rr::payschemes
