// The question editing commands of the section windows driven through the
// real widgets, offscreen: Insert and Delete Question, Insert Group Answer
// and Group Choices, the Character commands, New Line and Find.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"
#include "WhenModalShows.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CFindDialog.h"
#include "ui/sections/CGroupChoicesDlg.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>


namespace {

// Its tests are opened with no splash over the window.
struct CommandFixture : SectionWindowFixture {
    // Hides the base class function of the same name, so a call through this fixture passes just
    // the sections and cannot forget the second argument.
    bool OpenTest(const std::vector<Section>& sections) { return SectionWindowFixture::OpenTest(sections, true); }
};

// Positions count characters from 0. `start` becomes the anchor and `end` the cursor, so equal
// values give a bare caret with nothing selected, which is how the tests reach the commands'
// "nothing selected" branches.
void Select(QPlainTextEdit* field, int start, int end)
{
    QTextCursor cursor = field->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection takes effect only once the cursor is handed
    // back.
    field->setTextCursor(cursor);
}

// Null when the view has no find dialog and also when it has a hidden one. Tests that wait for the
// dialog to be gone call findChild() themselves, since a hidden dialog would pass here as a
// missing one.
CFindDialog* FindDialog(CSectionView* view)
{
    auto* dlg = view->findChild<CFindDialog*>();
    return dlg && dlg->isVisible() ? dlg : nullptr;
}

// Types `text` into the find dialog, picks the direction and clicks Find Next.
void FindNext(CFindDialog* dlg, const QString& text, bool up)
{
    // keyClicks() adds to what the field already holds, so a second search through the same dialog
    // needs it emptied first. Real key presses matter too: Find Next is disabled while there is
    // nothing to find, and a click on a disabled button does nothing.
    dlg->FindWhat()->clear();
    QTest::keyClicks(dlg->FindWhat(), text);
    QTest::mouseClick(up ? dlg->UpButton() : dlg->DownButton(), Qt::LeftButton);
    QTest::mouseClick(dlg->FindNextButton(), Qt::LeftButton);
}

} // namespace

// The slots share no state. Each test builds its own prompter and fixture, so the order in which
// they run does not matter.
class TestQuestionCommands : public QObject {
    Q_OBJECT
private slots:
    void insertAtTheLastRow();
    void insertIntoAnEmptySection();
    void deleteLeavesEmptyRows();
    void deleteKeepsTypedTextWithItsQuestion();
    void matchingDeletesFromTheAnswerField();
    void groupAnswerInsertAndDelete();
    void groupChoicesOnAHeader();
    void characterCommands_data();
    void characterCommands();
    void newLine();
    void findDownAndUp();
    void findRules();
    void screenshots();
};

// Walks one section through three inserts: two from the last row, which scroll the page, and one
// from the first row, which does not. A new question goes directly after the focused one.
void TestQuestionCommands::insertAtTheLastRow()
{
    // Declared before the fixture so that it is destroyed after it and is still there while the
    // windows are torn down.
    RecordingPrompter prompter;
    CommandFixture fx;
    // A section is given as type, question count and file text. The types used in these tests are
    // 0 Essay, 1 Multiple Choice, 2 Matching, 3 True/False, 4 Identification and 5 Group Answer.
    QVERIFY(fx.OpenTest({{0, 5, EssayFile(5)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    // An edit not yet committed stays with its own question.
    QVERIFY(Focus(view->QuestionField(0)));
    // The caret is at the start of the field, so the text becomes "xQ1". Moving the focus and then
    // inserting must not lose it or give it to another question.
    QTest::keyClicks(view->QuestionField(0), QStringLiteral("x"));
    QVERIFY(Focus(view->QuestionField(2)));
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    // The page moves down one; the new question is in the last row, with the focus.
    QCOMPARE(Questions(doc), (QStringList{"xQ1", "Q2", "Q3", "", "Q4", "Q5"}));
    // First() is the one-based position of the question in the top row. Row 2 showed Q3 and has no
    // row below it, so the page goes from 1 to 2 to make room for the new fourth question.
    QCOMPARE(view->Page().First(), 2);
    QCOMPARE(Numbers(view), (QStringList{"2.", "3.", "4."}));
    QCOMPARE(Rows(view), (QStringList{"Q2", "Q3", ""}));
    QVERIFY(view->QuestionField(2)->hasFocus());
    // Focus() is a zero-based field index, unlike First(); 2 is the question field of the last of
    // the three rows.
    QCOMPARE(view->Page().Focus(), 2);
    // The bar ends at the last page that fills three rows: 6 questions - 3 + 1 = 4. Its value
    // follows First().
    QCOMPARE(view->PageBar()->maximum(), 4);
    QCOMPARE(view->PageBar()->value(), 2);
    QVERIFY(doc->IsModified());
    // Typed into, the new question keeps its text; Ctrl+I again moves on.
    QTest::keyClicks(view->QuestionField(2), QStringLiteral("New"));
    QTest::keyClick(view->QuestionField(2), Qt::Key_I, Qt::ControlModifier);
    QCOMPARE(Questions(doc), (QStringList{"xQ1", "Q2", "Q3", "New", "", "Q4", "Q5"}));
    // Seven questions now. The page went from 2 to 3, so "New" moved up from row 2 to row 1 and
    // the fresh question took the last row again.
    QCOMPARE(Rows(view), (QStringList{"Q3", "New", ""}));
    QCOMPARE(view->PageBar()->value(), 3);
    // An edit below the insertion point moves down with its question.
    QVERIFY(Focus(view->QuestionField(1)));
    QTest::keyClicks(view->QuestionField(1), QStringLiteral("y"));
    QVERIFY(Focus(view->QuestionField(0)));
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    QCOMPARE(Questions(doc), (QStringList{"xQ1", "Q2", "Q3", "", "yNew", "", "Q4", "Q5"}));
    // The insert came from row 0, so the new question fits in row 1 and the page stays at 3.
    // "yNew" slides to row 2, and the blank question inserted before it is now off the page.
    QCOMPARE(Rows(view), (QStringList{"Q3", "", "yNew"}));
    QVERIFY(view->QuestionField(1)->hasFocus());
    QVERIFY(prompter.messages.empty());
}

void TestQuestionCommands::insertIntoAnEmptySection()
{
    // `type` is the section type; `marker` is read only for type 3.
    struct Case {
        int type;
        QByteArray marker; // True/False: the marker line written
    } const cases[] = {{0, ""}, {3, "1"}, {2, ""}};
    for (const Case& c : cases) {
        RecordingPrompter prompter;
        CommandFixture fx;
        // The count of 0 decides, not the file text: "dummy" must not show up as a question, and
        // row 0 starts disabled.
        QVERIFY(fx.OpenTest({{c.type, 0, "dummy"}}));
        CSectionView* view = fx.OpenSection(0);
        QVERIFY(!view->QuestionField(0)->isEnabled());
        QVERIFY(fx.Route(Cmd::InsertQuestion));
        QCOMPARE(view->GetDocument()->GetQuestionCount(), 1);
        QCOMPARE(Numbers(view), (QStringList{"1.", "", ""}));
        QVERIFY(view->QuestionField(0)->isEnabled());
        QVERIFY(view->QuestionField(0)->hasFocus());
        QVERIFY(view->GetDocument()->IsModified());
        // A new True/False statement is true, as an inserted one is.
        if (c.type == 3) {
            QVERIFY(fx.Route(Cmd::FileSave));
            // The file holds an empty statement line and then the marker line, so the bytes are CR
            // LF, "1", CR LF.
            QCOMPARE(fx.ReadFile(QStringLiteral("BIO.001")), QByteArray("\r\n") + c.marker + "\r\n");
        }
        QVERIFY(prompter.messages.empty());
    }
}

// Deletes from the last page until no row is filled, to show that the page does not scroll back to
// fill the gap even when First() lies past the end of the section.
void TestQuestionCommands::deleteLeavesEmptyRows()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{0, 5, EssayFile(5)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    fx.Route(Cmd::NextQuestion);
    // With five questions, 3 is the last page that fills three rows (5 - 3 + 1), so row 2 holds
    // Q5.
    QCOMPARE(view->Page().First(), 3);
    QVERIFY(Focus(view->QuestionField(2)));
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    // The page stays: the last row is empty now.
    QCOMPARE(view->Page().First(), 3);
    QCOMPARE(Rows(view), (QStringList{"Q3", "Q4", "(empty)"}));
    QCOMPARE(Numbers(view), (QStringList{"3.", "4.", ""}));
    QVERIFY(doc->IsModified());
    QVERIFY(fx.Route(Cmd::DeleteQuestion)); // the refresh put the focus on row 0
    QCOMPARE(Rows(view), (QStringList{"Q4", "(empty)", "(empty)"}));
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QCOMPARE(Rows(view), (QStringList{"(empty)", "(empty)", "(empty)"}));
    // An empty row: nothing more happens.
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q2"}));
    QCOMPARE(view->Page().First(), 3);
    // Saving writes what is left and hands the count to the test.
    QVERIFY(fx.Route(Cmd::FileSave));
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.001")), QByteArray("Q1\r\nA1\r\nQ2\r\nA2\r\n"));
    // The index document keeps its own count for the section. It was opened with 5 and has to
    // follow the save, or it would disagree with the file.
    QCOMPARE(fx.index->GetDocument()->GetSection(0)->GetCount(), 2);
    QVERIFY(prompter.messages.empty());
}

// "typed " sits in row 2 and is not yet stored when Q1 is deleted from row 0. After the delete row
// 2 belongs to Q4, so the text has to reach Q3's record before the questions shift, or it would
// end up on the wrong one.
void TestQuestionCommands::deleteKeepsTypedTextWithItsQuestion()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{4, 5, EssayFile(5)}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(Focus(view->QuestionField(2)));
    QTest::keyClicks(view->QuestionField(2), QStringLiteral("typed "));
    QVERIFY(Focus(view->QuestionField(0)));
    QTest::keyClick(view->QuestionField(0), Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(Questions(view->GetDocument()), (QStringList{"Q2", "typed Q3", "Q4", "Q5"}));
    QCOMPARE(Rows(view), (QStringList{"Q2", "typed Q3", "Q4"}));
    // Four questions left: 4 - 3 + 1 = 2.
    QCOMPARE(view->PageBar()->maximum(), 2);
}

void TestQuestionCommands::matchingDeletesFromTheAnswerField()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    // A Matching record takes three lines: the left text, the answer and a number.
    QVERIFY(fx.OpenTest({{2, 3, "L1\r\nR1\r\n7\r\nL2\r\nR2\r\n8\r\nL3\r\nR3\r\n9\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(Focus(view->ExtraField(0)));
    // Field indexes run through the three question fields first, 0 to 2, and then the answer
    // fields, so the answer of row 0 is 3. Delete has to map 3 back to row 0 and remove L1 with
    // its answer.
    QCOMPARE(view->Page().Focus(), 3);
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QCOMPARE(Questions(view->GetDocument()), (QStringList{"L2", "L3"}));
    QCOMPARE(Rows(view), (QStringList{"L2", "L3", "(empty)"}));
    QCOMPARE(Text(view->ExtraField(0)), QStringLiteral("R2"));
    // The answer field of a row without a question is disabled and emptied, so R3 does not linger
    // there after its question moved up to row 1.
    QVERIFY(!view->ExtraField(2)->isEnabled());
    QVERIFY(Text(view->ExtraField(2)).isEmpty());
}

// Covers two sections: an empty one, where a header has to come first, and one that already has
// two groups, where a header goes between existing items.
void TestQuestionCommands::groupAnswerInsertAndDelete()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{5, 0, "dummy"}, {5, 5, kGroupFile}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    // A question needs a group before it.
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"The first item must be an Answer Group"});
    QCOMPARE(doc->GetQuestionCount(), 0);
    QVERIFY(!doc->IsModified());
    QVERIFY(!fx.Enabled(Cmd::ViewGroupChoices));
    // Insert Group Answer appends a header and asks for its choices.
    bool asked = false;
    // Has to be set up before the command is sent, because Route() does not return until the modal
    // dialog is closed. `asked` stays false if the dialog never came up or came up with text in
    // its first choice.
    WhenModalShows<CGroupChoicesDlg>([&asked](CGroupChoicesDlg* choices) {
        asked = Text(choices->ChoiceEdit(0)).isEmpty();
        choices->ChoiceEdit(0)->setPlainText(QStringLiteral("Solid"));
        choices->ChoiceEdit(1)->setPlainText(QStringLiteral("Liquid"));
        choices->accept();
    });
    QVERIFY(fx.Route(Cmd::InsertGroupAnswer));
    QVERIFY(asked);
    QVERIFY(fx.Reactivate());
    QCOMPARE(Questions(doc), (QStringList{"[~ANSWER~]"}));
    // FindIndex() turns a zero-based position into the index that GetQuestionAt() takes; 0 here is
    // the header just added.
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(0))->GetChoice(1), std::string("Liquid"));
    QCOMPARE(Numbers(view), (QStringList{"", "", ""}));
    // The row shows a line built from the choices, while the record's text stays "[~ANSWER~]". The
    // field is read-only, so typing cannot put that built line or anything else in place of the
    // marker.
    QCOMPARE(Rows(view), (QStringList{"    A) Solid    B) Liquid", "(empty)", "(empty)"}));
    QVERIFY(view->QuestionField(0)->isReadOnly());
    QVERIFY(doc->IsModified());
    QVERIFY(fx.Enabled(Cmd::ViewGroupChoices));
    // A question after the header is numbered 1 and takes the focus.
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    QCOMPARE(Numbers(view), (QStringList{"", "1.", ""}));
    QVERIFY(view->QuestionField(1)->hasFocus());
    QVERIFY(!view->QuestionField(1)->isReadOnly());
    QVERIFY(!fx.Enabled(Cmd::ViewGroupChoices));

    // In a section with groups: a header after Rabbit, its choices cancelled.
    fx.app->MainFrame()->ActiveChild()->close();
    prompter.Clear();
    view = fx.OpenSection(1);
    doc = view->GetDocument();
    // The page shows the first header, Grass and Rabbit, so row 2 is Rabbit.
    QVERIFY(Focus(view->QuestionField(2)));
    WhenModalShows<CGroupChoicesDlg>([](CGroupChoicesDlg* dlg) { dlg->reject(); });
    QVERIFY(fx.Route(Cmd::InsertGroupAnswer));
    // Cancelling the dialog does not undo the insert: the header stays, without choices, and so
    // its row is blank. It went in from the last row, so the page moved from 1 to 2.
    QCOMPARE(Questions(doc), (QStringList{"[~ANSWER~]", "Grass", "Rabbit", "[~ANSWER~]", "[~ANSWER~]", "Ice"}));
    QCOMPARE(view->Page().First(), 2);
    QCOMPARE(Numbers(view), (QStringList{"1.", "2.", ""}));
    QCOMPARE(Rows(view), (QStringList{"Grass", "Rabbit", ""}));
    QCOMPARE(view->Page().Focus(), 2);
    QVERIFY(fx.Enabled(Cmd::ViewGroupChoices));
    // Deleting the new header brings the old one back into the row; a
    // member deleted renumbers the rest.
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QCOMPARE(Rows(view), (QStringList{"Grass", "Rabbit", "    A) Solid    B) Liquid"}));
    QCOMPARE(Numbers(view), (QStringList{"1.", "2.", ""}));
    QVERIFY(fx.Route(Cmd::DeleteQuestion)); // row 0: Grass
    QCOMPARE(Rows(view), (QStringList{"Rabbit", "    A) Solid    B) Liquid", "Ice"}));
    // Headers take no number and the count runs on across groups: with Grass gone, Rabbit is 1,
    // the header is blank and Ice drops from 3 to 2.
    QCOMPARE(Numbers(view), (QStringList{"1.", "", "2."}));
    QVERIFY(doc->IsModified());
    QVERIFY(prompter.messages.empty());
}

void TestQuestionCommands::groupChoicesOnAHeader()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{5, 5, kGroupFile}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    QVERIFY(Focus(view->QuestionField(1)));
    QVERIFY(!fx.Enabled(Cmd::ViewGroupChoices));
    // Route() returns false for a disabled command, unlike a command that runs and then refuses
    // with a message.
    QVERIFY(!fx.Route(Cmd::ViewGroupChoices));
    QVERIFY(Focus(view->QuestionField(0)));
    QVERIFY(fx.Enabled(Cmd::ViewGroupChoices));
    // Cancel changes nothing; OK stores the choices and shows them.
    WhenModalShows<CGroupChoicesDlg>([](CGroupChoicesDlg* dlg) { dlg->reject(); });
    QVERIFY(fx.Route(Cmd::ViewGroupChoices));
    QVERIFY(!doc->IsModified());
    QVERIFY(fx.Reactivate());
    QString shown;
    // Runs inside the key click below, while the dialog is open. `shown` is read before the change
    // to prove that the dialog was filled from the header's stored choices.
    WhenModalShows<CGroupChoicesDlg>([&shown](CGroupChoicesDlg* choices) {
        shown = Text(choices->ChoiceEdit(1));
        choices->ChoiceEdit(2)->setPlainText(QStringLiteral("Decomposer"));
        choices->accept();
    });
    QTest::keyClick(view->QuestionField(0), Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(shown, QStringLiteral("Consumer"));
    const CQdQuestion* header = doc->GetQuestionAt(doc->FindIndex(0));
    QCOMPARE(header->GetChoice(2), std::string("Decomposer"));
    // Only the choices change; the marker text that makes the record a header must survive. The
    // field text is rebuilt from the choices, now with C) added.
    QCOMPARE(header->GetQuestionText(), std::string("[~ANSWER~]"));
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("    A) Producer    B) Consumer    C) Decomposer"));
    QVERIFY(doc->IsModified());
}

// Each row selects `selStart` to `selEnd` in "Nitro gen" or in the answer "R1". An empty `message`
// means the command must succeed; otherwise the text must stay as it was.
void TestQuestionCommands::characterCommands_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("answerField"); // the Matching answer field, else the question field
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selEnd");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("message");
    const QString none;
    const QString select = QStringLiteral("You must select a text area before using this command");
    // Positions 0 to 5 are "Nitro". At the start of the text the start tag goes in alone, with one
    // {!e!} after the selection.
    QTest::newRow("bold, whole text") << 0 << int(Cmd::Bold) << false << 0 << 5 << "{!b!}Nitro{!e!} gen" << none;
    // Positions 1 to 3 are "it", directly after the letter N. In that case an extra {!e!} goes
    // before the start tag; after a blank, as in the next row, it does not.
    QTest::newRow("italic inside a word") << 0 << int(Cmd::Italic) << false << 1 << 3 << "N{!e!}{!i!}it{!e!}ro gen"
                                          << none;
    QTest::newRow("underline after a blank") << 4 << int(Cmd::Underline) << false << 6 << 9
                                             << "Nitro {!u!}gen{!e!}" << none;
    QTest::newRow("subscript, multiple choice") << 1 << int(Cmd::Subscript) << false << 4 << 5
                                                << "Nitr{!e!}{!s!}o{!e!} gen" << none;
    QTest::newRow("superscript, matching answer") << 2 << int(Cmd::Superscript) << true << 0 << 2
                                                  << "{!p!}R1{!e!}" << none;
    QTest::newRow("bold, nothing selected") << 3 << int(Cmd::Bold) << false << 2 << 2 << "Nitro gen" << select;
    QTest::newRow("italic, nothing selected, matching answer")
        << 2 << int(Cmd::Italic) << true << 1 << 1 << "R1" << select;
}

void TestQuestionCommands::characterCommands()
{
    QFETCH(int, type);
    QFETCH(int, command);
    QFETCH(bool, answerField);
    QFETCH(int, selStart);
    QFETCH(int, selEnd);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    CommandFixture fx;
    QByteArray file;
    // The record layout depends on the type: seven lines for the choice types, three for Matching
    // and two for the rest. A wrong number of lines would not load as one question.
    if (type == 1 || type == 5) file = "Nitro gen\r\n\r\n\r\n\r\n\r\n\r\n0\r\n";
    else if (type == 2) file = "Nitro gen\r\nR1\r\n5\r\n";
    else file = "Nitro gen\r\nA1\r\n";
    QVERIFY(fx.OpenTest({{type, 1, file}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    CSectionEdit* field = answerField ? view->ExtraField(0) : view->QuestionField(0);
    QVERIFY(Focus(field));
    Select(field, selStart, selEnd);
    QVERIFY(fx.Route(command));
    QCOMPARE(Text(field), expected);
    // Compares the whole list, so an unexpected message on a successful command fails as well.
    QCOMPARE(prompter.Texts(), message.isEmpty() ? std::vector<std::string>{} : std::vector<std::string>{message.toStdString()});
    if (!message.isEmpty()) QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    // A change marks the section at once and reaches the record at the refresh.
    QCOMPARE(doc->IsModified(), message.isEmpty());
    view->OnUpdate(0);
    const CQdQuestion* record = doc->GetQuestionAt(doc->FindIndex(0));
    QCOMPARE(QString::fromStdString(answerField ? record->GetAnswerText() : record->GetQuestionText()), expected);
}

// New Line is the reverse of the Character commands: it needs a bare caret and refuses a
// selection.
void TestQuestionCommands::newLine()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{0, 2, EssayFile(2)}, {2, 1, "L1\r\nR1\r\n5\r\n"}, {4, 1, "Who\r\nme\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(fx.Enabled(Cmd::NewLine));
    QVERIFY(Focus(view->QuestionField(1)));
    Select(view->QuestionField(1), 1, 1);
    QVERIFY(fx.Route(Cmd::NewLine));
    // The caret stood between "Q" and "2", and both tags go in at that point.
    QCOMPARE(Text(view->QuestionField(1)), QStringLiteral("Q{!e!}{!n!}2"));
    QVERIFY(view->GetDocument()->IsModified());
    Select(view->QuestionField(1), 0, 2);
    QVERIFY(fx.Route(Cmd::NewLine));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must not select a text area."});
    // The refused command leaves the text as the first one made it.
    QCOMPARE(Text(view->QuestionField(1)), QStringLiteral("Q{!e!}{!n!}2"));
    // Only Essay and Identification windows have it.
    QVERIFY(fx.OpenSection(1));
    QVERIFY(!fx.Enabled(Cmd::NewLine));
    QVERIFY(fx.Enabled(Cmd::Bold));
    QVERIFY(fx.OpenSection(2));
    QVERIFY(fx.Enabled(Cmd::NewLine));
}

// The word "mito" only in the answer of question 5; "cell" in questions 2
// and 7 and in that answer.
void TestQuestionCommands::findDownAndUp()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QByteArray file = EssayFile(8);
    // The line ends in the patterns keep each replacement to a whole line, so "Q2" cannot match
    // inside other text.
    file.replace("Q2\r\n", "Q2 cell\r\n").replace("A5\r\n", "mitochondria cell\r\n").replace("Q7\r\n", "cell Q7\r\n");
    QVERIFY(fx.OpenTest({{0, 8, file}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(fx.Enabled(Cmd::EditFind));
    // The find dialog is not modal: Route() returns while it is open, and the test goes on using
    // the view beside it.
    QVERIFY(fx.Route(Cmd::EditFind));
    CFindDialog* dlg = FindDialog(view);
    QVERIFY(dlg);
    // Opens empty, down, with nothing to find yet; Find is off while it lives.
    QVERIFY(dlg->FindWhat()->text().isEmpty());
    QVERIFY(dlg->DownButton()->isChecked());
    QVERIFY(!dlg->FindNextButton()->isEnabled());
    QVERIFY(!fx.Enabled(Cmd::EditFind));
    QVERIFY(!fx.Route(Cmd::EditFind));
    QCOMPARE(view->findChildren<CFindDialog*>().size(), 1);

    FindNext(dlg, QStringLiteral("mito"), false);
    // The match is in the answer of question 5, and the page moves so that this question is in the
    // top row.
    QCOMPARE(view->Page().First(), 5);
    QCOMPARE(Numbers(view), (QStringList{"5.", "6.", "7."}));
    QCOMPARE(view->PageBar()->value(), 5);
    QVERIFY(prompter.messages.empty());
    // Find Next goes on from question 6 and runs off the end.
    QTest::mouseClick(dlg->FindNextButton(), Qt::LeftButton);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"String was not found"});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Information);
    QCOMPARE(view->Page().First(), 5);
    // Polls, because the dialog may go away only once the event loop has run. A failed search ends
    // the dialog, so the next search needs a new one.
    QTRY_VERIFY(!view->findChild<CFindDialog*>());
    QVERIFY(fx.Enabled(Cmd::EditFind));

    // Again from question 5: up to 2, down to 5 and 7, then off the end.
    prompter.Clear();
    QVERIFY(fx.Route(Cmd::EditFind));
    dlg = FindDialog(view);
    QVERIFY(dlg);
    QVERIFY(dlg->FindWhat()->text().isEmpty());
    // The search starts from the neighbour of the top question. Question 5 has "cell" in its
    // answer but is passed over, and going up through 4 and 3 the first hit is 2.
    FindNext(dlg, QStringLiteral("cell"), true);
    QCOMPARE(view->Page().First(), 2);
    // The match is selected in the question that holds it.
    QCOMPARE(view->QuestionField(0)->textCursor().selectedText(), QStringLiteral("cell"));
    // In "Q2 cell" the match starts at position 3, after "Q2 ".
    QCOMPARE(view->QuestionField(0)->textCursor().selectionStart(), 3);
    FindNext(dlg, QStringLiteral("cell"), false);
    QCOMPARE(view->Page().First(), 5);
    QTest::mouseClick(dlg->FindNextButton(), Qt::LeftButton);
    // Found in row 0 even though the rows below it run out.
    QCOMPARE(view->Page().First(), 7);
    QCOMPARE(Numbers(view), (QStringList{"7.", "8.", ""}));
    QCOMPARE(Rows(view), (QStringList{"cell Q7", "Q8", "(empty)"}));
    QCOMPARE(view->QuestionField(0)->textCursor().selectedText(), QStringLiteral("cell"));
    QVERIFY(prompter.messages.empty());
    QTest::mouseClick(dlg->FindNextButton(), Qt::LeftButton);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"String was not found"});
    QTRY_VERIFY(!view->findChild<CFindDialog*>());

    // Another capitalisation is another string.
    prompter.Clear();
    // The page is still at 7. Without going back to the top the search would start below question
    // 5 and miss "mito" in any capitalisation, so the test would prove nothing.
    view->OnVScroll(ScrollCode::kTop);
    QVERIFY(fx.Route(Cmd::EditFind));
    FindNext(FindDialog(view), QStringLiteral("Mito"), false);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"String was not found"});
    QCOMPARE(view->Page().First(), 1);
    QVERIFY(!view->GetDocument()->IsModified());
}

void TestQuestionCommands::findRules()
{
    RecordingPrompter prompter;
    CommandFixture fx;
    QVERIFY(fx.OpenTest({{0, 1, EssayFile(1)}, {3, 6, "a\r\n1\r\nb\r\n0\r\nc\r\n1\r\nd\r\n0\r\ne\r\n1\r\nf\r\n1\r\n"}}));
    // A section of one question: nothing at all.
    CSectionView* one = fx.OpenSection(0);
    // The command is enabled and routed but opens no dialog, and it stays enabled afterwards.
    QVERIFY(fx.Route(Cmd::EditFind));
    QVERIFY(!FindDialog(one));
    QVERIFY(fx.Enabled(Cmd::EditFind));

    CSectionView* view = fx.OpenSection(1);
    // What a field shows is what is found, typed but not yet committed.
    QVERIFY(Focus(view->QuestionField(2)));
    QTest::keyClicks(view->QuestionField(2), QStringLiteral("zebra "));
    QVERIFY(fx.Route(Cmd::EditFind));
    CFindDialog* dlg = FindDialog(view);
    QVERIFY(dlg);
    FindNext(dlg, QStringLiteral("zebra"), false);
    QCOMPARE(view->Page().First(), 3);
    // Moving the page to question 3 also has to carry the uncommitted text along from row 2 to row
    // 0.
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("zebra c"));
    // The True/False marker is not searched.
    FindNext(dlg, QStringLiteral("1"), false);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"String was not found"});
    QTRY_VERIFY(!view->findChild<CFindDialog*>());
    // Cancel closes it, and Find is offered again.
    QVERIFY(fx.Route(Cmd::EditFind));
    dlg = FindDialog(view);
    QVERIFY(dlg);
    // The dialog's Cancel button is looked up by its object name, "2".
    QTest::mouseClick(dlg->findChild<QPushButton*>(QStringLiteral("2")), Qt::LeftButton);
    QTRY_VERIFY(!view->findChild<CFindDialog*>());
    QVERIFY(fx.Enabled(Cmd::EditFind));
    // Closing the window with the dialog open takes the dialog along.
    QVERIFY(fx.Route(Cmd::EditFind));
    // A QPointer turns null when its object is deleted, so the check after the close needs neither
    // the dialog nor the view, which may be gone by then.
    QPointer<CFindDialog> open = FindDialog(view);
    QVERIFY(open);
    // The typed "zebra " is an unsaved change, so the close may ask a question; the answer has to
    // be set beforehand.
    prompter.defaultAnswer = MsgAnswer::No;
    fx.app->MainFrame()->ActiveChild()->close();
    QTRY_VERIFY(!open);
}

// With QUINDALE_SHOTS_DIR set (scripts/question-command-screenshots.sh)
// it saves find.png, the find dialog over a section window of the sample test;
// each picture is checked first (ScreenShot.h).
void TestQuestionCommands::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    CommandFixture fx;
    // Works on copies in the fixture's own folder, so the sample files stay untouched.
    for (const QString& name : QDir(QStringLiteral(QUINDALE_EXAMPLES_DIR)).entryList({QStringLiteral("BIOLOGY.*")}))
        QVERIFY(QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/") + name, fx.Path(name)));
    QVERIFY(fx.OpenIndex(fx.Path(QStringLiteral("BIOLOGY.idx")), true));
    // The same size is given to ShootScreen() below, so the two have to be changed together.
    fx.app->MainFrame()->resize(1000, 720);
    CSectionView* view = fx.OpenSection(1);
    QVERIFY(view);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
    QVERIFY(fx.Route(Cmd::EditFind));
    CFindDialog* dlg = FindDialog(view);
    QVERIFY(dlg);
    // The word has to occur in this section: a search without a match would close the dialog that
    // is about to be pictured.
    FindNext(dlg, QStringLiteral("cell"), false);
    // Lets the event loop run so that the scrolled page and the dialog are painted before the
    // pictures are taken.
    QTest::qWait(300);
    ShootScreen(fx.app->MainFrame(), QSize(1000, 720), out + QStringLiteral("/find.png"));
    ShootWidget(dlg, out + QStringLiteral("/find-dialog.png"));
}

// Supplies main() with a QApplication, which the widgets need. The .moc include after it is
// required because the Q_OBJECT class is declared in a source file rather than a header.
QTEST_MAIN(TestQuestionCommands)
#include "tst_questioncommands.moc"
