// Start-up, the open and command-line rules, the recent-file list, Large
// Buttons, the splash, File New / Save As / Close and help.
#include "RecordingPrompter.h"
#include "ShellFixture.h"

#include "ui/app/CHelpWindow.h"
#include "ui/app/CSplashDialog.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CView.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CQdArt.h"
#include "ui/framework/CommandIds.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"

#include <QMdiArea>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

namespace {
// Runs the whole application over a temporary directory from ShellFixture and checks what it
// shows, writes and refuses. A test prepares files and queued answers, starts the app, sends
// commands through RouteCommand or calls the app directly, then reads back document count, menu,
// title, files and the messages caught by RecordingPrompter. The prompter is declared ahead of the
// fixture and the app, so it is destroyed after them. Expected paths carry %TMP% because the rows
// are built before a fixture, and so its directory, exists. The strings below are compared in
// full, so a change of wording in the program must be matched here.
const std::string kIndexOnly = "Only Test Index files (*.idx) may be opened by the File Open command";
const std::string kNotIndex = "The selected file is not a test index (*.idx)";
const std::string kCloseFirst = "You must close all sections before closing the index";
const std::string kToolbarLater = "The tool bar size will change the next time you start Quindale";

// The cast gives QCOMPARE an int on both sides, so callers can compare with plain literals.
int DocCount(CQdApp& app) { return int(app.DocManager().GetDocuments().size()); }
// Looks at the front document only, and gives null when nothing is open or that document is not a
// test index. Callers use the result unchecked, so they must have opened an index first.
CQdIdxDoc* FirstTest(CQdApp& app)
{
    const auto docs = app.DocManager().GetDocuments();
    return docs.empty() ? nullptr : dynamic_cast<CQdIdxDoc*>(docs.front());
}
// Takes the text by value, so the caller's row data keeps its placeholder. Each occurrence is
// replaced, and text without one comes back unchanged.
QString Expand(QString text, const ShellFixture& fx) { return text.replace(QStringLiteral("%TMP%"), fx.dir.path()); }
} // namespace

// Qt Test runs the private slots in the order declared and calls the slot with the same name plus
// _data first to get the rows. The class has no fields: each run of a test, and so each row,
// builds its own fixture and app, and no state passes between them.
class TestShell : public QObject {
    Q_OBJECT
private slots:
    void startsEmptyWithMissingProfile();
    void commandLineRule_data();
    void commandLineRule();
    void openRule_data();
    void openRule();
    void reopeningActivates();
    void recentFileRule();
    void largeButtonsTwice();
    void toolbarSizeFromProfile_data();
    void toolbarSizeFromProfile();
    void splashRule();
    void noSplashWhenMinimised();
    void fileNew_data();
    void fileNew();
    void fileNewOverOpenTest();
    void saveAsCopiesTheTest();
    void closeRefusedWhileSectionOpen();
    void saveChangesOnClose_data();
    void saveChangesOnClose();
    void help_data();
    void help();
    void sectionDocumentOpensOnce();
};

void TestShell::startsEmptyWithMissingProfile()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    // QVERIFY leaves the test on failure, so the pointer is not dereferenced below when the start
    // failed.
    QVERIFY(app);
    CMainFrame* frame = app->MainFrame();
    QVERIFY(frame->isVisible());
    QCOMPARE(frame->CurrentMenu(), MenuKind::Main);
    QCOMPARE(frame->windowTitle(), QStringLiteral("Quindale for Windows"));
    QCOMPARE(frame->MessageText(), QStringLiteral("For Help, press F1"));
    QCOMPARE(DocCount(*app), 0);
    QVERIFY(frame->MdiArea()->subWindowList().isEmpty());
    // No profile: normal buttons and no recent files.
    QVERIFY(!app->IsLargeToolBar());
    QVERIFY(!frame->HasLargeButtons());
    QVERIFY(app->RecentFiles().Items().empty());
    QVERIFY(prompter.messages.empty());
    // Starting writes nothing.
    QVERIFY(!QFile::exists(QString::fromStdString(fx.IniPath())));
}

// The args go to Start as they would stand on the command line. A row with no message expects
// silence, so the three switch rows must neither open a document nor be refused as a wrong file
// name.
void TestShell::commandLineRule_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    // The test creates MATH.001, so this refusal comes from the name and not from a missing file.
    QTest::newRow("section file") << QStringList{QStringLiteral("%TMP%/MATH.001")} << false
                                  << QString::fromStdString(kIndexOnly);
    QTest::newRow("/e") << QStringList{QStringLiteral("/e")} << false << QString();
    QTest::newRow("-E") << QStringList{QStringLiteral("-E")} << false << QString();
    QTest::newRow("-Embedding") << QStringList{QStringLiteral("-Embedding")} << false << QString();
    QTest::newRow("index") << QStringList{QStringLiteral("%TMP%/MATH.idx")} << true << QString();
    // The whole command line is the path, blanks included.
    QTest::newRow("blank in path") << QStringList{QStringLiteral("%TMP%/My"), QStringLiteral("Tests.idx")} << true
                                   << QString();
}

void TestShell::commandLineRule()
{
    QFETCH(QStringList, args);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("MATH.idx"), "Algebra", {{0, 2, "Proofs", ".001"}});
    // Target of the "blank in path" row: the arguments "%TMP%/My" and "Tests.idx" must be joined
    // again with one blank to reach this file.
    fx.WriteIndex(QStringLiteral("My Tests.idx"), "Spaces", {});
    fx.WriteFile(QStringLiteral("MATH.001"), "dummy");
    // Has to wait until the fixture exists, since only then is the directory known. The loop takes
    // references so that the fetched list itself is changed.
    for (QString& arg : args) arg = Expand(arg, fx);

    auto app = fx.Start(args);
    QVERIFY(app);
    QCOMPARE(DocCount(*app), opens ? 1 : 0);
    // The menu follows the documents: the index menu once a test is open, the main menu while none
    // is.
    QCOMPARE(app->MainFrame()->CurrentMenu(), opens ? MenuKind::Index : MenuKind::Main);
    if (message.isEmpty()) {
        QVERIFY(prompter.messages.empty());
    } else {
        // Checked before the element is read: QCOMPARE returns on a mismatch, so messages[0]
        // exists on the next lines.
        QCOMPARE(prompter.messages.size(), size_t(1));
        QCOMPARE(QString::fromStdString(prompter.messages[0].text), message);
        QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    }
}

void TestShell::openRule_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    // ".IDX" anywhere passes the program's rule; the document then refuses.
    QTest::newRow("directory named .IDX") << QStringLiteral("%TMP%/OLD.IDX/NOTES.TXT") << false
                                          << QString::fromStdString(kNotIndex);
    // Has no .idx anywhere in the path, so it fails the first rule and gets the other message than
    // the row above, whose directory name lets it through to the document.
    QTest::newRow("not an index") << QStringLiteral("%TMP%/notes.txt") << false << QString::fromStdString(kIndexOnly);
    // The expected message contains the path, so it carries the placeholder too and is expanded
    // just before the comparison.
    QTest::newRow("missing file")
        << QStringLiteral("%TMP%/GONE.idx") << false
        << QStringLiteral("%TMP%/GONE.idx\nCannot find this file.\nPlease verify that the correct path and file name "
                          "are given.");
    // The extension is accepted in capitals, so the rule must ignore case.
    QTest::newRow("upper case") << QStringLiteral("%TMP%/UPPER.IDX") << true << QString();
    // NEW.idx holds just the text "dummy", the same content that File New leaves in a new test
    // (see fileNew). Such a file must open although it has no index data.
    QTest::newRow("placeholder") << QStringLiteral("%TMP%/NEW.idx") << true << QString();
}

void TestShell::openRule()
{
    QFETCH(QString, path);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    ShellFixture fx;
    // Made first, because the next line writes a file into it.
    QDir(fx.dir.path()).mkdir(QStringLiteral("OLD.IDX"));
    fx.WriteFile(QStringLiteral("OLD.IDX/NOTES.TXT"), "some notes");
    fx.WriteFile(QStringLiteral("notes.txt"), "some notes");
    fx.WriteIndex(QStringLiteral("UPPER.IDX"), "Upper", {});
    fx.WriteFile(QStringLiteral("NEW.idx"), "dummy");
    auto app = fx.Start();

    const bool opened = app->OpenDocumentFile(Expand(path, fx).toStdString()) != nullptr;
    QCOMPARE(opened, opens);
    QCOMPARE(DocCount(*app), opens ? 1 : 0);
    // Both sides are true when silence is expected and none was broken. This also guards the
    // back() call below, which needs at least one text.
    QCOMPARE(prompter.Texts().empty(), message.isEmpty());
    // Compares the last text shown.
    if (!message.isEmpty()) QCOMPARE(QString::fromStdString(prompter.Texts().back()), Expand(message, fx));
}

void TestShell::reopeningActivates()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("A.idx"), "A", {});
    fx.WriteIndex(QStringLiteral("B.idx"), "B", {});
    auto app = fx.Start();
    CQdDocument* a = app->OpenDocumentFile(fx.Path(QStringLiteral("A.idx")).toStdString());
    app->OpenDocumentFile(fx.Path(QStringLiteral("B.idx")).toStdString());
    // B is active at this point, so the title naming A further down can only come from A being
    // brought forward.
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Quindale for Windows - B.idx"));
    // Another spelling of the same file finds the open document.
    CQdDocument* again = app->OpenDocumentFile(fx.Path(QStringLiteral("sub/../A.idx")).toStdString());
    // The same pointer must come back, not a second document for the same file. This test creates
    // no "sub" directory, so "sub/../A.idx" has to be reduced to "A.idx" as a path before it is
    // compared.
    QCOMPARE(again, a);
    QCOMPARE(DocCount(*app), 2);
    QCOMPARE(app->MainFrame()->MdiArea()->subWindowList().size(), 2);
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Quindale for Windows - A.idx"));
    QVERIFY(prompter.messages.empty());
}

// Runs the app twice over one fixture, so both runs share a profile. The first run fills and
// reorders the list, the second reads it back and then loses an entry.
void TestShell::recentFileRule()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    QStringList paths;
    for (const char* name : {"T1.idx", "T2.idx", "T3.idx", "T4.idx", "T5.idx"}) {
        fx.WriteIndex(QString::fromLatin1(name), name, {});
        paths << fx.Path(QString::fromLatin1(name));
    }
    {
        // The inner block ends the first app's life before the second one starts.
        auto app = fx.Start();
        for (const QString& p : paths) app->OpenDocumentFile(p.toStdString());
        // Section files and other paths never enter the list.
        app->AddToRecentFileList(fx.Path(QStringLiteral("T1.001")).toStdString());
        app->AddToRecentFileList(fx.Path(QStringLiteral("notes.txt")).toStdString());
        // Newest first, four at most: after opening T1 to T5 the list is T5, T4, T3, T2, and T1
        // has dropped off the end.
        const std::vector<std::string> expected = {paths[4].toStdString(), paths[3].toStdString(),
                                                   paths[2].toStdString(), paths[1].toStdString()};
        QCOMPARE(app->RecentFiles().Items(), expected);
        // Opening an old entry moves it to the top without a duplicate.
        app->AddToRecentFileList(paths[2].toStdString());
        // T3 stood third and is now first. The size checked next stays at 4, so its old place was
        // removed and nothing else was pushed out.
        QCOMPARE(app->RecentFiles().Items().front(), paths[2].toStdString());
        QCOMPARE(app->RecentFiles().Items().size(), size_t(4));

        // The File menu lists them as "&1 path" ... under ids 57616 to 57619.
        QMenu* file = app->MainFrame()->Menus(MenuKind::Index).front();
        // Emitted by hand so that whatever fills the menu on opening runs without the menu popping
        // up.
        emit file->aboutToShow();
        QStringList shown;
        // Keeps the visible entries whose mnemonic is a digit, such as "&1 path". Entries with a
        // letter after the ampersand are passed over.
        for (QAction* a : file->actions())
            if (a->isVisible() && a->text().startsWith('&') && a->text().at(1).isDigit()) shown << a->text();
        QCOMPARE(shown.size(), 4);
        QCOMPARE(shown.front(), QStringLiteral("&1 ") + paths[2]);
        // Ends the run explicitly while the app still exists. The second start below relies on the
        // list having reached the profile.
        app->ExitInstance();
    }
    // The list comes back from the profile at the next start.
    auto app = fx.Start();
    QCOMPARE(app->RecentFiles().Items().size(), size_t(4));
    QCOMPARE(app->RecentFiles().Items().front(), paths[2].toStdString());
    // A recent entry whose file is gone leaves the list.
    QFile::remove(paths[2]);
    // Drops earlier messages so that the count below covers the failed open alone.
    prompter.Clear();
    // FileMru1 is the top entry, which is the file just deleted. The command still counts as
    // handled although nothing can be opened; the failure shows as one message and a list one
    // shorter.
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileMru1));
    QCOMPARE(app->RecentFiles().Items().size(), size_t(3));
    QCOMPARE(prompter.messages.size(), size_t(1));
}

void TestShell::largeButtonsTwice()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    QToolBar* bar = app->MainFrame()->ToolBar();
    // Taken before the first toggle, to show at the end that the setting acts only on the next
    // start.
    const QSize before = bar->iconSize();

    QVERIFY(app->MainFrame()->RouteCommand(Cmd::LargeButtons));
    QVERIFY(app->IsLargeToolBar());
    QVERIFY(app->MainFrame()->QueryCommand(Cmd::LargeButtons).m_bChecked);
    // Reads the profile while the app is running, so the setting must be written at the toggle and
    // not at exit.
    QSettings ini(QString::fromStdString(fx.IniPath()), QSettings::IniFormat);
    QCOMPARE(ini.value(QStringLiteral("Options/LargeToolBar")).toString(), QStringLiteral("1"));

    // The test index window's own id toggles the same setting.
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::IdxLargeButtons));
    QVERIFY(!app->IsLargeToolBar());
    // QSettings keeps the values it has read in memory. Without this sync the object could still
    // give the "1" from before the second toggle.
    ini.sync();
    QCOMPARE(ini.value(QStringLiteral("Options/LargeToolBar")).toString(), QStringLiteral("0"));

    // One message for each toggle, whether it turns large buttons on or off.
    QCOMPARE(prompter.messages.size(), size_t(2));
    for (const auto& m : prompter.messages) {
        QCOMPARE(m.text, kToolbarLater);
        QCOMPARE(m.icon, MsgIcon::Information);
    }
    // The running toolbar never changes.
    QCOMPARE(bar->iconSize(), before);
    QVERIFY(!app->MainFrame()->HasLargeButtons());
}

// In both sizes the button is 8 wider and 7 taller than its image: 16x15 gives 24x22, and 24x23
// gives 32x30.
void TestShell::toolbarSizeFromProfile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("button");
    QTest::newRow("missing key") << QByteArray("[Options]\n") << QSize(16, 15) << QSize(24, 22);
    QTest::newRow("0") << QByteArray("[Options]\nLargeToolBar=0\n") << QSize(16, 15) << QSize(24, 22);
    QTest::newRow("1") << QByteArray("[Options]\nLargeToolBar=1\n") << QSize(24, 23) << QSize(32, 30);
    // Also spells the section and key in lower case, so the lookup must ignore case as well as
    // accept a value other than 1.
    QTest::newRow("any non-zero") << QByteArray("[options]\nlargetoolbar=7\n") << QSize(24, 23) << QSize(32, 30);
}

void TestShell::toolbarSizeFromProfile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QSize, image);
    QFETCH(QSize, button);
    RecordingPrompter prompter;
    ShellFixture fx;
    // Written before Start, because the toolbar takes its size from the profile when it is built.
    fx.WriteFile(QStringLiteral("quindale.ini"), ini);
    auto app = fx.Start();
    QToolBar* bar = app->MainFrame()->ToolBar();
    QCOMPARE(bar->iconSize(), image);
    int buttons = 0;
    for (QAction* a : bar->actions()) {
        // Separators count as actions of the bar but have no image or button size to check.
        if (a->isSeparator()) continue;
        ++buttons;
        QCOMPARE(bar->widgetForAction(a)->size(), button);
        QCOMPARE(a->icon().pixmap(image).size(), image);
    }
    QCOMPARE(buttons, 18);
    // 18 buttons out of 25 actions leaves 7 separators. Adding a command or a separator means
    // changing these numbers.
    QCOMPARE(bar->actions().size(), 25);
    // The strip holds the 18 images side by side in one row: 288x15 for the small size, 432x23 for
    // the large one. The argument is true for the large strip.
    QCOMPARE(CQdArt::ToolbarStrip(image.width() == 24).size(), QSize(18 * image.width(), image.height()));
}

void TestShell::splashRule()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    // Start just before the tick count wraps, so the wrap is crossed too.
    fx.clock.ticks = 0xFFFFFFFFu - 1000u;
    auto app = fx.Start();
    QVERIFY(app->SplashWindow());
    QVERIFY(app->SplashWindow()->isVisible());
    const QSize icon = app->SplashWindow()->IconButton()->size();
    QVERIFY(icon.width() > 2 * 16 && icon.width() == icon.height());

    // Passes the wrap: 0xFFFFFFFF - 1000 + 1200 comes out as 199. The elapsed time must still be
    // 1200, which unsigned subtraction gives and a plain comparison of tick values would not.
    fx.clock.ticks += 1200;
    // OnIdle returns true while the splash is up, asking to be called again so that the time is
    // checked without user input.
    QVERIFY(app->OnIdle(0));
    QVERIFY(app->SplashWindow());
    fx.clock.ticks += 1300; // exactly 2500 ms: still there
    QVERIFY(app->OnIdle(1));
    QVERIFY(app->SplashWindow());
    fx.clock.ticks += 1;
    // At 2501 ms the limit is passed. The call that removes the splash already returns false, and
    // so does the later idle call, so idle calls do not go on for nothing.
    QVERIFY(!app->OnIdle(2));
    QVERIFY(!app->SplashWindow());
    QVERIFY(!app->OnIdle(0));
}

void TestShell::noSplashWhenMinimised()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    // No arguments, and true to start minimised, as the last check confirms.
    auto app = fx.Start({}, true);
    QVERIFY(!app->SplashWindow());
    QVERIFY(app->MainFrame()->isMinimized());
}

// The answer is what the file chooser will return. Only the start of a message is given, so the
// rest of its text is left open; a cancelled chooser must bring neither a document nor a message.
void TestShell::fileNew_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("messageStart");
    QTest::newRow("new test") << QStringLiteral("%TMP%/CHEM.idx") << true << QString();
    QTest::newRow("replaces a file") << QStringLiteral("%TMP%/OLD.idx") << true << QString();
    QTest::newRow("cancel") << QString() << false << QString();
    QTest::newRow("no such directory") << QStringLiteral("%TMP%/nodir/CHEM.idx") << false
                                       << QStringLiteral("Unable to create the test");
    QTest::newRow("not an index name") << QStringLiteral("%TMP%/notes.txt") << false
                                       << QStringLiteral("A test name must end in .idx");
}

void TestShell::fileNew()
{
    QFETCH(QString, answer);
    QFETCH(bool, opens);
    QFETCH(QString, messageStart);
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("OLD.idx"), "Old test", {{1, 3, "Old", ".001"}});
    fx.WriteFile(QStringLiteral("notes.txt"), "keep me");
    auto app = fx.Start();
    // Queued before the command, because the chooser asks for its answer while RouteCommand is
    // running.
    fx.chooser.answers.push_back(Expand(answer, fx));

    // The command counts as handled in each row, including the cancelled and refused ones.
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileNew));
    QCOMPARE(fx.chooser.lastTitle, QStringLiteral("New Test Name"));
    QCOMPARE(fx.chooser.lastFilter, QStringLiteral("TEST Files (*.idx)"));
    QCOMPARE(fx.chooser.lastExt, QStringLiteral(".idx"));
    QCOMPARE(DocCount(*app), opens ? 1 : 0);
    // "keep me" is 7 bytes. One row picks this very file, so the name must be refused before
    // anything is written to it.
    QCOMPARE(QFile(fx.Path(QStringLiteral("notes.txt"))).size(), qint64(7));
    if (opens) {
        QCOMPARE(QFile(Expand(answer, fx)).size(), qint64(5));
        // Only the file name is taken from the answer, so the unexpanded placeholder in its
        // directory part does no harm.
        QCOMPARE(fx.ReadFile(QFileInfo(answer).fileName()), QByteArray("dummy"));
        CQdIdxDoc* doc = FirstTest(*app);
        // Matters most for the OLD.idx row: that file had a title and a section, and neither may
        // survive in the new test.
        QVERIFY(doc->IsEmpty());
        QVERIFY(doc->GetTestTitle().empty());
        QCOMPARE(app->MainFrame()->CurrentMenu(), MenuKind::Index);
        QVERIFY(prompter.messages.empty());
    } else if (!messageStart.isEmpty()) {
        QCOMPARE(prompter.messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(prompter.messages[0].text).startsWith(messageStart));
    } else {
        QVERIFY(prompter.messages.empty());
    }
}

// Choosing the file of a test that is already open must be refused with one message. The bytes on
// disk are compared before and after, since overwriting them would pull the file from under the
// open document.
void TestShell::fileNewOverOpenTest()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("OPEN.idx"), "Open test", {{1, 3, "Cells", ".001"}});
    const QByteArray before = fx.ReadFile(QStringLiteral("OPEN.idx"));
    auto app = fx.Start({fx.Path(QStringLiteral("OPEN.idx"))});
    fx.chooser.answers.push_back(fx.Path(QStringLiteral("OPEN.idx")));
    app->MainFrame()->RouteCommand(Cmd::FileNew);
    QCOMPARE(fx.ReadFile(QStringLiteral("OPEN.idx")), before);
    QCOMPARE(DocCount(*app), 1);
    QCOMPARE(prompter.messages.size(), size_t(1));
}

void TestShell::saveAsCopiesTheTest()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{0, 1, "Cells", ".001"}, {3, 2, "Facts", ".005"}});
    fx.WriteFile(QStringLiteral("BIO.001"), "essay\r\n");
    fx.WriteFile(QStringLiteral("BIO.005"), "tf\r\n");
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    QCOMPARE(DocCount(*app), 1);

    fx.chooser.answers.push_back(fx.Path(QStringLiteral("COPY.idx")));
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileSaveAs));
    QCOMPARE(fx.chooser.lastFilter, QStringLiteral("TEST Files (*.idx)"));
    // Save As also copies the section files: each takes the new base name and keeps its extension,
    // so BIO.001 becomes COPY.001.
    QCOMPARE(fx.ReadFile(QStringLiteral("COPY.001")), QByteArray("essay\r\n"));
    QCOMPARE(fx.ReadFile(QStringLiteral("COPY.005")), QByteArray("tf\r\n"));
    // An index takes 52 bytes plus 60 for each section, here 52 + 2 * 60 = 172. saveChangesOnClose
    // uses the same sizes.
    QCOMPARE(fx.ReadFile(QStringLiteral("COPY.idx")).size(), 52 + 2 * 60);
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("BIO.idx"))));
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Quindale for Windows - COPY.idx"));
    QCOMPARE(app->RecentFiles().Items().front(), fx.Path(QStringLiteral("COPY.idx")).toStdString());

    // Save writes under the current name without asking.
    FirstTest(*app)->SetModifiedFlag(true);
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileSave));
    // The flag was set by hand above, so finding it clear shows that the save went through.
    QVERIFY(!FirstTest(*app)->IsModified());
    QVERIFY(fx.chooser.answers.empty());
    QVERIFY(prompter.messages.empty());
}

void TestShell::closeRefusedWhileSectionOpen()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{0, 1, "Cells", ".001"}});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxDoc* doc = FirstTest(*app);
    // The refusal depends on this flag in the index document, so no section window is needed to
    // bring it about.
    doc->GetSection(0)->SetOpen(true);

    // File Close and closing the window both meet the refusal.
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileClose));
    app->MainFrame()->MdiArea()->currentSubWindow()->close();
    // Besides proving the refusal, this stops the test if the document did close, before doc is
    // used again below.
    QCOMPARE(DocCount(*app), 1);
    QCOMPARE(prompter.messages.size(), size_t(2));
    for (const auto& m : prompter.messages) {
        QCOMPARE(m.text, kCloseFirst);
        QCOMPARE(m.icon, MsgIcon::Stop);
    }

    doc->GetSection(0)->SetOpen(false);
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileClose));
    QCOMPARE(DocCount(*app), 0);
    // Retries while events are processed, because the menu may switch back only after the close
    // command has returned.
    QTRY_COMPARE(app->MainFrame()->CurrentMenu(), MenuKind::Main);
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Quindale for Windows"));
}

// The answer travels as an int, which Qt's test data can hold without registering the enum as a
// metatype; the test casts it back.
void TestShell::saveChangesOnClose_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(MsgAnswer::Yes) << true << true;
    QTest::newRow("no") << int(MsgAnswer::No) << true << false;
    QTest::newRow("cancel") << int(MsgAnswer::Cancel) << false << false;
}

void TestShell::saveChangesOnClose()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {});
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxDoc* doc = FirstTest(*app);
    // The added section marks the document as modified, which is what makes closing ask. It also
    // makes a saved file differ in size from the old one.
    doc->AddSection(kMatching, 0, "Pairs", ".001");
    // Scripted before the close, since the question is asked and answered within that command.
    prompter.script.push_back(MsgAnswer(answer));

    app->MainFrame()->RouteCommand(Cmd::FileClose);
    QCOMPARE(prompter.messages.size(), size_t(1));
    QCOMPARE(prompter.messages[0].text, "Save Changes to " + fx.Path(QStringLiteral("BIO.idx")).toStdString() + "?");
    QCOMPARE(prompter.messages[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(DocCount(*app), closes ? 0 : 1);
    // Only "yes" writes the new section: 52 + 60 = 112 bytes. After "no" the section is dropped,
    // after "cancel" it lives on in the open document, and in both cases the file stays at 52.
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.idx")).size(), saved ? 52 + 60 : 52);
}

void TestShell::help_data()
{
    QTest::addColumn<bool>("present");
    QTest::newRow("help file beside the program") << true;
    QTest::newRow("missing help file") << false;
}

void TestShell::help()
{
    QFETCH(bool, present);
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    if (present) {
        fx.WriteFile(QStringLiteral("help.html"), "<html><body><h1 id='contents'>Contents</h1></body></html>");
        app->SetHelpFilePath(fx.Path(QStringLiteral("help.html")));
    } else {
        app->SetHelpFilePath(fx.Path(QStringLiteral("gone.html")));
    }
    // The three help commands share one path and one failure: with the file present they are
    // silent, with it missing each shows its own message, hence the 3 below.
    for (int id : {int(Cmd::HelpIndex), int(Cmd::HelpUsing), int(Cmd::Help)})
        QVERIFY(app->MainFrame()->RouteCommand(id));
    if (present) {
        QVERIFY(prompter.messages.empty());
        QVERIFY(app->HelpWindow()->isVisible());
    } else {
        QCOMPARE(prompter.messages.size(), size_t(3));
        QCOMPARE(prompter.messages[0].text, std::string("Failed to launch help."));
    }
}

void TestShell::sectionDocumentOpensOnce()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteFile(QStringLiteral("BIO.003"), "dummy");
    auto app = fx.Start();
    // Section types are offset by one in the template list, index 0 being taken by another
    // template. The same sum must be used wherever a type is turned into its template.
    CDocTemplate* matching = app->DocManager().GetTemplate(1 + kMatching);
    QCOMPARE(app->DocManager().GetTemplateCount(), 7);
    QVERIFY(matching->CanCreate());

    const std::string path = fx.Path(QStringLiteral("BIO.003")).toStdString();
    CQdDocument* first = app->OpenSectionDocument(path, kMatching);
    QVERIFY(first);
    QCOMPARE(app->MainFrame()->CurrentMenu(), MenuKind::Section);
    // The "./" spelling must lead to the document already open. The next check makes sure that no
    // second window was added for it.
    QCOMPARE(app->OpenSectionDocument(fx.Path(QStringLiteral("./BIO.003")).toStdString(), kMatching), first);
    QCOMPARE(app->MainFrame()->MdiArea()->subWindowList().size(), 1);
    // Section files stay out of the recent-file list.
    QVERIFY(app->RecentFiles().Items().empty());
    // A type whose template has no window opens nothing.
    app->DocManager().GetTemplate(1 + kEssay)->SetViewFactory({});
    QVERIFY(!app->OpenSectionDocument(fx.Path(QStringLiteral("BIO.004")).toStdString(), kEssay));
}

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
