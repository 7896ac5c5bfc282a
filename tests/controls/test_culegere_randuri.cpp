// The row-entry form over a position printer's layout, shown offscreen: the rows it builds,
// the edits writing into the layout, the keys of the edits, the save at close and the layouts
// it must never overwrite.

#include "controls/TfCulegereRanduri.h"

#include "WidgetTesting.h"
#include "ground/Dialogs.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using rr::controls::TfCulegereRanduri;
using rr::controls::xmlEdit;

const std::string kLayout = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<!-- pozitiile fluturasului -->\n"
                            "<tiparire numeFont=\"Arial\" marimeFont=\"10\" numeDocument=\"Fluturas\">\n"
                            "  <camp nume=\"Nume angajat\" campdb=\"nume\" pozitiex=\"20\" pozitiey=\"30\"/>\n"
                            "  <!-- fara nume si fara pozitiex -->\n"
                            "  <marca campdb=\"marca\" pozitiey=\"45\"/>\n"
                            "  <camp nume=\"Suma\" pozitiex=\"100\" pozitiey=\"abc\" extra=\"pastrat\"/>\n"
                            "</tiparire>\n";

std::string slurp(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// An attribute of the item-th element of the layout held by the form.
std::string attribute(const TfCulegereRanduri& form, int item, const char* name)
{
    for (pugi::xml_node n = form.document().document_element().first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element || item-- > 0) continue;
        const pugi::xml_attribute a = n.attribute(name);
        return a ? a.value() : "<absent>";
    }
    return "<no item>";
}

int focusedEdit(const TfCulegereRanduri& form)
{
    const auto& edits = form.positionEdits();
    for (std::size_t i = 0; i < edits.size(); ++i)
        if (edits[i] == QApplication::focusWidget()) return int(i);
    return -1;
}

class RowEntryFormTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rr::test::app();
        dir = fs::temp_directory_path() / ("culegere-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        file = dir / "pozitii.xml";
        std::ofstream(file, std::ios::binary) << kLayout;
    }
    void TearDown() override { fs::remove_all(dir); }

    // A form over the layout, shown as the caller shows it (without waiting for it).
    std::unique_ptr<TfCulegereRanduri> open(const fs::path& layout)
    {
        auto form = std::make_unique<TfCulegereRanduri>();
        form->setLayoutFile(layout.string());
        rr::test::bringToFront(*form);
        return form;
    }

    // Puts the focus into an edit and types over its text.
    static void typeInto(xmlEdit* edit, const QString& script)
    {
        edit->setFocus();
        edit->selectAll();
        rr::test::typeScript(script);
    }

    fs::path dir, file;
    rr::ScriptedDialogs messages;
    rr::DialogServiceGuard guard{&messages};
};

TEST_F(RowEntryFormTest, OneRowPerItemWithItsNameAndPositions)
{
    auto form = open(file);
    EXPECT_EQ(form->windowTitle(), "Culegere randuri");
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form->windowState() & Qt::WindowMaximized);
    ASSERT_NE(form->sb, nullptr);
    EXPECT_EQ(form->sb->objectName(), "sb");

    // the headers, in white bold
    QWidget* content = form->sb->widget();
    struct Header {
        const char* text;
        int left;
    };
    for (const Header h : {Header{"Pozitie x (mm)", 248}, Header{"Pozitie y (mm)", 368}}) {
        QLabel* found = nullptr;
        for (QLabel* l : content->findChildren<QLabel*>())
            if (l->text() == h.text) found = l;
        ASSERT_NE(found, nullptr) << h.text;
        EXPECT_EQ(found->pos(), QPoint(h.left, 8)) << h.text;
        EXPECT_TRUE(found->font().bold()) << h.text;
        EXPECT_EQ(found->palette().color(QPalette::WindowText), QColor(Qt::white)) << h.text;
    }

    // the rows: the comment between the items is no row; an item without nume shows "text"
    struct Row {
        const char* label;
        const char* x;
        const char* y;
    };
    const Row rows[] = {{"Nume angajat", "20", "30"}, {"text", "", "45"}, {"Suma", "100", "abc"}};
    ASSERT_EQ(form->rowLabels().size(), 3u);
    ASSERT_EQ(form->positionEdits().size(), 6u);
    for (int i = 0; i < 3; ++i) {
        const int top = 30 + 35 * i;
        QLabel* label = form->rowLabels()[i];
        EXPECT_EQ(label->text(), rows[i].label) << i;
        EXPECT_EQ(label->geometry(), QRect(10, top + 4, 230, 20)) << i;
        EXPECT_TRUE(label->alignment() & Qt::AlignRight) << i;
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << i;
        for (int c = 0; c < 2; ++c) {
            xmlEdit* e = form->positionEdits()[2 * i + c];
            EXPECT_EQ(e->text(), c == 0 ? rows[i].x : rows[i].y) << i << "," << c;
            EXPECT_EQ(e->attribute(), c == 0 ? "pozitiex" : "pozitiey");
            EXPECT_EQ(e->parentWidget(), content);
            EXPECT_EQ(e->x(), c == 0 ? 250 : 370);
            EXPECT_EQ(e->width(), 100);
            EXPECT_EQ(e->y(), top + (25 - e->height()) / 2) << i;
        }
    }
    // the scroll box's content holds every row
    EXPECT_GE(content->minimumHeight(), form->positionEdits().back()->geometry().bottom());
    // the focus starts in the first edit
    EXPECT_EQ(focusedEdit(*form), 0);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RowEntryFormTest, LeavingAnEditWritesTheLayoutAndClosingSavesIt)
{
    auto form = open(file);
    const auto& edits = form->positionEdits();
    typeInto(edits[0], "25{Enter}");
    EXPECT_EQ(attribute(*form, 0, "pozitiex"), "25");
    // the edit of a missing attribute, left empty, writes it empty; a text is taken as typed
    typeInto(edits[2], "{Enter}");
    EXPECT_EQ(attribute(*form, 1, "pozitiex"), "");
    typeInto(edits[5], "ab 7{Up}");
    EXPECT_EQ(attribute(*form, 2, "pozitiey"), "ab 7");
    // the file changes only at close
    EXPECT_EQ(slurp(file), kLayout);

    form->close();
    EXPECT_FALSE(form->isVisible());
    std::string expected = replaced(kLayout, "pozitiex=\"20\"", "pozitiex=\"25\"");
    expected = replaced(expected, "pozitiey=\"45\"/>", "pozitiey=\"45\" pozitiex=\"\"/>");
    expected = replaced(expected, "pozitiey=\"abc\"", "pozitiey=\"ab 7\"");
    // everything else — the root's attributes, campdb, extra, the comments — stays as it was
    EXPECT_EQ(slurp(file), expected);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RowEntryFormTest, EscAsksWhetherToLeave)
{
    struct Case {
        bool yes;
        bool closed;
        std::string file;   // after the question
    };
    // What is typed in the edit with the focus counts when the form closes.
    const Case cases[] = {{true, true, replaced(kLayout, "pozitiey=\"30\"", "pozitiey=\"31\"")}, {false, false, kLayout}};
    for (const Case& c : cases) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << kLayout;
        messages.clear();
        messages.answer({c.yes});
        auto form = open(file);
        typeInto(form->positionEdits()[1], "31{Esc}");
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Parasiti forma de culegere?"}) << c.yes;
        EXPECT_EQ(messages.shown().at(0).kind, rr::DialogKind::Question);
        EXPECT_TRUE(messages.allAnswered());
        EXPECT_EQ(form->isVisible(), !c.closed) << c.yes;
        EXPECT_EQ(slurp(file), c.file) << c.yes;
        if (!c.closed) {
            EXPECT_EQ(focusedEdit(*form), 1);
            EXPECT_EQ(form->positionEdits()[1]->text(), "31");
        }
    }
}

TEST_F(RowEntryFormTest, EachShowingBuildsTheRowsFromTheFile)
{
    {
        auto first = open(file);
        typeInto(first->positionEdits()[4], "140{Enter}");
        first->close();
    }
    auto second = open(file);
    EXPECT_EQ(second->positionEdits()[4]->text(), "140");
    EXPECT_EQ(second->positionEdits()[0]->text(), "20");

    // The same form shown again drops the rows of before; what was typed but not saved is gone.
    typeInto(second->positionEdits()[0], "99{Enter}");
    second->hide();
    rr::test::bringToFront(*second);
    ASSERT_EQ(second->rowLabels().size(), 3u);
    ASSERT_EQ(second->positionEdits().size(), 6u);
    EXPECT_EQ(second->sb->widget()->findChildren<QLabel*>().size(), 5);   // two headers, three rows
    EXPECT_EQ(second->sb->widget()->findChildren<xmlEdit*>().size(), 6);
    EXPECT_EQ(second->positionEdits()[0]->text(), "20");
    EXPECT_EQ(second->positionEdits()[4]->text(), "140");
}

TEST_F(RowEntryFormTest, ALayoutThatCannotBeReadIsReportedAndNeverWritten)
{
    struct Case {
        const char* name;
        const char* content;   // nullptr: no file
    };
    for (const Case& c : {Case{"lipsa", nullptr}, Case{"rupt", "<tiparire a=\"1\">\n  <camp nume=\"A\" pozitiex=\"1\""},
                          Case{"gol", ""}}) {
        messages.clear();
        const fs::path layout = dir / (std::string(c.name) + ".xml");
        if (c.content) std::ofstream(layout, std::ios::binary) << c.content;
        auto form = open(layout);
        ASSERT_EQ(messages.shown().size(), 1u) << c.name;
        EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Error) << c.name;
        EXPECT_EQ(messages.shown()[0].text, "Nu exista fisierul " + layout.string()) << c.name;
        EXPECT_FALSE(form->loaded());
        EXPECT_TRUE(form->rowLabels().empty()) << c.name;
        EXPECT_TRUE(form->positionEdits().empty()) << c.name;

        // Esc on the form itself asks as well; Yes closes without writing anything.
        messages.answer({true});
        form->setFocus();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(form.get(), &esc);
        EXPECT_FALSE(form->isVisible()) << c.name;
        EXPECT_EQ(messages.texts().back(), "Parasiti forma de culegere?");
        EXPECT_EQ(messages.shown().size(), 2u) << c.name;
        if (c.content) {
            EXPECT_EQ(slurp(layout), c.content) << c.name;
        } else {
            EXPECT_FALSE(fs::exists(layout)) << c.name;
        }
    }
    messages.clear();
    auto unnamed = open({});
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Nu exista fisierul "});
}

TEST_F(RowEntryFormTest, EnterDownAndUpMoveTheFocus)
{
    auto form = open(file);
    ASSERT_EQ(focusedEdit(*form), 0);
    struct Step {
        const char* keys;
        int focused;
    };
    for (const Step s : {Step{"{Enter}", 1}, Step{"{Down}", 2}, Step{"{Up}", 1}, Step{"{Down}{Down}{Down}{Enter}", 5},
                         Step{"{Down}", 0}, Step{"{Up}", 5}, Step{"{Up}{Up}", 3}}) {
        rr::test::typeScript(s.keys);
        EXPECT_EQ(focusedEdit(*form), s.focused) << s.keys;
    }
    // the keys move the focus only: nothing was typed into the edits
    EXPECT_EQ(form->positionEdits()[3]->text(), "45");
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(RowEntryFormTest, TheRowsScrollIntoView)
{
    std::string items;
    for (int i = 0; i < 60; ++i)
        items += "<camp nume=\"Rand " + std::to_string(i) + "\" pozitiex=\"1\" pozitiey=\"" + std::to_string(i) + "\"/>";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << "<tiparire>" << items << "</tiparire>";
    auto form = open(file);
    ASSERT_EQ(form->positionEdits().size(), 120u);
    QWidget* content = form->sb->widget();
    EXPECT_GE(content->minimumHeight(), 30 + 35 * 60 - 10);
    ASSERT_GT(content->minimumHeight(), form->sb->viewport()->height());
    EXPECT_EQ(form->sb->verticalScrollBar()->value(), 0);

    form->positionEdits()[117]->setFocus();
    rr::test::typeScript("{Down}");   // to the last row's first edit
    ASSERT_EQ(focusedEdit(*form), 118);
    const QRect shown(content->mapFrom(form->sb->viewport(), QPoint(0, 0)), form->sb->viewport()->size());
    EXPECT_TRUE(shown.contains(form->positionEdits()[118]->geometry())) << form->sb->verticalScrollBar()->value();
}

TEST_F(RowEntryFormTest, AFailedSaveIsReportedAndTheFileKept)
{
    const fs::path folder = dir / "sub";
    fs::create_directories(folder);
    const fs::path layout = folder / "pozitii.xml";
    std::ofstream(layout, std::ios::binary) << kLayout;
    auto form = open(layout);
    typeInto(form->positionEdits()[0], "77{Enter}");
    // the folder goes away while the form is open
    fs::rename(folder, dir / "mutat");
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.shown()[0].kind, rr::DialogKind::Error);
    EXPECT_EQ(messages.shown()[0].text, "Nu s-a putut salva fisierul " + layout.string());
    EXPECT_EQ(slurp(dir / "mutat" / "pozitii.xml"), kLayout);
    EXPECT_FALSE(fs::exists(folder));
}

} // namespace
