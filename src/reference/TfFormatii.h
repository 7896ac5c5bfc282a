#pragma once
// "Formatii": one work team of the teams form: its name and code as typed, its compartment among
// those of the current section, its kind ("directi" 0, "indirecti" 1) and its foreman, chosen
// with "..." in the person picker. The caller fills it, shows it and stores it on OK.

#include "ground/ui/BaseDialog.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rr::data { class Tdm; }
namespace Ui { class TfFormatii; }

namespace rr::reference {

class TfSelPersoane2;

class TfFormatii : public rr::BaseDialog {
    Q_OBJECT
public:
    TfFormatii(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfFormatii() override;

    void setPersonPicker(TfSelPersoane2* picker) { picker_ = picker; }
    // The compartments offered (id, name) and the team's values.
    void fill(const std::vector<std::pair<long long, std::string>>& compartments, long long idcompartiment,
              const QString& name, const QString& cod, int tip, std::optional<long long> idsef, const QString& sefName);
    QString name() const;
    QString cod() const;
    long long idcompartiment() const;
    int tip() const;
    std::optional<long long> idsef() const { return idsef_; }

    Ui::TfFormatii* ui() const { return ui_.get(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void chooseForeman();

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfFormatii> ui_;
    TfSelPersoane2* picker_ = nullptr;
    std::optional<long long> idsef_;
};

} // namespace rr::reference
