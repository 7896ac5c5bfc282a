#pragma once
// The personal data of the employees ("Date personale", fCV): the identity document, the
// address with its locality, the civil status and the contacts, the foreign languages and the
// driving licences, the studies and the photo. It edits the current row of the employee
// dataset; new employees are hired and employees deleted in the employee record, never here.
//
// List mode: the person list of the employee dataset as it is filtered, "Modifica" (or Enter in
// the list) edits the current person. Single-person mode (opened from the per-employee window):
// the caption names the person, the list is disabled, the record is in edit with the focus on
// the identity document's series, and "De acord" or "Renunta" ends the form.
//
// The photo is kept in the record as the Base64 text of a JPEG file of at most 14000 bytes. The
// record rules show the stored photo whenever the person changes while this form is in front
// (through "poza.LoadFromFile" and "poza.Clear"); a stored photo that cannot be read shows no
// picture and says so. The studies are rows of their own, added, changed and deleted here
// while the person is in edit.

// The Qt headers come first: moc misreads the standard library's <concepts> otherwise.
#include <QString>

#include "reference/ReferenceEditor.h"

#include <memory>
#include <string>

namespace Ui { class TfCV; }
namespace rr::controls { class FieldDataLink; }
class QImage;

namespace rr::personnel {

class TfCV : public rr::reference::ReferenceEditor {
    Q_OBJECT
public:
    explicit TfCV(rr::data::Tdm& dm, QWidget* parent = nullptr);
    ~TfCV() override;

    Ui::TfCV* ui() const { return ui_.get(); }

    // Set by the opener before the show: the per-employee window is showing.
    void setSinglePerson(bool on) { singlePerson_ = on; }
    bool singlePerson() const { return singlePerson_; }

    // The editor of the localities offered for a locality not in the list.
    void setLocalitatiEditor(rr::reference::ReferenceEditor* editor) { localitati_ = editor; }

    // The largest photo file accepted, in bytes.
    static constexpr qint64 kMaxPhotoBytes = 14000;
    static constexpr const char* kPhotoTooLarge = "Fisierele trebuie sa aiba dimensiunea mai mica de 10k!";
    static constexpr const char* kNotAPhoto = "Fisierul ales nu este o poza JPEG!";
    static constexpr const char* kPhotoUnreadable = "Poza salariatului nu poate fi afisata!";
    static constexpr const char* kBadDate = "Data incorecta! Se scrie zi/luna/an.";

    // The photo of a file stored in the current record (which must be in edit); false when
    // refused (a visitor, no record in edit, a file too large or not a JPEG picture).
    bool loadPhotoFile(const QString& path);
    // The record's photo taken away.
    bool clearPhoto();
    // A picture is shown.
    bool photoShown() const;

    // The studies of the person (the record must be in edit).
    void addStudy();
    void editStudy();
    void postStudy();
    void cancelStudy();
    void deleteStudy();

protected:
    void beforeAction(QAbstractButton*) override;
    void afterEditStart(QAbstractButton*) override;
    void afterAction(QAbstractButton*) override;
    void onShow() override;
    rr::data::Value formMember(const std::string& member, const std::vector<rr::data::Value>& args) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choosePhoto();
    void showPicture(const QImage& image);
    void clearPicture();
    void photoFromFile(const std::string& path);
    void localityNotInList();
    void syncStudies();
    bool refusedVisitor();
    bool personEditing();
    bool studiesKey(QKeyEvent* event);
    void onlyEditing();

    std::unique_ptr<Ui::TfCV> ui_;
    rr::reference::ReferenceEditor* localitati_ = nullptr;
    std::unique_ptr<rr::controls::FieldDataLink> dateLink_, studiesObserver_;
    bool writingDate_ = false;
    bool singlePerson_ = false;
};

} // namespace rr::personnel
