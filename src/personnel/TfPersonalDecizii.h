#pragma once
// "Listare decizii" (fPersonalDecizii): the decisions of the employees of the section chosen
// before (technical unemployment, suspension, termination, OUG 132/2020 reduced time), kept in
// personal_decizii and printed from the templates of the installation's folder data through
// the review and print flow, under the company header.
//
// The kind is picked from the four texts (the pay and the declarations select by them); a
// stored row of another text opens on the OUG 132 page with no kind picked and is saved only
// once one of the four is. A decision is saved only with its period whole (the end not before
// the start; the start alone for a termination) and, for OUG 132/2020, a norm of 1 to 7 hours.
// The header of a technical-unemployment decision (number, date and activity of the employer's
// decision) is remembered from the last one saved with a number and offered to the next new
// decision, until the window is opened again. Entering a days field at 0 gives the period's
// days, both ends included.

#include "personnel/DocumentListWindow.h"

#include <array>

class QComboBox;
class QLineEdit;
class QStackedWidget;

namespace rr::personnel {

class TfPersonalDecizii : public DocumentListWindow {
    Q_OBJECT
public:
    explicit TfPersonalDecizii(rr::data::Tdm& dm, QWidget* parent = nullptr);

    // Shows the page of the kind in the drop-down: Suspendare, Incetare, Somaj tehnic, any other
    // (OUG 132/2020 and none) the OUG 132 page.
    void schimbaPanel();

    QComboBox* combo() const { return combo_; }
    QStackedWidget* pg() const { return pg_; }

    // The fields of the panel, by the page they stand on.
    struct Period {
        DateBox* dela = nullptr;
        DateBox* panala = nullptr;
        QLineEdit* nrZile = nullptr;
    };
    QLineEdit* nr() const { return nr_; }
    DateBox* data() const { return data_; }
    QLineEdit* nrDc() const { return nrDc_; }
    DateBox* dataDc() const { return dataDc_; }
    QLineEdit* activitate() const { return activitate_; }
    const Period& period(int page) const { return periods_[size_t(page)]; }   // 0 sst, 1 suspendare, 3 oug132
    DateBox* incetareDela() const { return incetareDela_; }
    QComboBox* norma() const { return norma_; }
    QLineEdit* brutRedus() const { return brutRedus_; }

    enum Page { kSst = 0, kSuspendare = 1, kIncetare = 2, kOug132 = 3 };

protected:
    void startNew() override;
    void startEdit(const documents::Row& stored) override;
    long long save(long long idpers) override;
    void remove(long long id) override;
    void print(const documents::Row& decision, const documents::Row& employee) override;
    QWidget* firstField() const override;
    void opened() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const documents::Row& row);
    documents::Row row(long long idpers) const;

    QLineEdit* nr_;
    DateBox* data_;
    QComboBox* combo_;
    QStackedWidget* pg_;
    QLineEdit* nrDc_;
    DateBox* dataDc_;
    QLineEdit* activitate_;
    std::array<Period, 4> periods_{};
    DateBox* incetareDela_;
    QComboBox* norma_;
    QLineEdit* brutRedus_;
    std::string editedId_;

    // The remembered header of a technical-unemployment decision.
    struct Header {
        std::string nrDc, dataDc, activitate;
    } remembered_;
};

} // namespace rr::personnel
