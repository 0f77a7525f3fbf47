// The menus as the teacher sees them, the toolbar order, the status bar
// and the command states; the test index window's list.
#include "RecordingPrompter.h"
#include "SectionWindowFixture.h"

#include "core/common/Cp1252.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CView.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/framework/MenuTables.h"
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

#include <functional>
#include <set>
#include <vector>

namespace {
CQdIdxView* ActiveIndexView(CQdApp& app) { return qobject_cast<CQdIdxView*>(app.MainFrame()->ActiveView()); }
} // namespace

class TestMainFrame : public QObject {
    Q_OBJECT
private slots:
    void menusServeTheirTables_data();
    void menusServeTheirTables();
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

void TestMainFrame::menusServeTheirTables_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("titles");
    QTest::newRow("no test open") << int(MenuKind::Main) << QStringList{"&File", "&View", "&Help"};
    QTest::newRow("test window") << int(MenuKind::Index)
                                 << QStringList{"&File", "&Edit", "&Add Section", "&View", "&Window", "&Help"};
    QTest::newRow("section windows") << int(MenuKind::Section)
                                     << QStringList{"&File",      "&Edit", "&Rearrange", "&Character",
                                                    "&View",      "&Window", "&Help"};
}

// What the menu tables are for: the menu bar a teacher sees, its menus by
// title and in order; every item there with its table's text and prompt;
// and every item's command reaching a handler in a window of that bar (in
// a section window of some type: Group Choices is Group Answer's alone).
void TestMainFrame::menusServeTheirTables()
{
    QFETCH(int, kind);
    QFETCH(QStringList, titles);
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    std::vector<std::function<void()>> windows;
    if (MenuKind(kind) == MenuKind::Main) {
        QVERIFY(fx.StartApp(false));
        windows.push_back([] {});
    } else {
        std::vector<Section> sections;
        for (int type = 0; type < 6; ++type) sections.emplace_back(type, 0, QByteArray());
        QVERIFY(fx.OpenTest(sections));
        if (MenuKind(kind) == MenuKind::Index) windows.push_back([] {});
        else
            for (int type = 0; type < 6; ++type) windows.push_back([&fx, type] { QVERIFY(fx.OpenSection(type)); });
    }
    CMainFrame* frame = fx.app->MainFrame();
    std::set<int> handled;
    for (const auto& open : windows) {
        open();
        QCOMPARE(int(frame->CurrentMenu()), kind);
        QStringList bar;
        for (QAction* a : frame->menuBar()->actions()) bar << a->text();
        QCOMPARE(bar, titles);
        for (const MenuRow& row : MenuTable(MenuKind(kind)))
            if (row.kind == MenuRowKind::Item && frame->HandlesCommand(row.id)) handled.insert(row.id);
    }

    const std::vector<QMenu*>& menus = frame->Menus(MenuKind(kind));
    int popup = -1;
    for (const MenuRow& row : MenuTable(MenuKind(kind))) {
        if (row.kind == MenuRowKind::Popup) {
            ++popup;
            QCOMPARE(menus.at(size_t(popup))->title(), titles.value(popup));
            continue;
        }
        if (row.kind != MenuRowKind::Item) continue;
        QAction* item = nullptr;
        for (QAction* a : menus.at(size_t(popup))->actions())
            if (a->property("qdCommandId").toInt() == row.id) item = a;
        const QString what = QString::fromLatin1(row.text);
        QVERIFY2(item, qPrintable(what));
        QCOMPARE(item->text(), what);
        QCOMPARE(item->statusTip(), QString::fromLatin1(row.prompt));
        QVERIFY2(handled.count(row.id), qPrintable(what + QStringLiteral(" reaches no handler")));
    }
}

void TestMainFrame::menuBarFollowsActiveWindow()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("A.idx"), "A", {});
    auto app = fx.Start();
    CMainFrame* frame = app->MainFrame();
    auto titles = [frame] {
        QStringList t;
        for (QAction* a : frame->menuBar()->actions()) t << a->text();
        return t;
    };
    QCOMPARE(titles(), (QStringList{"&File", "&View", "&Help"}));
    app->OpenDocumentFile(fx.Path(QStringLiteral("A.idx")).toStdString());
    QCOMPARE(titles(), (QStringList{"&File", "&Edit", "&Add Section", "&View", "&Window", "&Help"}));
    frame->RouteCommand(Cmd::FileClose);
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
    QMenu* window = nullptr;
    for (QAction* a : frame->menuBar()->actions())
        if (a->text() == QStringLiteral("&Window")) window = a->menu();
    QVERIFY(window);
    for (int round = 0; round < 2; ++round) {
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
        QCOMPARE(listed, (QStringList{"&1 " + subs.at(0)->windowTitle(), "&2 " + subs.at(1)->windowTitle() + " *"}));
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
    QAction* open = frame->Menus(MenuKind::Main).front()->actions().at(1);
    open->showStatusText(frame);
    QCOMPARE(frame->MessageText(), QStringLiteral("Open an existing test"));
    QStatusTipEvent idle{QString()};
    QApplication::sendEvent(frame, &idle);
    QCOMPARE(frame->MessageText(), QStringLiteral("For Help, press F1"));
    QStringList panes;
    for (QLabel* pane : frame->IndicatorPanes()) panes << pane->text();
    QCOMPARE(panes, (QStringList{"CAP", "NUM", "SCRL"}));
}

void TestMainFrame::commandStates_data()
{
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
    auto app = fx.Start(withTest ? QStringList{fx.Path(QStringLiteral("A.idx"))} : QStringList{});
    QCOMPARE(app->MainFrame()->QueryCommand(id).m_bEnabled, enabled);
    // Every action of that id shows the same state.
    for (QMenu* menu : app->MainFrame()->Menus(app->MainFrame()->CurrentMenu()))
        for (QAction* a : menu->actions())
            if (a->property("qdCommandId").toInt() == id) QCOMPARE(a->isEnabled(), enabled);
    QCOMPARE(app->MainFrame()->RouteCommand(id) || !enabled, true);
}

void TestMainFrame::commandStatesFollowAtIdle()
{
    RecordingPrompter prompter;
    ShellFixture fx;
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
    list->setCurrentRow(0);
    app->OnIdle(0);
    QVERIFY(section->isEnabled());
}

void TestMainFrame::accelerators()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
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
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology",
                  {{1, 25, "Chapter 4", ".001"}, {0, 0, "", ".002"}, {5, 3, "Caf\xe9 \x93quotes\x94", ".003"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxView* view = ActiveIndexView(*app);
    QVERIFY(view);
    QListWidget* list = view->ListBox();
    QCOMPARE(list->objectName(), QStringLiteral("50"));
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    QCOMPARE(lines, (QStringList{QStringLiteral("Multiple Choice - Chapter 4 (25)"), QStringLiteral("Essay -  (0)"),
                                 QString::fromUtf8("Group Answer - Caf\xc3\xa9 \xe2\x80\x9cquotes\xe2\x80\x9d (3)")}));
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
    view->ListBox()->setCurrentRow(0);
    doc->AddSection(kTrueFalse, 0, "Facts", ".002");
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
    app->MainFrame()->activateWindow();
    CQdIdxView* view = ActiveIndexView(*app);
    view->resize(333, 222);
    QCOMPARE(view->ListBox()->geometry(), QRect(0, 0, 333, 222));
    view->setFocus();
    QTRY_VERIFY(view->ListBox()->hasFocus());
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
