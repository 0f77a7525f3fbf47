// Move, Scramble and Get Questions through the real section windows and
// their dialogs, offscreen: the dialogs are driven while the command that
// opened them waits, as a teacher would click them.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"

#include "core/common/IClock.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CMoveDialog.h"
#include "ui/sections/CQuestionsDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionListDialog.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>

namespace {

struct RearrangeFixture : SectionWindowFixture {
    // Opens the test and its first section in their windows (the program
    // is started first if it is not running).
    CSectionView* OpenFirstSection(const QString& idxPath, bool noSplash = false)
    {
        if (!app && !StartApp(noSplash)) return nullptr;
        return OpenInApp(idxPath) ? OpenSection(0) : nullptr;
    }
};

// Every file under `path` with its bytes.
std::map<QString, QByteArray> FilesIn(const QString& path)
{
    std::map<QString, QByteArray> files;
    for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden)) {
        QFile f(path + QLatin1Char('/') + name);
        f.open(QIODevice::ReadOnly);
        files[name] = f.readAll();
    }
    return files;
}

QStringList Lines(const QListWidget* list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    return lines;
}

QList<int> SelectedRows(const QListWidget* list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) rows << i;
    return rows;
}

void ClickItem(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = {})
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// A double click as the window system delivers it to a widget: press,
// release, then a second press followed by the double-click event.
void DoubleClick(QWidget* widget, QPoint pos = QPoint())
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

void ClickButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Runs `body` on the modal dialog of class D as soon as it is up, while
// the command that opened it waits in exec(). A dialog the body leaves
// open is cancelled, so a failed check cannot hang the test.
template <class D>
void WhenModal(std::function<void(D*)> body, bool* ran = nullptr)
{
    auto* timer = new QTimer;
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    QObject::connect(timer, &QTimer::timeout, [timer, body, ran, started] {
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) {
            if (started->elapsed() > 10000) timer->deleteLater();
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (ran) *ran = true;
        body(dialog);
        if (dialog->isVisible()) dialog->reject();
    });
    timer->start(10);
}

} // namespace

class TestRearrange : public QObject {
    Q_OBJECT
private slots:
    void moveCancelChangesNothing();
    void moveThroughTheButtons();
    void moveListsGroupHeaders();
    void scramble();
    void getQuestionsFromAnotherTest();
    void getQuestionsMessages();
    void getQuestionsTakesTwoHundredAtMost();
    void screenshots();
};

void TestRearrange::moveCancelChangesNothing()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    CSectionView* view = fx.OpenFirstSection(fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{0, 5, EssayFile(5)}}));
    QVERIFY(view);
    bool ran = false;
    WhenModal<CMoveDialog>(
        [&](CMoveDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Move"));
            QCOMPARE(Lines(dlg->List()), (QStringList{"  1. Q1", "  2. Q2", "  3. Q3", "  4. Q4", "  5. Q5"}));
            // Nothing selected: the message, and the list stays.
            QTest::mouseClick(dlg->Button(137), Qt::LeftButton);
            QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must select at least one question"});
            QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
            ClickItem(dlg->List(), 4);
            QTest::mouseClick(dlg->Button(138), Qt::LeftButton);
            ClickItem(dlg->List(), 1);
            QTest::mouseClick(dlg->Button(139), Qt::LeftButton);
            QCOMPARE(Lines(dlg->List()), (QStringList{"  2. Q2", "  3. Q3", "  4. Q4", "  5. Q5", "  1. Q1"}));
            ClickButton(dlg, QStringLiteral("Cancel"));
        },
        &ran);
    QVERIFY(fx.Route(Cmd::Move));
    QVERIFY(ran);
    QCOMPARE(Questions(view->GetDocument()), (QStringList{"Q1", "Q2", "Q3", "Q4", "Q5"}));
    QVERIFY(!view->GetDocument()->IsModified());
    QCOMPARE(Rows(view), (QStringList{"Q1", "Q2", "Q3"}));
}

void TestRearrange::moveThroughTheButtons()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    CSectionView* view = fx.OpenFirstSection(fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{0, 6, EssayFile(6)}}));
    QVERIFY(view);
    // Page to 2 and type into question 3 (row 1) without committing.
    view->OnVScroll(ScrollCode::kLineDown);
    QCOMPARE(view->Page().First(), 2);
    view->QuestionField(1)->setFocus();
    QTest::keyClick(view->QuestionField(1), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view->QuestionField(1), QStringLiteral("!"));
    bool ran = false;
    WhenModal<CMoveDialog>(
        [&](CMoveDialog* dlg) {
            QListWidget* list = dlg->List();
            // The edit is in the list: the window committed before.
            QCOMPARE(list->item(2)->text(), QStringLiteral("  3. Q3!"));
            // Entries 3 and 4 up: they become 2 and 3 and stay selected.
            ClickItem(list, 2);
            ClickItem(list, 3);
            QTest::mouseClick(dlg->Button(137), Qt::LeftButton);
            QCOMPARE(Lines(list), (QStringList{"  1. Q1", "  3. Q3!", "  4. Q4", "  2. Q2", "  5. Q5", "  6. Q6"}));
            QCOMPARE(SelectedRows(list), (QList<int>{1, 2}));
            // A double click on up is two presses: the block reaches the top,
            // then its second entry swaps with the first.
            DoubleClick(dlg->Button(137));
            QCOMPARE(Lines(list), (QStringList{"  4. Q4", "  3. Q3!", "  1. Q1", "  2. Q2", "  5. Q5", "  6. Q6"}));
            QCOMPARE(SelectedRows(list), (QList<int>{0, 1}));
            QTest::mouseClick(dlg->Button(136), Qt::LeftButton);
            QCOMPARE(Lines(list), (QStringList{"  1. Q1", "  4. Q4", "  3. Q3!", "  2. Q2", "  5. Q5", "  6. Q6"}));
            // Deselect 4, select 6; bottom gathers 3 and 6 at the end.
            ClickItem(list, 1);
            ClickItem(list, 5);
            QTest::mouseClick(dlg->Button(139), Qt::LeftButton);
            QCOMPARE(Lines(list), (QStringList{"  1. Q1", "  4. Q4", "  2. Q2", "  5. Q5", "  3. Q3!", "  6. Q6"}));
            QCOMPARE(SelectedRows(list), (QList<int>{4, 5}));
            QCOMPARE(dlg->m_order, (std::vector<int>{0, 3, 1, 4, 2, 5}));
            ClickButton(dlg, QStringLiteral("OK"));
        },
        &ran);
    QVERIFY(fx.Route(Cmd::Move));
    QVERIFY(ran);
    CQdSectionDoc* doc = view->GetDocument();
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q4", "Q2", "Q5", "Q3!", "Q6"}));
    // Whole records moved: each answer is still with its question.
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetAnswerText(), std::string("A4"));
    QVERIFY(doc->IsModified());
    // The page stays at 2 and shows the questions now there.
    QCOMPARE(view->Page().First(), 2);
    QCOMPARE(Rows(view), (QStringList{"Q4", "Q2", "Q5"}));
    QCOMPARE(prompter.messages.size(), size_t(0));
}

void TestRearrange::moveListsGroupHeaders()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    CSectionView* view = fx.OpenFirstSection(fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{5, 5, kGroupFile}}));
    QVERIFY(view);
    // Scramble would part members from their header.
    QVERIFY(!fx.Enabled(Cmd::Scramble));
    QVERIFY(fx.Enabled(Cmd::Move));
    QVERIFY(fx.Enabled(Cmd::GetQuestions));
    bool ran = false;
    WhenModal<CMoveDialog>(
        [&](CMoveDialog* dlg) {
            QCOMPARE(Lines(dlg->List()), (QStringList{"ANSWERS:    A) Producer    B) Consumer", "  1. Grass", "  2. Rabbit",
                                                      "ANSWERS:    A) Solid    B) Liquid", "  3. Ice"}));
            // A header moves like any other entry.
            ClickItem(dlg->List(), 3);
            QTest::mouseClick(dlg->Button(138), Qt::LeftButton);
            ClickButton(dlg, QStringLiteral("OK"));
        },
        &ran);
    QVERIFY(fx.Route(Cmd::Move));
    QVERIFY(ran);
    QCOMPARE(Questions(view->GetDocument()), (QStringList{"[~ANSWER~]", "[~ANSWER~]", "Grass", "Rabbit", "Ice"}));
    QCOMPARE(view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(0))->GetChoice(0), std::string("Solid"));
    // The rows show the headers as their choices, numbering only questions.
    QCOMPARE(Rows(view), (QStringList{"    A) Solid    B) Liquid", "    A) Producer    B) Consumer", "Grass"}));
    QCOMPARE(view->NumberField(2)->text(), QStringLiteral("1."));
}

void TestRearrange::scramble()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    // The program's clock says 0, and so does each section it opens: the
    // seed is 0.
    CSectionView* view = fx.OpenFirstSection(fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{0, 5, EssayFile(5)}}));
    QVERIFY(view);
    QVERIFY(fx.Enabled(Cmd::Scramble));
    CQdSectionDoc* doc = view->GetDocument();
    // Typed into question 2 and not yet committed.
    view->QuestionField(1)->setFocus();
    QTest::keyClick(view->QuestionField(1), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view->QuestionField(1), QStringLiteral("x"));
    QVERIFY(doc->IsModified());
    // No: nothing happens.
    prompter.script = {MsgAnswer::No};
    QVERIFY(fx.Route(Cmd::Scramble));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Scramble the questions?"});
    QCOMPARE(prompter.messages[0].buttons, MsgButtons::YesNo);
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q2", "Q3", "Q4", "Q5"}));
    // Yes: the order drawn from seed 0 for five questions is 4, 5, 3, 1, 2;
    // the typed text went with its question.
    QVERIFY(fx.Route(Cmd::Scramble));
    QCOMPARE(Questions(doc), (QStringList{"Q4", "Q5", "Q3", "Q1", "Q2x"}));
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(4))->GetAnswerText(), std::string("A2"));
    QCOMPARE(Rows(view), (QStringList{"Q4", "Q5", "Q3"}));
    QVERIFY(doc->IsModified());
    QCOMPARE(view->Page().First(), 1);

    // One question: no question asked, nothing changes.
    prompter.Clear();
    CSectionView* single = fx.OpenFirstSection(fx.WriteTest(QStringLiteral("one"), QStringLiteral("ONE"), {{3, 1, "Sun\r\n1\r\n"}}));
    QVERIFY(single);
    QVERIFY(fx.Route(Cmd::Scramble));
    QVERIFY(prompter.messages.empty());
    QVERIFY(!single->GetDocument()->IsModified());
}

void TestRearrange::getQuestionsFromAnotherTest()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    // This test: three True/False statements, the first true.
    const QString bio =
        fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"),
                     {{3, 3, "The sun is a star\r\n1\r\nFish swim\r\n1\r\nRocks float\r\n0\r\n"}});
    // The other test: an Essay section, then two True/False sections.
    const QString other = fx.WriteTest(
        QStringLiteral("other"), QStringLiteral("OTHER"),
        {{0, 1, "Explain\r\n\r\n"},
         {3, 4, "the SUN is a star\r\n1\r\nIce is hot\r\n0\r\nBats fly\r\n1\r\nWhales are fish\r\n0\r\n"},
         {3, 1, "Unused\r\n1\r\n"}},
        {"Essays", "Facts", "More facts"});
    const auto before = FilesIn(fx.Path(QStringLiteral("other")));
    CSectionView* view = fx.OpenFirstSection(bio);
    QVERIFY(view);
    fx.chooser.answers = {other};
    bool listed = false, chosen = false;
    WhenModal<CSectionListDialog>(
        [&](CSectionListDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Section List"));
            QCOMPARE(Lines(dlg->List()), (QStringList{"True/False - Facts(4)", "True/False - More facts(1)"}));
            ClickItem(dlg->List(), 0);
            ClickButton(dlg, QStringLiteral("OK"));
        },
        &listed);
    WhenModal<CQuestionsDialog>(
        [&](CQuestionsDialog* dlg) {
            QCOMPARE(dlg->windowTitle(), QStringLiteral("Tf Questions"));
            QCOMPARE(Lines(dlg->List()),
                     (QStringList{"  1. the SUN is a star", "  2. Ice is hot", "  3. Bats fly", "  4. Whales are fish"}));
            QVERIFY(dlg->CheckDuplicates()->isChecked());
            QCOMPARE(dlg->Total()->text(), QStringLiteral("0"));
            ClickItem(dlg->List(), 0);
            ClickItem(dlg->List(), 2, Qt::ShiftModifier);
            QCOMPARE(dlg->Total()->text(), QStringLiteral("3"));
            ClickButton(dlg, QStringLiteral("OK"));
        },
        &chosen);
    QVERIFY(fx.Route(Cmd::GetQuestions));
    QVERIFY(listed && chosen);
    QCOMPARE(fx.app->MainFrame()->ActiveView(), static_cast<CView*>(view));
    QCOMPARE(fx.chooser.lastFilter, QStringLiteral("Index (*.idx)"));
    CQdSectionDoc* doc = view->GetDocument();
    // The sun differs only in letter case: skipped, and said so last.
    QCOMPARE(Questions(doc), (QStringList{"The sun is a star", "Fish swim", "Rocks float", "Ice is hot", "Bats fly"}));
    QCOMPARE(prompter.Texts(),
             std::vector<std::string>{"One or more duplicate questions were selected. The duplicates were not added."});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Information);
    QVERIFY(!doc->GetQuestionAt(doc->FindIndex(3))->IsTrue());
    QVERIFY(doc->GetQuestionAt(doc->FindIndex(4))->IsTrue());
    QVERIFY(doc->IsModified());
    // The page stays; the bar now reaches the new questions.
    QCOMPARE(view->Page().First(), 1);
    QCOMPARE(view->PageBar()->maximum(), 3);
    view->OnVScroll(ScrollCode::kBottom);
    QCOMPARE(Rows(view), (QStringList{"Rocks float", "Ice is hot", "Bats fly"}));
    // Saved, a true statement is written true.
    QVERIFY(fx.Route(Cmd::FileSave));
    QVERIFY(fx.ReadFile(QStringLiteral("bio/BIO.001")).endsWith("Ice is hot\r\n0\r\nBats fly\r\n1\r\n"));
    QCOMPARE(fx.index->GetDocument()->GetSection(0)->GetCount(), 5);
    // The other test was only read.
    QVERIFY(FilesIn(fx.Path(QStringLiteral("other"))) == before);
}

void TestRearrange::getQuestionsMessages()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    const QString bio = fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{4, 1, "Name it\r\nIt\r\n"}});
    const QString essays = fx.WriteTest(QStringLiteral("essays"), QStringLiteral("ESSAYS"), {{0, 1, "Explain\r\n\r\n"}});
    const QString idents = fx.WriteTest(QStringLiteral("idents"), QStringLiteral("IDENTS"),
                                        {{4, 0, ""}, {4, 2, "Name it\r\nIt\r\nname IT\r\nIt\r\n"}});
    CSectionView* view = fx.OpenFirstSection(bio);
    QVERIFY(view);
    CQdSectionDoc* doc = view->GetDocument();

    // Chooser cancelled: nothing at all.
    QVERIFY(fx.Route(Cmd::GetQuestions));
    QVERIFY(prompter.messages.empty());
    // No section of the window's type: the message, and no list.
    fx.chooser.answers = {essays};
    QVERIFY(fx.Route(Cmd::GetQuestions));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Test does not contain any sections of this type"});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    // OK with no line: the message, the list stays; then the empty section.
    prompter.Clear();
    fx.chooser.answers = {idents};
    WhenModal<CSectionListDialog>([&](CSectionListDialog* dlg) {
        ClickButton(dlg, QStringLiteral("OK"));
        QVERIFY(dlg->isVisible());
        ClickItem(dlg->List(), 0);
        ClickButton(dlg, QStringLiteral("OK"));
    });
    QVERIFY(fx.Route(Cmd::GetQuestions));
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{"You must select a section", "Empty section"}));
    QCOMPARE(prompter.messages[1].icon, MsgIcon::Information);
    // Questions: OK with none selected, then both with the check off; a
    // double click on the section line chooses it.
    prompter.Clear();
    fx.chooser.answers = {idents};
    WhenModal<CSectionListDialog>([&](CSectionListDialog* dlg) {
        QListWidget* list = dlg->List();
        DoubleClick(list->viewport(), list->visualItemRect(list->item(1)).center());
        QTRY_VERIFY(!dlg->isVisible());
    });
    WhenModal<CQuestionsDialog>([&](CQuestionsDialog* dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Ident Questions"));
        ClickButton(dlg, QStringLiteral("OK"));
        QVERIFY(dlg->isVisible());
        QTest::mouseClick(dlg->CheckDuplicates(), Qt::LeftButton);
        dlg->List()->selectAll();
        ClickButton(dlg, QStringLiteral("OK"));
    });
    QVERIFY(fx.Route(Cmd::GetQuestions));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must select at least one question"});
    QCOMPARE(Questions(doc), (QStringList{"Name it", "Name it", "name IT"}));
    QCOMPARE(Rows(view), (QStringList{"Name it", "Name it", "name IT"}));
    QVERIFY(doc->IsModified());
}

void TestRearrange::getQuestionsTakesTwoHundredAtMost()
{
    RecordingPrompter prompter;
    RearrangeFixture fx;
    QByteArray many;
    for (int i = 1; i <= 250; ++i) many += "Fact " + QByteArray::number(i) + "\r\n" + (i % 2 ? "1" : "0") + "\r\n";
    const QString bio = fx.WriteTest(QStringLiteral("bio"), QStringLiteral("BIO"), {{3, 0, ""}});
    const QString other = fx.WriteTest(QStringLiteral("other"), QStringLiteral("OTHER"), {{3, 250, many}});
    CSectionView* view = fx.OpenFirstSection(bio);
    QVERIFY(view);
    fx.chooser.answers = {other};
    WhenModal<CSectionListDialog>([&](CSectionListDialog* dlg) {
        ClickItem(dlg->List(), 0);
        ClickButton(dlg, QStringLiteral("OK"));
    });
    WhenModal<CQuestionsDialog>([&](CQuestionsDialog* dlg) {
        dlg->List()->selectAll();
        QCOMPARE(dlg->Total()->text(), QStringLiteral("250"));
        ClickButton(dlg, QStringLiteral("OK"));
    });
    QVERIFY(fx.Route(Cmd::GetQuestions));
    CQdSectionDoc* doc = view->GetDocument();
    QCOMPARE(doc->GetQuestionCount(), 200);
    QCOMPARE(Questions(doc).last(), QStringLiteral("Fact 200"));
    QVERIFY(!doc->GetQuestionAt(doc->FindIndex(199))->IsTrue());
    // The empty section now fills its rows.
    QCOMPARE(Rows(view), (QStringList{"Fact 1", "Fact 2", "Fact 3"}));
    QCOMPARE(view->PageBar()->maximum(), 198);
    QVERIFY(prompter.messages.empty());
}

// With QUINDALE_SHOTS_DIR set (scripts/rearrange-screenshots.sh
// runs it under Xvfb) it saves the screen with the Move dialog over a Group
// Answer window of the sample test, and with the Section List and Questions
// dialogs of Get Questions, for a person to look at;
// each picture is checked first (ScreenShot.h).
void TestRearrange::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    RearrangeFixture fx;
    QDir(fx.dir.path()).mkpath(QStringLiteral("sample"));
    for (const QString& name : QDir(QStringLiteral(QUINDALE_EXAMPLES_DIR)).entryList({QStringLiteral("BIOLOGY.*")}))
        QVERIFY(QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/") + name, fx.Path(QStringLiteral("sample/") + name)));
    const QString sample = fx.Path(QStringLiteral("sample/BIOLOGY.idx"));
    QVERIFY(fx.OpenFirstSection(sample, true));
    fx.app->MainFrame()->resize(1000, 720);
    fx.app->DocManager().ActivateDocument(*fx.index->GetDocument());
    fx.index->ListBox()->setCurrentRow(5);
    fx.Route(Cmd::ViewSection);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
    const auto shoot = [&](const QString& name) {
        QTest::qWait(300);
        ShootScreen(fx.app->MainFrame(), QSize(1000, 720), out + QLatin1Char('/') + name);
    };
    WhenModal<CMoveDialog>([&](CMoveDialog* dlg) {
        ClickItem(dlg->List(), 2);
        ClickItem(dlg->List(), 4);
        shoot(QStringLiteral("move.png"));
    });
    fx.Route(Cmd::Move);
    fx.app->DocManager().ActivateDocument(*fx.index->GetDocument());
    fx.index->ListBox()->setCurrentRow(1);
    fx.Route(Cmd::ViewSection);
    fx.chooser.answers = {sample};
    WhenModal<CSectionListDialog>([&](CSectionListDialog* dlg) {
        ClickItem(dlg->List(), 0);
        shoot(QStringLiteral("section-list.png"));
        ClickButton(dlg, QStringLiteral("OK"));
    });
    WhenModal<CQuestionsDialog>([&](CQuestionsDialog* dlg) {
        ClickItem(dlg->List(), 1);
        ClickItem(dlg->List(), 3, Qt::ControlModifier);
        shoot(QStringLiteral("questions.png"));
    });
    fx.Route(Cmd::GetQuestions);
}

QTEST_MAIN(TestRearrange)
#include "tst_rearrange.moc"
