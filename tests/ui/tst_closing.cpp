// Closing and saving documents: the save question for sections and tests,
// the end of the program, and saves that fail.
#include "RecordingPrompter.h"
#include "ShellFixture.h"

#include "ui/app/CHelpWindow.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CView.h"
#include "ui/framework/CommandIds.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CSectionListCommands.h"

#include <QDir>
#include <QtTest>

namespace {
using Answers = QList<int>;

int DocCount(CQdApp& app) { return int(app.DocManager().GetDocuments().size()); }
CQdIdxDoc* FirstTest(CQdApp& app)
{
    for (CQdDocument* doc : app.DocManager().GetDocuments())
        if (auto* idx = dynamic_cast<CQdIdxDoc*>(doc)) return idx;
    return nullptr;
}

// The test BIO with one empty Essay section, opened, and that section open
// in its window with one new question not yet saved.
void Retitle(CQdIdxDoc& test, const std::string& title)
{
    PageSetup ps = test.GetPageSetup();
    ps.m_strTitle = title;
    test.SetPageSetup(ps);
}

struct OpenSection {
    ShellFixture fx;
    std::unique_ptr<CQdApp> app;
    CQdIdxDoc* test = nullptr;
    CQdSectionDoc* section = nullptr;

    std::string SectionPath() const { return fx.Path(QStringLiteral("BIO.001")).toStdString(); }
    // The section's save question names it by its title and its test.
    static std::string SectionQuestion() { return "Save changes to the section \"Cells\" of BIO?"; }
    std::string TestPath() const { return fx.Path(QStringLiteral("BIO.idx")).toStdString(); }

    bool Open()
    {
        fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{0, 0, "Cells", ".001"}});
        fx.WriteFile(QStringLiteral("BIO.001"), "dummy");
        app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
        test = FirstTest(*app);
        // The section windows come later; a plain view stands in for them.
        app->DocManager().GetTemplate(1)->SetViewFactory([](CQdDocument& doc) { return new CView(doc); });
        if (!test) return false;
        section = CSectionListCommands(*test).OpenSection(0, *app).pDoc;
        if (!section) return false;
        section->InsertQuestionAfter(CQuestionPos());
        return section->IsModified();
    }
};

QStringList Texts(const RecordingPrompter& prompter)
{
    QStringList texts;
    for (const auto& m : prompter.messages) texts << QString::fromStdString(m.text);
    return texts;
}
} // namespace

class TestClosing : public QObject {
    Q_OBJECT
private slots:
    void closingSectionAsksOnce_data();
    void closingSectionAsksOnce();
    void exitAsksAboutEveryDocument_data();
    void exitAsksAboutEveryDocument();
    void failedSaveKeepsTheTest_data();
    void failedSaveKeepsTheTest();
    void helpWindowEndsWithTheProgram();
};

void TestClosing::closingSectionAsksOnce_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closeBox");
    for (bool closeBox : {false, true}) {
        const char* how = closeBox ? "close box: " : "File Close: ";
        QTest::newRow(QByteArray(how) + "yes saves through the section") << int(MsgAnswer::Yes) << true << true << closeBox;
        QTest::newRow(QByteArray(how) + "no discards") << int(MsgAnswer::No) << true << false << closeBox;
        QTest::newRow(QByteArray(how) + "cancel keeps it open") << int(MsgAnswer::Cancel) << false << false << closeBox;
    }
}

void TestClosing::closingSectionAsksOnce()
{
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, saved);
    QFETCH(bool, closeBox);
    RecordingPrompter prompter;
    OpenSection s;
    QVERIFY(s.Open());
    prompter.script = {MsgAnswer(answer), MsgAnswer(answer)};

    if (closeBox)
        s.app->MainFrame()->ActiveChild()->close();
    else
        QVERIFY(s.app->MainFrame()->RouteCommand(Cmd::FileClose));
    // The section's own question, with its file's path, asked once.
    QCOMPARE(Texts(prompter), QStringList{QString::fromStdString(s.SectionQuestion())});
    QCOMPARE(prompter.messages[0].buttons, MsgButtons::YesNoCancel);
    QCOMPARE(DocCount(*s.app), closes ? 1 : 2);
    QCOMPARE(s.test->GetSection(0)->IsOpen(), !closes);
    QCOMPARE(s.fx.ReadFile(QStringLiteral("BIO.001")) != QByteArray("dummy"), saved);
    // A saved section reports its count to the test, which is saved at once.
    QCOMPARE(s.test->GetSection(0)->GetCount(), saved ? 1 : 0);
    QCOMPARE(int(uchar(s.fx.ReadFile(QStringLiteral("BIO.idx")).at(54))), saved ? 1 : 0);
}

void TestClosing::exitAsksAboutEveryDocument_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<bool>("sectionSaved");
    QTest::addColumn<bool>("testSaved");
    const QString sec = QStringLiteral("%SEC%");
    const QString idx = QStringLiteral("Save Changes to %IDX%?");
    // Saving the section saves its test too, so the test is not asked.
    QTest::newRow("yes to the section") << Answers{int(MsgAnswer::Yes)} << QStringList{sec} << true << true << true;
    QTest::newRow("no, then yes to the test")
        << Answers{int(MsgAnswer::No), int(MsgAnswer::Yes)} << QStringList{sec, idx} << true << false << true;
    QTest::newRow("no to both") << Answers{int(MsgAnswer::No), int(MsgAnswer::No)} << QStringList{sec, idx} << true
                                << false << false;
    QTest::newRow("cancel stops the exit") << Answers{int(MsgAnswer::Cancel)} << QStringList{sec} << false << false
                                           << false;
    QTest::newRow("cancel at the test") << Answers{int(MsgAnswer::No), int(MsgAnswer::Cancel)}
                                        << QStringList{sec, idx} << false << false << false;
}

void TestClosing::exitAsksAboutEveryDocument()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, asked);
    QFETCH(bool, ends);
    QFETCH(bool, sectionSaved);
    QFETCH(bool, testSaved);
    RecordingPrompter prompter;
    OpenSection s;
    QVERIFY(s.Open());
    Retitle(*s.test, "Biology, revised");
    QVERIFY(s.test->IsModified());
    for (int a : answers) prompter.script.push_back(MsgAnswer(a));

    QVERIFY(s.app->MainFrame()->RouteCommand(Cmd::AppExit));
    QStringList expected;
    for (QString text : asked)
        expected << text.replace(QStringLiteral("%SEC%"), QString::fromStdString(s.SectionQuestion()))
                        .replace(QStringLiteral("%IDX%"), QString::fromStdString(s.TestPath()));
    // No refusal: at the end everything closes together.
    QCOMPARE(Texts(prompter), expected);
    QCOMPARE(s.app->MainFrame()->isVisible(), !ends);
    QCOMPARE(DocCount(*s.app), ends ? 0 : 2);
    QCOMPARE(s.fx.ReadFile(QStringLiteral("BIO.001")) != QByteArray("dummy"), sectionSaved);
    QCOMPARE(s.fx.ReadFile(QStringLiteral("BIO.idx")).startsWith("Biology, revised"), testSaved);
}

void TestClosing::failedSaveKeepsTheTest_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<QString>("saveAsName");
    QTest::newRow("save as into a missing directory") << int(Cmd::FileSaveAs) << QStringLiteral("nodir/COPY.idx");
    QTest::newRow("save over a directory") << int(Cmd::FileSave) << QString();
}

void TestClosing::failedSaveKeepsTheTest()
{
    QFETCH(int, command);
    QFETCH(QString, saveAsName);
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteIndex(QStringLiteral("BIO.idx"), "Biology", {{0, 2, "Cells", ".001"}});
    fx.WriteFile(QStringLiteral("BIO.001"), "q1\r\na1\r\nq2\r\na2\r\n");
    auto app = fx.Start({fx.Path(QStringLiteral("BIO.idx"))});
    CQdIdxDoc* doc = FirstTest(*app);
    const std::string path = doc->GetPathName();
    Retitle(*doc, "Biology, revised");
    if (saveAsName.isEmpty()) {
        // The index file's place is taken by a directory: nothing can be written there.
        QVERIFY(QFile::remove(fx.Path(QStringLiteral("BIO.idx"))));
        QVERIFY(QDir(fx.dir.path()).mkdir(QStringLiteral("BIO.idx")));
    } else {
        fx.chooser.answers.push_back(fx.Path(saveAsName));
    }

    QVERIFY(app->MainFrame()->RouteCommand(command));
    QVERIFY(!prompter.messages.empty());
    QVERIFY(prompter.messages.back().icon != MsgIcon::Information);
    // The test stays open under its old name, with its changes pending.
    QCOMPARE(DocCount(*app), 1);
    QVERIFY(doc->IsModified());
    QCOMPARE(doc->GetPathName(), path);
    QCOMPARE(doc->GetBasePath(), fx.Path(QStringLiteral("BIO")).toStdString());
    QCOMPARE(app->MainFrame()->windowTitle(), QStringLiteral("Quindale for Windows - BIO.idx"));
    QCOMPARE(app->RecentFiles().Items().front(), path);

    // ... and is still usable: it saves under another name.
    prompter.Clear();
    fx.chooser.answers.push_back(fx.Path(QStringLiteral("GOOD.idx")));
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::FileSaveAs));
    QVERIFY(prompter.messages.empty());
    QVERIFY(!doc->IsModified());
    QCOMPARE(fx.ReadFile(QStringLiteral("GOOD.001")), QByteArray("q1\r\na1\r\nq2\r\na2\r\n"));
    QVERIFY(fx.ReadFile(QStringLiteral("GOOD.idx")).startsWith("Biology, revised"));
}

void TestClosing::helpWindowEndsWithTheProgram()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    auto app = fx.Start();
    fx.WriteFile(QStringLiteral("help.html"), "<html><body><h1 id='contents'>Contents</h1></body></html>");
    app->SetHelpFilePath(fx.Path(QStringLiteral("help.html")));
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::HelpIndex));
    QVERIFY(app->HelpWindow()->isVisible());
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::AppExit));
    QVERIFY(!app->MainFrame()->isVisible());
    // A help window still showing would keep the program from ending.
    QVERIFY(!app->HelpWindow()->isVisible());
}

QTEST_MAIN(TestClosing)
#include "tst_closing.moc"
