// The menus as the teacher sees them, the toolbar order, the status bar
// and the command states; the test index window's list.
#include "RecordingPrompter.h"
#include "ShellFixture.h"

#include "core/common/Cp1252.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CView.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/testindex/CQdIdxView.h"

#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QtTest>

namespace {
// One line per popup or item: "popup" | "text|prompt" | "-" (separator) |
// "MRU" (the recent-file placeholder).
using Lines = QStringList;

// Flattens popups into one list of strings, so a whole menu can be compared with a literal table.
// The bracketed title marks where each popup starts, which also catches an item that moved to a
// neighbouring popup. Submenus are not entered; an action that opens one would appear only by its
// own text.
Lines Describe(const std::vector<QMenu*>& menus)
{
    Lines lines;
    for (QMenu* menu : menus) {
        lines << QStringLiteral("[") + menu->title() + QStringLiteral("]");
        for (QAction* a : menu->actions()) {
            // The order of these tests matters. Separators are handled before any text is read,
            // and the recent-file slot is matched before the visibility test, so it is listed even
            // while hidden. Any other hidden action leaves no line at all.
            if (a->isSeparator())
                lines << QStringLiteral("-");
            else if (a->text() == QLatin1String("Recent File"))
                lines << QStringLiteral("MRU|") + a->statusTip();
            else if (a->isVisible())
                lines << a->text() + QLatin1Char('|') + a->statusTip();
        }
    }
    return lines;
}

// Entries are compared character for character, so the tab before a shortcut, the ampersand and
// stray blanks such as the one after "Print Batch" are all part of the expectation. Changing a
// menu text or prompt in the application means changing it here as well.
const Lines kMenu2 = {
    "[&File]", "&New\tCtrl+N|Create a new test", "&Open...\tCtrl+O|Open an existing test", "-",
    "P&rinter Setup...|Change the printer and printing options",
    "&Print Batch |Print all TEMP99.idx tests in the selected directory", "-", "MRU|Open this document", "-",
    "E&xit|Quit the application; prompts to save documents",
    "[&View]", "&Status Bar|Show or hide the status bar", "&Toolbar|Show or hide the toolbar",
    "&Large Buttons|Increase the size of the tool bar buttons",
    "[&Help]", "&Contents|List Help topics", "&Using Help|Display instructions about how to use help", "-",
    "&About Quindale|Display program information, version number and copyright",
};

// Several items share a command with the main menu but differ in wording or mnemonic, for instance
// "P&rinter Setup" without dots and "T&oolbar" instead of "&Toolbar". The tables are therefore
// kept apart and cannot be built from common pieces without care.
const Lines kMenu3 = {
    "[&File]", "&New\tCtrl+N|Create a new test", "&Open...\tCtrl+O|Open an existing test",
    "&Close|Close the active section", "&Save\tCtrl+S|Save all  the active section",
    "Save &As...|Save the active document with a new name",
    "Export &Test...|Write the test as Moodle XML, GIFT or a QTI package for a learning platform",
    "&Import Questions...|Add questions from a Moodle XML, GIFT or Aiken file to the test as new sections", "-",
    "&Print...\tCtrl+P|Print the active test",
    "Print Pre&view|Display test output on screen ",
    "Print Ans&wer Sheets...|Print bubble answer sheets for the active test",
    "&Grade Scanned Sheets...|Grade the scanned answer sheets of the active test, review unclear marks, export scores",
    "&Batch Tests|Generate a series of tests based on the current test",
    "Print Batc&h|Print all TEMP99.idx tests in the selected directory",
    "Chec&k Test|List what would print wrong: pictures, choices, codes, empty questions", "-",
    "P&rinter Setup|Change the printer and printing options",
    "Page Set&up\tCtrl+U|Update titles, margins, output options and font selection", "-",
    "MRU|Open this document", "-", "E&xit|Quit the application; prompts to save documents",
    "[&Edit]", "&Undo\tCtrl+Z|Undo the last action", "&Redo\tCtrl+Y|Redo the previously undone action", "-",
    "&Copy Section|Copy an entire section from one test index to another",
    "&Paste Section|Add a previously copied section to the current test",
    "&Delete Section|Delete an entire test section from the current test", "-",
    "&Rearrange|Change the print order of the test sections",
    "[&Add Section]", "&Essay|Add a new Essay question section to the test",
    "Multiple &Choice|Add a new Multiple Choice section to the test",
    "&Matching|Add a new Matching section to the test", "&True/False|Add a new True/False section to the test",
    "&Identification|Add a new Identification section to the test",
    "&Group Answer|Add a new Group Answer section to the test",
    "[&View]", "&Instructions|Update instructions for each section type",
    "Section &Title|Update the title for the highlighted section", "-",
    "&Section|Display the currently selected section", "-", "Status &Bar|Show or hide the status bar",
    "T&oolbar|Show or hide the toolbar", "&Large Buttons|Increase the size of the tool bar buttons",
    "[&Window]", "&Cascade|Arrange windows so they overlap", "&Tile|Arrange windows as non-overlapping tiles",
    "&Arrange Icons|Arrange icons at the bottom of the window",
    "[&Help]", "&Contents|List Help topics", "&Using Help|Display instructions about how to use help", "-",
    "&About Quindale|Display program information, version number and copyright",
};

// This menu has no New, Open or recent-file slot, and its View popup puts the toolbar before the
// status bar, the reverse of the other two. Check Spelling has an empty prompt, so its line ends
// at the bar.
const Lines kMenu4 = {
    "[&File]", "&Close|Close the active section", "&Save\tCtrl+S|Save all  the active section", "-",
    "&Get Questions\tCtrl+G|Copy questions from another test to the current section",
    "&Import Questions...|Add questions from a Moodle XML, GIFT or Aiken file to the end of this section", "-",
    "&Print...\tCtrl+P|Print the test of this section",
    "Print Pre&view|Display the test of this section on screen", "-",
    "E&xit\tAlt+F4|Quit the application; prompts to save documents",
    "[&Edit]", "&Undo\tCtrl+Z|Undo the last action", "&Redo\tCtrl+Y|Redo the previously undone action", "-",
    "Cu&t text\tCtrl+X|Cut the selection and put it on the Clipboard",
    "&Copy text\tCtrl+C|Cut the selection and put it on the Clipboard",
    "&Paste text\tCtrl+V|Insert Clipboard contents", "-",
    "&Insert Question\tCtrl+I|Insert a new question below the current question",
    "Insert &Group Answer|Insert a new answer group below the current question",
    "&Delete Question\tCtrl+D|Delete the current question",
    "&Edit/Insert Bitmap|Insert a BMP file into the current question or edit an existing BMP file reference", "-",
    "&Find\tAlt+F3|Find the specified text", "C&heck Spelling\tF7|",
    "[&Rearrange]", "&Move\tCtrl+M|Move a question to a different position in the section",
    "&Scramble|Randomly reorder the questions ",
    "[&Character]", "&Bold\tCtrl+Shift+B|Inserts a code to print the highlighted text in bold face type",
    "&Italic\tCtrl+Shift+I|Inserts a code to print the highlighted text in italic type",
    "&Underline\tCtrl+Shift+U|Inserts a code to print the highlighted text in underline type", "-",
    "&Subscript\tCtrl+Shift+S|Inserts a code to print the highlighted text in subscript mode",
    "Su&perscript\tCtrl+Shift+P|Inserts a code to print the highlighted text in superscript mode", "-",
    "&New Line|Inserts a line break code at the insertion point.",
    "[&View]", "&Answers\tCtrl+A|Toggle Answer view on or off",
    "&Group Choices\tCtrl+R|Toggle group choice view on or off", "&Bitmap\tCtrl+B|Open Paint Brush to view a BMP file",
    "&Question List|Show or hide the list of the section's questions",
    "-", "&Toolbar|Show or hide the toolbar", "S&tatus Bar|Show or hide the status bar",
    "[&Window]", "&Cascade|Arrange windows so they overlap", "&Tile|Arrange windows as non-overlapping tiles",
    "&Arrange Icons|Arrange icons at the bottom of the window",
    "[&Help]", "&Contents|List Help topics", "&Using Help|Display instructions about how to use help", "-",
    "&About Quindale|Display program information, version number and copyright",
};

// The command id of every item, in menu order (the recent-file slot is 57616).
using Ids = QList<int>;
// Separators have no entry here, so positions do not line up with the text tables above. Large
// Buttons is 32828 in this menu but 32829 in the next, so an id cannot be looked up by item text
// alone.
const Ids kMenu2Ids = {57600, 57601, 57606, 32813, 57616, 57665, 59393, 59392, 32828, 57666, 57667, 57664};
const Ids kMenu3Ids = {57600, 57601, 57602, 57603, 57604, 32840, 32841, 57607, 57608, 32860, 32861, 32812, 32813, 32850, 57606, 32772, 57616, 57665,
                       57643, 57644, 32775, 32776, 32777, 32774, 32801, 32802, 32803, 32804, 32805, 32807, 32771, 32800,
                       32783, 59393, 59392, 32829, 57650, 57651, 57649, 57666, 57667, 57664};
const Ids kMenu4Ids = {57602, 57603, 32794, 32841, 57607, 57608, 57665, 57643, 57644, 57635, 57634, 57637, 32787, 32808, 32788, 32811,
                       57636, 32821, 32791, 32792, 32816, 32817, 32818, 32819, 32820, 32822, 32784,
                       32809, 32810, 32842, 59392, 59393, 57650, 57651, 57649, 57666, 57667, 57664};

// Yields null when no view is active or the active one is of another class, so a test must have an
// index window in front before it uses the result.
CQdIdxView* ActiveIndexView(CQdApp& app) { return qobject_cast<CQdIdxView*>(app.MainFrame()->ActiveView()); }
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data supplies the rows
// for the slot of the same name without that ending. Every test starts its own fixture and
// application, so none relies on what an earlier one left behind.
class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void menusMatchTheirTables_data();
    void menusMatchTheirTables();
    void menuItemsCarryTheirIds_data();
    void menuItemsCarryTheirIds();
    void menuBarFollowsActiveWindow();
    void windowMenuListsTheWindows();
    void toolbarOrder();
    void statusPaneShowsPrompts();
    void commandStates_data();
    void commandStates();
    void commandStatesFollowAtIdle();
    void accelerators();
    void indexListShowsSections();
    void indexListRefillsAfterChange();
    void indexListFillsViewAndTakesFocus();
};

void TestMainFrame::menusMatchTheirTables_data()
{
    // Column names and types must match the QFETCH calls exactly. That is why the enum is stored
    // as an int and cast back in the test, while Lines can be fetched as QStringList because it is
    // only an alias.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("menu 2") << int(MenuKind::Main) << kMenu2;
    QTest::newRow("menu 3") << int(MenuKind::Index) << kMenu3;
    QTest::newRow("menu 4") << int(MenuKind::Section) << kMenu4;
}

void TestMainFrame::menusMatchTheirTables()
{
    QFETCH(int, kind);
    QFETCH(QStringList, expected);
    // Locals are destroyed in reverse order, so declaring the prompter first keeps it alive until
    // the application and the fixture are gone. The other tests keep the same order.
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    const Lines actual = Describe(app->MainFrame()->Menus(MenuKind(kind)));
    // Comparing line by line up to the shorter length makes a failure show the first differing
    // line instead of just two unequal lists. The size check afterwards is still needed: a menu
    // that lacks its last items would pass the loop.
    for (int i = 0; i < std::min(actual.size(), expected.size()); ++i) QCOMPARE(actual[i], expected[i]);
    QCOMPARE(actual.size(), expected.size());
}

void TestMainFrame::menuItemsCarryTheirIds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Ids>("expected");
    QTest::newRow("menu 2") << int(MenuKind::Main) << kMenu2Ids;
    QTest::newRow("menu 3") << int(MenuKind::Index) << kMenu3Ids;
    QTest::newRow("menu 4") << int(MenuKind::Section) << kMenu4Ids;
}

void TestMainFrame::menuItemsCarryTheirIds()
{
    QFETCH(int, kind);
    QFETCH(Ids, expected);
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    Ids actual;
    for (QMenu* menu : app->MainFrame()->Menus(MenuKind(kind)))
        for (QAction* a : menu->actions())
            if (!a->isSeparator()) actual << a->property("qdCommandId").toInt();
    QCOMPARE(actual, expected);
}

void TestMainFrame::menuBarFollowsActiveWindow()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("A.idx"), "A", {});
    auto app = fx.Start();
    CMainFrame* frame = app->MainFrame();
    // The titles are read afresh at each call, which lets QTRY_COMPARE below evaluate the lambda
    // again and again while it waits.
    auto titles = [frame] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions()) t << a->text();
        return t;
    };
    QCOMPARE(titles(), (QStringList{"&File", "&View", "&Help"}));
    app->OpenDocumentFile(fx.Path(QStringLiteral("A.idx")).toStdString());
    // A plain comparison: the menu bar must already have switched when OpenDocumentFile returns.
    QCOMPARE(titles(), (QStringList{"&File", "&Edit", "&Add Section", "&View", "&Window", "&Help"}));
    frame->RouteCommand(Cmd::FileClose);
    // Here the test polls with the event loop running, so the window may finish closing after
    // RouteCommand has returned. With no window left, the main menu comes back.
    QTRY_COMPARE(titles(), (QStringList{"&File", "&View", "&Help"}));
}

// The Window menu ends with the open windows, the active one checked; one
// chosen comes forward.
void TestMainFrame::windowMenuListsTheWindows()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("A.idx"), "A", {});
    fx.WriteIndex(QStringLiteral("B.idx"), "B", {});
    auto app = fx.Start();
    CMainFrame* frame = app->MainFrame();
    app->OpenDocumentFile(fx.Path(QStringLiteral("A.idx")).toStdString());
    app->OpenDocumentFile(fx.Path(QStringLiteral("B.idx")).toStdString());
    // The popup is found by its title because its place in the menu bar differs between menus, and
    // the main menu has no Window popup at all.
    QMenu* window = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->text() == QStringLiteral("&Window")) window = a->menu();
    QVERIFY(window);
    for (int round = 0; round < 2; ++round) {
        // The signal is emitted by hand, so the list gets built without a popup on screen. Doing
        // this in two rounds is what exposes a list that grows: leftovers from the first round
        // would give four entries in the second.
        emit window->aboutToShow();
        QStringList listed;
        QAction* first = nullptr;
        for (QAction* a : window->actions())
            if (a->property("qdWindowList").toBool() && !a->isSeparator()) {
                listed << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
                if (!first) first = a;
            }
        // Shown again, the list is built anew, not added to.
        const auto subs = frame->MdiArea()->subWindowList();
        // Subwindows come in creation order, so A is entry 1 and B entry 2. B was opened last and
        // is active, hence the star, which the loop above appends for a checked action.
        QCOMPARE(listed, (QStringList{"&1 " + subs.at(0)->windowTitle(), "&2 " + subs.at(1)->windowTitle() + " *"}));
        // Choosing an entry waits for the last round because it activates A. Done in the first
        // round, the check mark would move to entry 1 and the comparison in the second round would
        // fail.
        if (round == 1) {
            first->trigger();
            QCOMPARE(frame->MdiArea()->activeSubWindow(), frame->MdiArea()->subWindowList().at(0));
        }
    }
}

void TestMainFrame::toolbarOrder()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    // Buttons are identified by their status prompt. The wording is that of the index menu, for
    // example "Print the active test", although no document is open here. One button, after Page
    // Setup, has no prompt and so appears as an empty string.
    QStringList slotTexts;
    for (QAction* a : app->MainFrame()->ToolBar()->actions())
        slotTexts << (a->isSeparator() ? QStringLiteral("-") : a->statusTip());
    const QStringList expected = {
        "Create a new test", "Open an existing test", "Save all  the active section", "-",
        "Cut the selection and put it on the Clipboard", "Cut the selection and put it on the Clipboard",
        "Insert Clipboard contents", "-", "Insert a new question below the current question",
        "Delete the current question", "-", "Toggle Answer view on or off", "Find the specified text", "-",
        "Inserts a code to print the highlighted text in bold face type",
        "Inserts a code to print the highlighted text in italic type",
        "Inserts a code to print the highlighted text in underline type", "-", "Print the active test",
        "Display test output on screen ", "-", "Update titles, margins, output options and font selection", "", "-",
        "List Help topics"};
    QCOMPARE(slotTexts, expected);
}

void TestMainFrame::statusPaneShowsPrompts()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    CMainFrame* frame = app->MainFrame();
    QCOMPARE(frame->MessageText(), QStringLiteral("For Help, press F1"));
    // Index 1 of the first popup is Open, the second entry of the main menu table; inserting an
    // item above it would break this test.
    QAction* open = frame->Menus(MenuKind::Main).front()->actions().at(1);
    // Sends the frame the same status tip event that hovering over the item would, so no mouse
    // movement is needed.
    open->showStatusText(frame);
    QCOMPARE(frame->MessageText(), QStringLiteral("Open an existing test"));
    // An empty tip is what Qt sends when the pointer leaves an item, and the frame must answer
    // with its idle text, not a blank pane. The braces matter: with parentheses the line would
    // declare a function.
    QStatusTipEvent idle{QString()};
    QApplication::sendEvent(frame, &idle);
    QCOMPARE(frame->MessageText(), QStringLiteral("For Help, press F1"));
    QStringList panes;
    for (QLabel* pane : frame->IndicatorPanes()) panes << pane->text();
    QCOMPARE(panes, (QStringList{"CAP", "NUM", "SCRL"}));
}

void TestMainFrame::commandStates_data()
{
    // The first column decides whether a test index is open, the last whether the command must be
    // available. Most rows concern the index window; the ones without a test cover the bare frame.
    QTest::addColumn<bool>("withTest");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("New, no test") << false << int(Cmd::FileNew) << true;
    QTest::newRow("Save, no test") << false << int(Cmd::FileSave) << false;
    QTest::newRow("Print Batch, no window") << false << int(Cmd::PrintBatch) << true;
    QTest::newRow("Save, test") << true << int(Cmd::FileSave) << true;
    QTest::newRow("Save As, test") << true << int(Cmd::FileSaveAs) << true;
    QTest::newRow("Close, test") << true << int(Cmd::FileClose) << true;
    QTest::newRow("Cascade, test") << true << int(Cmd::WindowCascade) << true;
    QTest::newRow("Delete Section, test") << true << int(Cmd::DeleteSection) << true;
    QTest::newRow("Rearrange, test") << true << int(Cmd::Rearrange) << true;
    QTest::newRow("Section, test") << true << int(Cmd::ViewSection) << true;
    QTest::newRow("Batch Tests comes later") << true << int(Cmd::BatchTests) << false;
    QTest::newRow("Print, test") << true << int(Cmd::FilePrint) << true;
    QTest::newRow("Bold in a test window") << true << int(Cmd::Bold) << false;
}

void TestMainFrame::commandStates()
{
    QFETCH(bool, withTest);
    QFETCH(int, id);
    QFETCH(bool, enabled);
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("A.idx"), "A", {});
    // The file is passed as a start argument, so the index window is already open and active when
    // the states are queried. With an empty list the frame starts without a document.
    auto app = fx.Start(withTest ? QStringList{fx.Path(QStringLiteral("A.idx"))} : QStringList{});
    // The state is asked of the frame directly, since some commands have no item in the current
    // menu. Bold in a test window is such a case: the loop below finds nothing to compare, and
    // this line alone decides.
    QCOMPARE(app->MainFrame()->QueryCommand(id).m_bEnabled, enabled);
    // Every action of that id shows the same state.
    for (QMenu* menu : app->MainFrame()->Menus(app->MainFrame()->CurrentMenu()))
        for (QAction* a : menu->actions())
            if (a->property("qdCommandId").toInt() == id) QCOMPARE(a->isEnabled(), enabled);
    // RouteCommand stands on the left so that it runs in every row, but its result counts only for
    // enabled commands, which must report that they were handled. It comes last because a command
    // such as Close changes the very menu and window checked above.
    QCOMPARE(app->MainFrame()->RouteCommand(id) || !enabled, true);
}

void TestMainFrame::commandStatesFollowAtIdle()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    // The first number of a section is its type: 0 is Essay and 1 is Multiple Choice. Row 0 of the
    // list is thus an Essay section and row 1 a Multiple Choice one.
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{0, 1, "Cells", ".001"}, {1, 2, "Genes", ".002"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    // Multiple Choice sections have no window here.
    app->DocManager().GetTemplate(1 + kMultipleChoice)->SetViewFactory({});
    QAction* section = nullptr;
    for (QMenu* menu : app->MainFrame()->Menus(MenuKind::Index))
        for (QAction* a : menu->actions())
            if (a->property("qdCommandId").toInt() == Cmd::ViewSection) section = a;
    QVERIFY(section);
    QListWidget* list = ActiveIndexView(*app)->ListBox();
    // A new selection is no command: the next idle moment brings the state.
    list->setCurrentRow(1);
    app->OnIdle(0);
    QVERIFY(!section->isEnabled());
    // Going back to the Essay row shows that the state follows the selection in both directions
    // and does not simply stay disabled.
    list->setCurrentRow(0);
    app->OnIdle(0);
    QVERIFY(section->isEnabled());
}

void TestMainFrame::accelerators()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    // Only actions attached to the frame itself are read. The map is keyed by the portable
    // shortcut text, which does not vary with the language; two actions with the same shortcut
    // would collapse into one entry, the later one winning.
    QMap<QString, int> keys;
    for (QAction* a : app->MainFrame()->actions())
        if (!a->shortcut().isEmpty()) keys[a->shortcut().toString()] = a->property("qdCommandId").toInt();
    QCOMPARE(keys.size(), 32);
    QCOMPARE(keys.value("Ctrl+N"), int(Cmd::FileNew));
    QCOMPARE(keys.value("Ctrl+Shift+S"), int(Cmd::Subscript));
    QCOMPARE(keys.value("Shift+F1"), int(Cmd::ContextHelp));
    QCOMPARE(keys.value("Alt+F3"), int(Cmd::EditFind));
    QCOMPARE(keys.value("Ctrl+F"), int(Cmd::EditFind));
    QCOMPARE(keys.value("PgDown"), int(Cmd::NextQuestion));
    // The whole table, key by key.
    const QMap<QString, int> table = {
        {"Ctrl+A", 32784}, {"Ctrl+B", 32810}, {"Ctrl+Shift+B", 32816}, {"Ctrl+C", 57634},
        {"Ctrl+D", 32788}, {"Ctrl+G", 32794}, {"Ctrl+I", 32787}, {"Ctrl+Shift+I", 32817},
        {"Ctrl+M", 32791}, {"Ctrl+N", 57600}, {"Ctrl+O", 57601}, {"Ctrl+P", 57607},
        {"Ctrl+Shift+P", 32820}, {"Ctrl+R", 32809}, {"Ctrl+S", 57603}, {"Ctrl+Shift+S", 32819},
        {"Ctrl+U", 32772}, {"Ctrl+Shift+U", 32818}, {"Ctrl+V", 57637}, {"Ctrl+X", 57635},
        {"F1", 57669}, {"Shift+F1", 57668}, {"Alt+F3", 57636}, {"Ctrl+F", 57636}, {"F6", 57680},
        {"Shift+F6", 57681}, {"F7", 32821}, {"PgDown", 32785}, {"PgUp", 32786},
        {"Ctrl+Z", 57643}, {"Ctrl+Y", 57644}, {"Ctrl+Shift+Z", 57644},
    };
    QCOMPARE(keys, table);
}

void TestMainFrame::indexListShowsSections()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    // The last title holds Windows-1252 bytes: E9 is an accented e, 93 and 94 are curly quotes.
    // The list must show them as the matching Unicode characters, written as UTF-8 in the expected
    // text below.
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology",
                  {{1, 25, "Chapter 4", ".001"}, {0, 0, "", ".002"}, {5, 3, "Caf\xe9 \x93quotes\x94", ".003"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxView* view = ActiveIndexView(*app);
    QVERIFY(view);
    QListWidget* list = view->ListBox();
    QCOMPARE(list->objectName(), QStringLiteral("50"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    // A line is built as type name, dash, title and question count in brackets, so {1, 25,
    // "Chapter 4"} gives "Multiple Choice - Chapter 4 (25)". An empty title leaves two blanks
    // before the bracket, and a count of 0 is still shown.
    QCOMPARE(lines, (QStringList{QStringLiteral("Multiple Choice - Chapter 4 (25)"), QStringLiteral("Essay -  (0)"),
                                 QString::fromUtf8("Group Answer - Caf\xc3\xa9 \xe2\x80\x9cquotes\xe2\x80\x9d (3)")}));
    // Nothing is selected right after opening.
    QCOMPARE(list->currentRow(), -1);
}

void TestMainFrame::indexListRefillsAfterChange()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{1, 25, "Cells", ".001"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxView* view = ActiveIndexView(*app);
    CQdIdxDoc* doc = view->GetDocument();
    // A row is selected first so that the final check for -1 proves that refilling the list drops
    // the selection.
    view->ListBox()->setCurrentRow(0);
    doc->AddSection(kTrueFalse, 0, "Facts", ".002");
    // The section is found through the path of its file: BIO.001 belongs to the section with
    // extension .001, whose count goes from 25 to 30. The new True/False section keeps its 0.
    doc->OnSectionSaved(fx.Path(QStringLiteral("BIO.001")).toStdString(), 30);
    QCOMPARE(view->ListBox()->count(), 2);
    QCOMPARE(view->ListBox()->item(0)->text(), QStringLiteral("Multiple Choice - Cells (30)"));
    QCOMPARE(view->ListBox()->item(1)->text(), QStringLiteral("True/False - Facts (0)"));
    QCOMPARE(view->ListBox()->currentRow(), -1);
    // The document's change reaches the captions too: saving cleared it.
    QVERIFY(!doc->IsModified());
}

void TestMainFrame::indexListFillsViewAndTakesFocus()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{1, 25, "Cells", ".001"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    // A widget has keyboard focus only while its window is active, so the frame is activated
    // before focus is requested.
    app->MainFrame()->activateWindow();
    CQdIdxView* view = ActiveIndexView(*app);
    view->resize(333, 222);
    // The list must cover the view from corner to corner, with no margin, as soon as the view is
    // resized.
    QCOMPARE(view->ListBox()->geometry(), QRect(0, 0, 333, 222));
    view->setFocus();
    // Focus given to the view must pass on to the list. The check polls because the window system
    // may activate the frame some time later.
    QTRY_VERIFY(view->ListBox()->hasFocus());
}

// Generates a main function that creates the QApplication and runs the slots. The include after it
// is required because a class with Q_OBJECT defined in a .cpp file needs its generated moc code in
// the same translation unit.
QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
