#pragma once
// The two pictures of the company kept in the working month's row: the logo (`sigla`, left)
// and the quality-certification mark (`iso`, right), each loaded from a bitmap file or
// cleared. The changes stay pending in the month row; the company data window stores them.

#include "ground/ui/BaseDialog.h"

#include <QString>

#include <functional>
#include <memory>

namespace Ui { class TfSigla; }
namespace rr::data { class Tdm; }

namespace rr::admin {

class TfSigla : public rr::BaseDialog {
    Q_OBJECT
public:
    explicit TfSigla(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfSigla() override;

    Ui::TfSigla* ui() const { return ui_.get(); }

    // The open-file dialog (tests put their own file here); an empty name: nothing chosen.
    std::function<QString(const QString& title)> chooseFile;

    void JvXPButton1Click();   // Incarca sigla unitate
    void JvXPButton2Click();   // Fara imagine (logo)
    void JvXPButton3Click();   // Incarca sigla Iso
    void JvXPButton4Click();   // Fara imagine (quality mark)

    // The largest picture accepted, in pixels each way, and the largest file.
    static constexpr int kMaxSide = 2000;
    static constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;
    static constexpr const char* kBadPicture = "Fisierul ales nu este o imagine bitmap valida!";

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(const char* field);
    void clear(const char* field);
    void showPicture(const char* field);

    rr::data::Tdm& dm_;
    std::unique_ptr<Ui::TfSigla> ui_;
};

} // namespace rr::admin
