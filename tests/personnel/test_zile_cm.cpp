// The leave-days prompt: the days and the date typed with Enter between them, handed to the
// caller as typed; a second use shows the first texts; empty fields give an empty day count and
// the unfilled date mask.

#include "personnel/TfZileCM.h"
#include "support/WindowTesting.h"
#include "ui_TfZileCM.h"

#include <QLineEdit>

#include <gtest/gtest.h>

using rr::personnel::TfZileCM;
using rr::test::key;
using rr::test::type;

TEST(ZileCM, HandsTheTypedTextsAndKeepsThem)
{
    TfZileCM form;
    const int first = rr::test::runModal(form, [&] {
        form.ui()->co->setFocus();
        rr::test::settle();
        type("12");
        key(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form.ui()->data);
        form.ui()->data->setCursorPosition(0);
        type("03042020");
        rr::test::screenshot(form, "fZileCM");
        key(Qt::Key_Return);
    });
    EXPECT_EQ(first, QDialog::Rejected);
    EXPECT_EQ(form.days(), "12");
    EXPECT_EQ(form.startDate(), "03/04/2020");

    // The second use shows the first texts; the button closes it.
    rr::test::runModal(form, [&] {
        EXPECT_EQ(form.ui()->co->text(), "12");
        EXPECT_EQ(form.ui()->data->displayText(), "03/04/2020");
        form.ui()->b->click();
    });
}

TEST(ZileCM, EmptyFieldsGiveAnEmptyCountAndTheUnfilledMask)
{
    TfZileCM form;
    rr::test::runModal(form, [&] { form.ui()->b->click(); });
    EXPECT_EQ(form.days(), "");
    EXPECT_EQ(form.startDate(), "--/--/----");
}
