// The dialog service as the tests use it: scripted answers, recorded texts, the guard.

#include "ground/Dialogs.h"

#include <gtest/gtest.h>

using rr::DialogKind;

TEST(ScriptedDialogs, AnswersInOrderAndRecordsWhatWasAsked)
{
    rr::ScriptedDialogs script;
    rr::DialogServiceGuard guard(&script);
    script.answer({true, false});

    rr::dialogs().information("Salvat.");
    EXPECT_TRUE(rr::dialogs().askYesNo("Doriti stergerea inregistrarii curente?"));
    EXPECT_FALSE(rr::dialogs().askYesNo("SIGUR ?"));
    EXPECT_TRUE(script.allAnswered());
    // A question beyond the script is answered "no" and counted, so a test sees it.
    EXPECT_FALSE(rr::dialogs().askYesNo("Reveniti in monitorul de firme ?"));
    EXPECT_EQ(script.unanswered(), 1);
    EXPECT_FALSE(script.allAnswered());

    ASSERT_EQ(script.shown().size(), 4u);
    EXPECT_EQ(script.shown()[1].kind, DialogKind::Question);
    EXPECT_EQ(script.shown()[1].caption, "ATENTIE!");
    EXPECT_EQ(script.texts(), (std::vector<std::string>{"Salvat.", "Doriti stergerea inregistrarii curente?", "SIGUR ?",
                                                        "Reveniti in monitorul de firme ?"}));
}

TEST(ScriptedDialogs, GuardRestoresThePreviousService)
{
    rr::ScriptedDialogs outer, inner;
    rr::DialogServiceGuard a(&outer);
    {
        rr::DialogServiceGuard b(&inner);
        rr::dialogs().error("System error");
    }
    rr::dialogs().warning("dupa");
    ASSERT_EQ(inner.shown().size(), 1u);
    EXPECT_EQ(inner.shown()[0].kind, DialogKind::Error);
    ASSERT_EQ(outer.shown().size(), 1u);
    EXPECT_EQ(outer.shown()[0].text, "dupa");
}
