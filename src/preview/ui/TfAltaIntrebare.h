#pragma once
// The choice dialog: one modal dialog for every command that needs the user to pick one of a
// few options and/or type up to three short texts before it goes on. The caller fills the
// options, the caption, the note and the inputs it needs, shows it through ShowFormModal, and
// reads the modal result (OK 1, cancel 2), the chosen option and valoareTXT..valoareTXT3.
// The dialog lays itself out for what the caller made visible; when it closes it keeps the
// typed texts and puts its caption, note and labels back for the next use.

#include "ground/ui/BaseDialog.h"

#include <QStringList>

#include <memory>
#include <vector>

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace Ui {
class TfAltaIntrebare;
}

namespace rr::preview {

class TfAltaIntrebare : public rr::BaseDialog {
    Q_OBJECT
public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    explicit TfAltaIntrebare(QWidget* parent = nullptr);
    ~TfAltaIntrebare() override;

    // The options of rg1, in order; an empty list means no options.
    void clearItems();
    void addItem(const QString& option);
    void setItems(const QStringList& options);
    QStringList items() const { return items_; }
    int itemIndex() const;           // the option chosen, 0 the first; -1 without options
    void setItemIndex(int index);

    // The texts of TXT, TXT2 and TXT3 when the dialog last closed.
    QString valoareTXT, valoareTXT2, valoareTXT3;

    // The dialog's height with its frame, as the last show laid it out.
    int outerHeight() const { return outerHeight_; }

    void done(int result) override;
    void reject() override;

    QFrame* PanelDef;
    QLabel* def;
    QGroupBox* rg1;
    QFrame* PanelTXT;
    QLabel* TXTLabel;
    QLabel* TXT2Label;
    QLabel* TXT3Label;
    QLineEdit* TXT;
    QLineEdit* TXT2;
    QLineEdit* TXT3;
    QFrame* Panel1;
    QPushButton* j1;
    QPushButton* j2;

public slots:
    void j1Click();
    void j2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormClose();
    void rebuildOptions();

    std::unique_ptr<Ui::TfAltaIntrebare> ui;
    QStringList items_;
    std::vector<QRadioButton*> buttons_;
    QButtonGroup* group_;
    int outerHeight_ = 0;
    bool closing_ = false;
};

} // namespace rr::preview
