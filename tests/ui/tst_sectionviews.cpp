// The six section windows driven through their real widgets, offscreen:
// opening from the section list, paging, the refresh and its commit, the
// answer dialogs, the choice dialogs and text entry.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"
#include "WhenModalShows.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/CSectionUndo.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CMdiChildFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CAnswerDialog.h"
#include "ui/sections/CCharChoicesDlg.h"
#include "ui/sections/CGroupChoicesDlg.h"
#include "ui/sections/CQuestionListPane.h"
#include "ui/sections/CQuestionPreviewPane.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Builds n records of seven lines: the question, five choices, then the zero-based index of the
// correct choice. Choice C is left empty and choice D is the single letter X, because the tests
// below depend on how those two are shown and stored.
QByteArray MultFile(int n)
{
    QByteArray bytes;
    // Counting from 1 keeps the number in the text equal to the question's number. The stored
    // index is i % 5, so question 1 holds 1 (B, Iron), question 2 holds 2 (C, the empty choice)
    // and question 5 holds 0 (A, Oxygen).
    for (int i = 1; i <= n; ++i)
        bytes += "Question " + QByteArray::number(i) + "\r\nOxygen\r\nIron\r\n\r\nX\r\nNeon\r\n" + QByteArray::number(i % 5) +
                 "\r\n";
    return bytes;
}

} // namespace

// Qt Test runs the private slots as separate test functions, and no slot depends on what another
// left behind, since each builds its own windows. Where a test has both a prompter and a fixture,
// the prompter is declared first. Locals are destroyed in reverse order, so it outlives the
// windows that may still ask it something while they close.
class TestSectionViews : public QObject {
    Q_OBJECT
private slots:
    void everyTypeOpensInItsWindow();
    void paging();
    void pagingByScrollBarAndKeys();
    void editThenPageDown();
    void brokenPictureReferenceReverts();
    void answersFollowTheFocus();
    void multipleChoiceAnswers();
    void trueFalseAnswer();
    void groupAnswerNumbering();
    // Qt Test finds this one by its suffix: it supplies the rows for the slot of the same name
    // without _data and is not a test itself.
    void closingAModifiedWindow_data();
    void closingAModifiedWindow();
    void textEntryKeepsTheFileSound();
    void groupAndCharacterChoices();
    void keyboard();
    void importQuestionsIntoTheSection();
    void answerMarks();
    void questionListFilterAndJump();
    void emptySectionHint();
    void printPreviewPane();
    void screenshots();
};

// Opens the sample's sections one after another and leaves the earlier windows open, so every
// check on the active child also shows that the newly opened window came to the front.
void TestSectionViews::everyTypeOpensInItsWindow()
{
    RecordingPrompter prompter;
    // The sample files are copied into the fixture's own directory before the index is opened,
    // which keeps the test from working on the examples themselves.
    SectionWindowFixture fx;
    // The sample test: one section of each type, in type order.
    for (const QString& name : QDir(QStringLiteral(QUINDALE_EXAMPLES_DIR)).entryList({QStringLiteral("BIOLOGY.*")}))
        QVERIFY(QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/") + name, fx.Path(name)));
    QVERIFY(fx.OpenIndex(fx.Path(QStringLiteral("BIOLOGY.idx"))));
    // One row for each section type. A null firstQuestion means that the text is not compared,
    // just that the first field is not empty.
    struct Case {
        const char* title; // the document's title, the framework's form
        const char* caption;
        int rows;
        bool isClass;
        const char* firstQuestion;
        bool answers;
    } const cases[] = {
        {"BIOLOGY.001(Essay)", "Cells and Heredity: Essay - Essay", 3, false, nullptr, true},
        {"BIOLOGY.002(Multiple Choice)", "Cell Biology and Genetics - Multiple Choice", 2, false,
         "Which organelle is the site of aerobic respiration?", true},
        {"BIOLOGY.003(Matching)", "Parts of the Cell - Matching", 3, false, nullptr, false},
        {"BIOLOGY.004(True/False)", "Cells, Genes and Ecosystems - True/False", 3, false, nullptr, true},
        {"BIOLOGY.005(Identification)", "Key Terms - Identification", 3, false, nullptr, true},
        {"BIOLOGY.006(Group Answer)", "Ecology: Roles and Relationships - Group Answer", 3, false, nullptr, true},
    };
    // The loop index serves as section number, as row of the table and as index into the class
    // checks below. That works because section i of the sample is of type i.
    for (int type = 0; type < 6; ++type) {
        const Case& c = cases[type];
        CSectionView* view = fx.OpenSection(type);
        QVERIFY2(view, c.caption);
        // All six casts are made, but just the one for this type is looked at. A view of another
        // class gives a null pointer there and therefore false.
        const bool rightClass[] = {dynamic_cast<CEssayView*>(view) != nullptr, dynamic_cast<CMultView*>(view) != nullptr,
                                   dynamic_cast<CMatchView*>(view) != nullptr, dynamic_cast<CTfView*>(view) != nullptr,
                                   dynamic_cast<CIdentView*>(view) != nullptr, dynamic_cast<CGroupView*>(view) != nullptr};
        QVERIFY2(rightClass[type], c.caption);
        QCOMPARE(view->FormInfo().nRows, c.rows);
        // The window's caption and the document's title are two different texts: the caption
        // carries the section's own name, the title the file name with the type in brackets.
        QCOMPARE(fx.app->MainFrame()->ActiveChild()->windowTitle(), QString::fromLatin1(c.caption));
        QCOMPARE(view->GetDocument()->GetTitle(), std::string(c.title));
        QCOMPARE(view->Page().First(), 1);
        QCOMPARE(view->PageBar()->value(), 1);
        // The bar's largest value is the first question of the last full page. Three questions in
        // three rows give 3 - 3 + 1 = 1, and a section shorter than its page would give less, so 1
        // is the floor.
        QCOMPARE(view->PageBar()->maximum(), std::max(1, fx.index->GetDocument()->GetSection(type)->GetCount() - c.rows + 1));
        QVERIFY(view->QuestionField(0)->isEnabled());
        QVERIFY(!Text(view->QuestionField(0)).isEmpty());
        if (c.firstQuestion) QCOMPARE(Text(view->QuestionField(0)), QString::fromLatin1(c.firstQuestion));
        // The frame opens fitting its form; the form is never squeezed.
        QVERIFY(view->width() >= view->sizeHint().width());
        // The command is looked up while this section's window is the active one. In Matching,
        // type 2, it must be disabled, because both items of a row are edited in the window
        // itself.
        QCOMPARE(fx.app->MainFrame()->QueryCommand(Cmd::ViewAnswers).m_bEnabled, c.answers);
        // New and Open... are greyed in every window but Matching.
        QCOMPARE(fx.app->MainFrame()->QueryCommand(Cmd::FileNew).m_bEnabled, type == 2);
        // The index document must know that the section is open as well, not just the framework
        // that owns the window.
        QVERIFY(fx.index->GetDocument()->GetSection(type)->IsOpen());
    }
    // Opening is silent: a single message from any of the six windows fails the test here.
    QVERIFY(prompter.messages.empty());
}

// The window shows what the page rules say (their table is core's
// SectionPage.Paging): the range only for a section longer than a page,
// the thumb at the page, the rows' numbers, an empty row disabled.
void TestSectionViews::paging()
{
    // Each case starts at question "first", sends one scroll code and names the page that must
    // result. With three rows, page down from 1 gives 4. With three questions in two rows it would
    // give 3, but the last full page starts at 3 - 2 + 1 = 2. Two questions in three rows cannot
    // scroll at all, so the third number stays empty.
    const struct {
        const char* what;
        int type, count, first;
        ScrollCode code;
        int expected;
        QStringList numbers;
    } cases[] = {
        {"page down", 0, 10, 1, ScrollCode::kPageDown, 4, {"4.", "5.", "6."}},
        {"two rows, N+1", 1, 3, 1, ScrollCode::kPageDown, 2, {"2.", "3."}},
        {"short section, bottom", 0, 2, 1, ScrollCode::kBottom, 1, {"1.", "2.", ""}},
    };
    for (const auto& c : cases) {
        RecordingPrompter prompter;
        SectionWindowFixture fx;
        // Type 1 needs the seven-line records of MultFile. The other cases are Essay sections,
        // whose records are a question line and an answer line.
        QVERIFY(fx.OpenTest({{c.type, c.count, c.type == 1 ? MultFile(c.count) : EssayFile(c.count)}}));
        CSectionView* view = fx.OpenSection(0);
        QVERIFY2(view, c.what);
        const int n = view->FormInfo().nRows;
        QCOMPARE(view->PageBar()->maximum(), c.count > n ? c.count - n + 1 : 1);
        // The thumb code takes the target question as its argument and is used here to reach the
        // starting page. The code under test then runs from a known position.
        view->OnVScroll(ScrollCode::kThumbPosition, c.first);
        QCOMPARE(view->Page().First(), c.first);
        view->OnVScroll(c.code);
        QCOMPARE(view->Page().First(), c.expected);
        QCOMPARE(view->PageBar()->value(), c.expected);
        QCOMPARE(Numbers(view), c.numbers);
        // The last row is the one that can be left without a question. It has to be enabled
        // exactly when it carries a number.
        QCOMPARE(view->QuestionField(n - 1)->isEnabled(), !c.numbers.last().isEmpty());
        // Turning pages goes through the same refresh that commits edits, so an untouched page
        // must not mark the document as changed.
        QVERIFY(!view->GetDocument()->IsModified());
    }
}

// Drives the real scroll bar and real key events instead of calling OnVScroll, so the wiring
// between the widgets and the page rules is covered too. Ten Essay questions in three rows make 8
// the last possible first question.
void TestSectionViews::pagingByScrollBarAndKeys()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 10, EssayFile(10)}}));
    CSectionView* view = fx.OpenSection(0);
    QScrollBar* bar = view->PageBar();
    // The slider action is what a click in the trough produces. A page step is the number of rows,
    // so 1 becomes 4, and the single step below takes 4 back to 3.
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(view->Page().First(), 4);
    QCOMPARE(bar->value(), 4);
    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    QCOMPARE(view->Page().First(), 3);
    // Dragging the thumb changes nothing until it is released.
    bar->setSliderDown(true);
    bar->setSliderPosition(7);
    QCOMPARE(view->Page().First(), 3);
    // The release is what applies the dragged position: the page jumps from 3 to 7 and the fields
    // are filled again, which the text Q7 confirms.
    bar->setSliderDown(false);
    QCOMPARE(view->Page().First(), 7);
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("Q7"));

    // PageUp and PageDown page from inside a field and keep its row.
    QVERIFY(Focus(view->QuestionField(1)));
    // From 7 the first PageUp gives 4, the second gives 1 and the third has nowhere to go and must
    // stay at 1. PageDown then leads to 4 again.
    QTest::keyClick(view->QuestionField(1), Qt::Key_PageUp);
    QCOMPARE(view->Page().First(), 4);
    QTest::keyClick(view->QuestionField(1), Qt::Key_PageUp);
    QTest::keyClick(view->QuestionField(1), Qt::Key_PageUp);
    QCOMPARE(view->Page().First(), 1);
    QTest::keyClick(view->QuestionField(1), Qt::Key_PageDown);
    QCOMPARE(view->Page().First(), 4);
    QVERIFY(view->QuestionField(1)->hasFocus());
    // The page object keeps its own focus index besides Qt's. Both must agree after paging, since
    // the answer dialog and the commit depend on which row is meant.
    QCOMPARE(view->Page().Focus(), 1);

    // A window smaller than its form scrolls the form; a larger one gives
    // the fields the room. The page bar stays the page bar either way.
    QMdiSubWindow* frame = fx.app->MainFrame()->MdiArea()->currentSubWindow();
    // The size is taken before any resizing, as the reference for both checks: unchanged in the
    // small window, clearly wider in the large one.
    const QSize fitted = view->QuestionField(0)->size();
    frame->resize(250, 200);
    auto* area = view->findChild<QScrollArea*>();
    // The layout follows a resize through the event loop, so the scroll range is polled instead of
    // read at once.
    QTRY_VERIFY(area->verticalScrollBar()->maximum() > 0);
    QCOMPARE(view->QuestionField(0)->size(), fitted);
    frame->resize(frame->sizeHint() * 2);
    // Half as wide again is enough to prove that the fields took the room, without tying the test
    // to exact margins.
    QTRY_VERIFY(view->QuestionField(0)->width() > fitted.width() * 3 / 2);
    // The scroll area has a vertical bar of its own. Resizing must not disturb the page bar, which
    // still stands at question 4.
    QCOMPARE(view->PageBar()->value(), 4);
}

// Follows one edit from the field to the record and on to the file. Typing changes just the field
// and the modified flag, leaving the page copies the text into the record, and saving does the
// same for the current page before it writes.
void TestSectionViews::editThenPageDown()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 10, EssayFile(10)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    // A page that was just filled counts as clean. If filling the fields looked like typing, every
    // opened section would ask to be saved.
    QVERIFY(view->Page().IsClean());
    QVERIFY(Focus(view->QuestionField(1)));
    Type(view->QuestionField(1), QStringLiteral(" edited"));
    // The first keystroke marks the document; the record waits for the refresh.
    QVERIFY(doc->IsModified());
    QVERIFY(!view->Page().IsClean());
    QCOMPARE(Question(doc, 2), std::string("Q2"));
    // The command leaves the page, and leaving it is what triggers the commit of the row edited
    // above.
    fx.Route(Cmd::NextQuestion);
    QCOMPARE(Question(doc, 2), std::string("Q2 edited"));
    // Two ways of counting meet here: the Question helper takes the number as seen, from 1, while
    // FindIndex counts from 0. Both lines look at question 2, and its answer must have survived
    // the commit of its question text.
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetAnswerText(), std::string("A2"));
    QCOMPARE(Numbers(view), (QStringList{"4.", "5.", "6."}));
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("Q4"));
    QVERIFY(doc->IsModified());

    // Saving commits what is still in the fields and writes the file.
    Type(view->QuestionField(1), QStringLiteral("!"));
    QVERIFY(fx.Route(Cmd::FileSave));
    QVERIFY(!doc->IsModified());
    QVERIFY(view->Page().IsClean());
    // The expected stretch of the file runs from the paged edit to the pending one, so it also
    // proves that the untouched records between them were written unchanged and in order.
    QVERIFY(fx.ReadFile(QStringLiteral("BIO.001")).contains("Q2 edited\r\nA2\r\nQ3\r\nA3\r\nQ4\r\nA4\r\nQ5!\r\n"));
    QCOMPARE(fx.index->GetDocument()->GetSection(0)->GetCount(), 10);
    QVERIFY(prompter.messages.empty());
}

// An edit that damages a picture reference is dropped as a whole: the commit reports it, keeps the
// old record and lets the paging go on.
void TestSectionViews::brokenPictureReferenceReverts()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{4, 10, EssayFile(10)}}));
    CSectionView* view = fx.OpenSection(0);
    view->OnVScroll(ScrollCode::kThumbPosition, 4);
    // The page starts at 4, so row 2 holds question 6, the number the message must name.
    CSectionEdit* field = view->QuestionField(2); // question 6
    QVERIFY(Focus(field));
    // Ctrl+Home puts the caret in front of Q6, and the typed reference then swallows the
    // question's text because its brace is never closed.
    QTest::keyClick(field, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("{~C:\\PICS\\CELL.BMP "));
    view->OnPageDown();
    QCOMPARE(prompter.Texts(), std::vector<std::string>{
                                   "Question 6 changes have been discarded. You have edited the BMP file constant."});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(Question(view->GetDocument(), 6), std::string("Q6"));
    // Nothing was kept: the section is as saved.
    QVERIFY(!view->GetDocument()->IsModified());
    // The refused edit does not hold the user on the page: from 4 the view still moves on to 7.
    QCOMPARE(Numbers(view), (QStringList{"7.", "8.", "9."}));
}

// The answer dialog shows the answer of the focused row. Whatever moves the focus to another
// question, be it a click or paging, first stores the dialog's text for the old question and then
// loads the new one.
void TestSectionViews::answersFollowTheFocus()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 10, EssayFile(10)}}));
    CSectionView* view = fx.OpenSection(0);
    // Starting at 3 makes row and question number differ, so a mix-up of the two would show in the
    // dialog's title.
    view->OnVScroll(ScrollCode::kThumbPosition, 3);
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::ViewAnswers).m_bChecked);
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    CAnswerDialog* dlg = view->AnswerDialog();
    QVERIFY(dlg && dlg->isVisible());
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::ViewAnswers).m_bChecked);
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answers - 3"));
    QCOMPARE(Text(dlg->AnswerEdit()), QStringLiteral("A3"));

    // Editing the answer of question 3, then entering question 4.
    QVERIFY(Focus(dlg->AnswerEdit()));
    Type(dlg->AnswerEdit(), QStringLiteral(" more"));
    // Giving the focus to row 1 is the whole trigger: answer 3 is stored, at index 2, and the
    // dialog changes over to question 4.
    QVERIFY(Focus(view->QuestionField(1)));
    QCOMPARE(view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(2))->GetAnswerText(),
             std::string("A3 more"));
    QVERIFY(view->GetDocument()->IsModified());
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answers - 4"));
    QCOMPARE(Text(dlg->AnswerEdit()), QStringLiteral("A4"));

    // Paging commits the dialog and refills it for the focused row.
    Type(dlg->AnswerEdit(), QStringLiteral("!"));
    // Page down goes from 3 to 6 and the focus stays in row 1, so the dialog must now stand on
    // question 7, while the text typed a moment ago belongs to question 4.
    view->OnPageDown();
    QCOMPARE(view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(3))->GetAnswerText(),
             std::string("A4!"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answers - 7"));

    // Closing the dialog by its system menu turns the view off.
    QVERIFY(fx.Route(Cmd::FileSave));
    // The file is checked before the dialog closes, so what it holds came from the commits and the
    // save, not from closing.
    QVERIFY(fx.ReadFile(QStringLiteral("BIO.001")).contains("Q4\r\nA4!\r\n"));
    dlg->close();
    // Closing finishes through the event loop. After that the view must give a null dialog, so the
    // old pointer may not be used again and is fetched anew below.
    QTRY_VERIFY(!view->AnswersShown());
    QVERIFY(!view->AnswerDialog());
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::ViewAnswers).m_bChecked);
    // ... as does its own Close item.
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    dlg = view->AnswerDialog();
    const QList<QAction*> items = dlg->MenuBar()->actions();
    // The count includes the Character pop-up, which the True/False dialog lacks; there the same
    // menu has four entries.
    QCOMPARE(items.size(), 5);
    QCOMPARE(items[0]->text(), QStringLiteral("C&lose"));
    items[0]->trigger();
    QTRY_VERIFY(!view->AnswersShown());
    // Ctrl+A in a question field is View > Answers, not Select All.
    QVERIFY(Focus(view->QuestionField(0)));
    QTest::keyClick(view->QuestionField(0), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(view->AnswersShown());
    // An empty selection proves that the field did not run its built-in Select All besides the
    // command.
    QCOMPARE(view->QuestionField(0)->textCursor().selectedText(), QString());
    QVERIFY(prompter.messages.empty());
}

// Covers the choices and the correct letter in the answer dialog, and what reaches the row's
// summary and the record. The steps build on one another: the later ones need the focus and the
// stored values that the earlier ones left.
void TestSectionViews::multipleChoiceAnswers()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{1, 4, MultFile(4)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    // The letters belong to the places in the record, not to what is shown, so skipping C and D
    // leaves Neon as E. C is empty, and D is one letter without a blank after it, which does not
    // print.
    QCOMPARE(Text(view->ExtraField(0)), QStringLiteral("    A) Oxygen    B) Iron    E) Neon"));
    fx.Route(Cmd::ViewAnswers);
    CAnswerDialog* dlg = view->AnswerDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answers - 1"));
    // Record 1 stores the index 1, shown as B. The dialog also shows the X of choice D, although
    // the summary leaves it out.
    QCOMPARE(dlg->LetterEdit()->text(), QStringLiteral("B"));
    QCOMPARE(Text(dlg->ChoiceEdit(3)), QStringLiteral("X"));

    // A choice changed in the dialog shows in the row's summary as soon as
    // the focus moves on, a one-letter choice too.
    QVERIFY(Focus(dlg->ChoiceEdit(2)));
    Type(dlg->ChoiceEdit(2), QStringLiteral("Helium"));
    // The move to row 1 stores all the dialog's choices, not just the edited one. D goes back as X
    // with a blank, which is why it turns up in the summary together with Helium.
    QVERIFY(Focus(view->QuestionField(1)));
    QCOMPARE(Text(view->ExtraField(0)), QStringLiteral("    A) Oxygen    B) Iron    C) Helium    D) X    E) Neon"));
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(0))->GetChoice(2), std::string("Helium"));

    // The correct letter: c is C, G is refused, empty is A.
    struct Case {
        // "typed" is what goes into the emptied letter field, "stored" is the zero-based index
        // expected in question 2, and "refused" says whether a message must come.
        QString typed;
        int stored;
        bool refused;
    } const cases[] = {{QStringLiteral("c"), 2, false}, {QStringLiteral("G"), 0, true}, {QString(), 0, false}};
    for (const Case& c : cases) {
        // The prompter collects messages across the cases, so it is emptied before each one to let
        // the count below stand for this case alone.
        prompter.Clear();
        QVERIFY(Focus(dlg->LetterEdit()));
        // The letter field is not one of the five choices, and -1 is how the dialog says so. The
        // clipboard commands further down rely on the same distinction.
        QCOMPARE(dlg->FocusedChoice(), -1);
        dlg->LetterEdit()->selectAll();
        QTest::keyClick(dlg->LetterEdit(), Qt::Key_Delete);
        QTest::keyClicks(dlg->LetterEdit(), c.typed);
        QCOMPARE(prompter.messages.size(), size_t(c.refused ? 1 : 0));
        // A refused letter leaves A in the field, and the record gets 0, the same as for an empty
        // field.
        if (c.refused) QCOMPARE(dlg->LetterEdit()->text(), QStringLiteral("A"));
        // Going to question 1 stores the letter in question 2, and coming back loads question 2
        // again, so that the next case works on the same record.
        QVERIFY(Focus(view->QuestionField(0)));
        QVERIFY(Focus(view->QuestionField(1)));
        QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetNumber(), c.stored);
    }
    // Cut, Copy and Paste refuse the correct-letter field.
    prompter.Clear();
    QVERIFY(Focus(dlg->LetterEdit()));
    dlg->OnCutCopyPaste(Cmd::AnswerPaste);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You can not cut, copy, or paste to that field"});

    // Closed on a question whose correct choice has no text, the dialog
    // says that the key would name a letter nobody sees.
    dlg->LetterEdit()->selectAll();
    // Question 2 has nothing under C, so this letter is valid to type but points at a choice that
    // does not print. Nothing is said while typing; the check comes when the dialog closes.
    QTest::keyClicks(dlg->LetterEdit(), QStringLiteral("c"));
    prompter.Clear();
    // The command is a toggle. With the dialog open it stores the pending letter and closes the
    // dialog, which brings up the message.
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Question 2: the correct answer, C, has no text that prints: "
                                                        "the key names a letter the students never see."});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    // The old one-letter choice D went back with its blank, so it prints.
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetChoice(3), std::string("X "));
}

void TestSectionViews::trueFalseAnswer()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    // A True/False record has two lines: the statement, then 0 for false or 1 for true.
    QVERIFY(fx.OpenTest({{3, 3, "Cells divide.\r\n0\r\nAtoms split.\r\n1\r\nPlants breathe.\r\n1\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    fx.Route(Cmd::ViewAnswers);
    CAnswerDialog* dlg = view->AnswerDialog();
    // No Character pop-up in the True/False dialog.
    QCOMPARE(dlg->MenuBar()->actions().size(), 4);
    QCOMPARE(dlg->LetterCombo()->currentText(), QStringLiteral("F"));
    // The entry is looked up by its text, so the test does not depend on the order of T and F in
    // the list.
    dlg->LetterCombo()->setCurrentIndex(dlg->LetterCombo()->findText(QStringLiteral("T")));
    // Moving from row 0 to row 2 stores T in question 1 and loads question 3. Its record holds 1,
    // so the box shows T again, this time from the file and not left over.
    QVERIFY(Focus(view->QuestionField(2)));
    QVERIFY(view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(0))->IsTrue());
    QCOMPARE(dlg->LetterCombo()->currentText(), QStringLiteral("T"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answers - 3"));
}

// In a Group Answer section the headers with the shared choices are records of their own. They
// take up a row and count for paging, but they get no question number and cannot be edited.
void TestSectionViews::groupAnswerNumbering()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{5, 5, kGroupFile}}));
    CSectionView* view = fx.OpenSection(0);
    // The five records are a header, two questions, a second header and one question. The first
    // page therefore numbers its rows as nothing, 1 and 2.
    QCOMPARE(Numbers(view), (QStringList{"", "1.", "2."}));
    QVERIFY(view->QuestionField(0)->isReadOnly());
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("    A) Producer    B) Consumer"));
    QVERIFY(!view->QuestionField(1)->isReadOnly());
    // A header cannot be typed into.
    QVERIFY(Focus(view->QuestionField(0)));
    QTest::keyClicks(view->QuestionField(0), QStringLiteral("xyz"));
    QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("    A) Producer    B) Consumer"));
    // The last full page starts at record 5 - 3 + 1 = 3, which is question 2. The second header
    // follows it, and the last record is question 3: numbering runs on across headers.
    view->OnVScroll(ScrollCode::kBottom);
    QCOMPARE(Numbers(view), (QStringList{"2.", "", "3."}));
    QVERIFY(view->QuestionField(1)->isReadOnly());
    QVERIFY(!view->QuestionField(2)->isReadOnly());

    fx.Route(Cmd::ViewAnswers);
    QVERIFY(Focus(view->QuestionField(2)));
    CAnswerDialog* dlg = view->AnswerDialog();
    QCOMPARE(dlg->windowTitle(), QStringLiteral("BIO.001 Answer - 3"));
    dlg->LetterCombo()->setCurrentIndex(dlg->LetterCombo()->findText(QStringLiteral("B")));
    QVERIFY(Focus(view->QuestionField(0)));
    // Question 3 is the fifth record, so its index is 4. B is stored as 1.
    QCOMPARE(view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(4))->GetNumber(), 1);
    // The record before it is the header and must still hold its marker line, which shows that the
    // answer did not land one record too early.
    QCOMPARE(Question(view->GetDocument(), 4), std::string("[~ANSWER~]"));
    QVERIFY(prompter.messages.empty());
}

void TestSectionViews::closingAModifiedWindow_data()
{
    // The columns must carry the names and types that the test fetches. The answer travels as an
    // int and is turned back into a MsgAnswer there.
    QTest::addColumn<bool>("byFileClose");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("written");
    // Two ways to close times three answers give six rows. Cancel keeps the window and the file,
    // No closes without writing, Yes writes and closes.
    for (bool byFileClose : {false, true}) {
        const char* how = byFileClose ? "File Close, " : "close box, ";
        QTest::addRow("%sCancel", how) << byFileClose << int(MsgAnswer::Cancel) << false << false;
        QTest::addRow("%sNo", how) << byFileClose << int(MsgAnswer::No) << true << false;
        QTest::addRow("%sYes", how) << byFileClose << int(MsgAnswer::Yes) << true << true;
    }
}

// The first half closes a window with an edited question and checks all that the answer should
// decide. The second half, for the rows that closed, reopens the section and repeats it with an
// edit made in the answer dialog.
void TestSectionViews::closingAModifiedWindow()
{
    QFETCH(bool, byFileClose);
    QFETCH(int, answer);
    QFETCH(bool, closes);
    QFETCH(bool, written);
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 3, EssayFile(3)}}));
    CSectionView* view = fx.OpenSection(0);
    // The pointer turns null when the frame is destroyed, which is how the test sees that the
    // window has really gone and not just been hidden.
    QPointer<CMdiChildFrame> frame = fx.app->MainFrame()->ActiveChild();
    QVERIFY(Focus(view->QuestionField(0)));
    Type(view->QuestionField(0), QStringLiteral("?"));
    // The answer has to be in the script before the window is told to close, since the question is
    // asked in the course of closing.
    prompter.script.push_back(MsgAnswer(answer));
    if (byFileClose)
        fx.Route(Cmd::FileClose);
    else
        frame->close();
    // The frame may be destroyed some turns of the event loop later, so this waits. For Cancel the
    // comparison holds at once.
    QTRY_COMPARE(frame.isNull(), closes);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Save changes to the section \"Section 1\" of BIO?"});
    QCOMPARE(frame.isNull(), closes);
    QCOMPARE(fx.index->GetDocument()->GetSection(0)->IsOpen(), !closes);
    // Compared with the original bytes as a whole, so for Cancel and No not even a rewritten but
    // otherwise equal part may differ.
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.001")) == EssayFile(3), !written);
    if (written) QVERIFY(fx.ReadFile(QStringLiteral("BIO.001")).startsWith("Q1?\r\n"));
    // After Cancel the edit must still be in the field. The rest of the test needs a closed
    // section, so these rows end here.
    if (!closes) {
        QCOMPARE(Text(view->QuestionField(0)), QStringLiteral("Q1?"));
        return;
    }
    // An answer typed into the answer dialog alone is asked about too.
    view = fx.OpenSection(0);
    frame = fx.app->MainFrame()->ActiveChild();
    fx.Route(Cmd::ViewAnswers);
    QVERIFY(Focus(view->AnswerDialog()->AnswerEdit()));
    Type(view->AnswerDialog()->AnswerEdit(), QStringLiteral(" (answer)"));
    QVERIFY(view->GetDocument()->IsModified());
    prompter.Clear();
    prompter.script.push_back(MsgAnswer::Yes);
    frame->close();
    QTRY_VERIFY(frame.isNull());
    // One message, not two: the section and its answer dialog are asked about together.
    QCOMPARE(prompter.messages.size(), size_t(1));
    // The line ends on both sides make sure that the answer stands on a line of its own.
    QVERIFY(fx.ReadFile(QStringLiteral("BIO.001")).contains("\r\nA1 (answer)\r\n"));
    // Closed: the section opens again from the list.
    QVERIFY(fx.OpenSection(0));
}

// Whatever is typed or pasted must fit one line of a Windows-1252 file. Characters outside the
// code page and text that is too long are refused, and line breaks are turned into codes.
void TestSectionViews::textEntryKeepsTheFileSound()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{4, 3, EssayFile(3)}}));
    CSectionView* view = fx.OpenSection(0);
    CSectionEdit* field = view->QuestionField(0);
    QVERIFY(Focus(field));

    // A character Windows-1252 cannot hold is refused, pasted or typed.
    QGuiApplication::clipboard()->setText(QStringLiteral("x \u03A9 y"));
    QVERIFY(fx.Route(Cmd::EditPaste));
    // The paste is refused whole. The letters x and y could have been stored, but dropping just
    // the omega would change the text unnoticed.
    QCOMPARE(Text(field), QStringLiteral("Q1"));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"The character \"\u03A9\" cannot be stored in a test file. "
                                                        "Please type it another way or leave it out."});
    // No key produces a snowman, so the event is built by hand with the character as its text, the
    // way an input method would deliver one.
    QKeyEvent snowman(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u2603"));
    QCoreApplication::sendEvent(field, &snowman);
    QCOMPARE(Text(field), QStringLiteral("Q1"));
    QCOMPARE(prompter.messages.size(), size_t(2));
    // What the code page holds goes in, accents and the euro sign too.
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral(" caf\u00E9 \u20AC"));
    fx.Route(Cmd::EditPaste);
    QCOMPARE(Text(field), QStringLiteral("Q1 caf\u00E9 \u20AC"));
    // A line break becomes the line-break code, typed or pasted.
    QTest::keyClick(field, Qt::Key_Return);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
    fx.Route(Cmd::EditPaste);
    QCOMPARE(Text(field), QStringLiteral("Q1 caf\u00E9 \u20AC{!e!}{!n!}a{!e!}{!n!}b"));
    // Nothing grows past what a section file line holds.
    prompter.Clear();
    // The limit counts the whole field: 1998 pasted characters would fit an empty one, but this
    // field already holds text, so the sum is too long and nothing is inserted.
    QGuiApplication::clipboard()->setText(QString(1998, QLatin1Char('x')));
    fx.Route(Cmd::EditPaste);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Please enter no more than 1998 characters."});
    view->CommitRows();
    // The record holds Windows-1252 bytes: the accented e is E9 and the euro sign is 80. The blank
    // and the brace after them are no hex digits and so end the escapes in the literal.
    QCOMPARE(Question(view->GetDocument(), 1), std::string("Q1 caf\xE9 \x80{!e!}{!n!}a{!e!}{!n!}b"));

    // Copy and Cut act on the focused field.
    QVERIFY(Focus(view->QuestionField(1)));
    view->QuestionField(1)->selectAll();
    // Cut reaches row 1 because that field has the focus; the clipboard still held the long text
    // until now.
    fx.Route(Cmd::EditCut);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Q2"));
    QCOMPARE(Text(view->QuestionField(1)), QString());
}

// Runs the two dialogs by themselves, without a section window. The name chosen in the character
// dialog is the argument that ApplyCharChoice takes, and the empty name stands for no choice.
void TestSectionViews::groupAndCharacterChoices()
{
    RecordingPrompter prompter;
    CGroupChoicesDlg dlg;
    dlg.SetChoices({"Producer", "Consumer", "", "", ""});
    dlg.show();
    // A widget gets the keyboard focus just when its window is active, so the wait has to come
    // before Focus.
    QVERIFY(QTest::qWaitForWindowActive(&dlg));
    QVERIFY(Focus(dlg.ChoiceEdit(1)));
    QCOMPARE(dlg.FocusedChoice(), 1);
    // Nothing chosen: nothing happens; nothing selected: the message.
    dlg.ApplyCharChoice("");
    QVERIFY(prompter.messages.empty());
    dlg.ApplyCharChoice("Bold");
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must select a text area before using this command"});
    QTextCursor cursor = dlg.ChoiceEdit(1)->textCursor();
    cursor.setPosition(0);
    // Moving to 3 with the anchor kept at 0 selects "Con". The selection exists in this copy of
    // the cursor until it is set on the field in the next step.
    cursor.setPosition(3, QTextCursor::KeepAnchor);
    dlg.ChoiceEdit(1)->setTextCursor(cursor);
    dlg.ApplyCharChoice("Italic");
    // The codes are put around the selection: {!i!} before it and {!e!} after it, and the rest of
    // the word follows unchanged.
    QCOMPARE(Text(dlg.ChoiceEdit(1)), QStringLiteral("{!i!}Con{!e!}sumer"));
    dlg.accept();
    QCOMPARE(dlg.Choices()[1], std::string("{!i!}Con{!e!}sumer"));

    CCharChoicesDlg chars;
    QCOMPARE(chars.List()->count(), 5);
    QCOMPARE(chars.List()->item(4)->text(), QStringLiteral("Superscript"));
    chars.accept();
    // Accepting without a current row gives the empty name, for which ApplyCharChoice does nothing
    // and shows no message.
    QCOMPARE(chars.Chosen(), std::string());
    chars.List()->setCurrentRow(2);
    chars.accept();
    QCOMPARE(chars.Chosen(), std::string("Underline"));
}

void TestSectionViews::keyboard()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    // A Matching record has three lines: the left item, the right item and a number. The numbers
    // differ so that a commit which shifts or loses one would be noticed.
    QVERIFY(fx.OpenTest({{2, 5, "L1\r\nR1\r\n7\r\nL2\r\nR2\r\n8\r\nL3\r\nR3\r\n9\r\nL4\r\nR4\r\n1\r\nL5\r\nR5\r\n2\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    // Tab walks the fields in row order: question, answer, next question...
    QVERIFY(Focus(view->QuestionField(0)));
    QTest::keyClick(view->QuestionField(0), Qt::Key_Tab);
    QVERIFY(view->ExtraField(0)->hasFocus());
    // The page counts the question fields first and then the answer fields. With three rows the
    // questions are 0 to 2, and the first answer field is 3, although Tab reaches it second.
    QCOMPARE(view->Page().Focus(), 3);
    QTest::keyClick(view->ExtraField(0), Qt::Key_Tab);
    QVERIFY(view->QuestionField(1)->hasFocus());
    QTest::keyClick(view->QuestionField(1), Qt::Key_Tab, Qt::ShiftModifier);
    QVERIFY(view->ExtraField(0)->hasFocus());
    // Matching edits both items of a row; paging keeps the answer field.
    Type(view->ExtraField(0), QStringLiteral("!"));
    QTest::keyClick(view->ExtraField(0), Qt::Key_PageDown);
    // From 1 a page of three rows would lead to 4, but five questions end on a page that starts at
    // 5 - 3 + 1 = 3.
    QCOMPARE(view->Page().First(), 3);
    QVERIFY(view->ExtraField(0)->hasFocus());
    const CQdQuestion* first = view->GetDocument()->GetQuestionAt(view->GetDocument()->FindIndex(0));
    QCOMPARE(first->GetAnswerText(), std::string("R1!"));
    // The number line is not shown in a field, so the commit of the edited answer has to carry the
    // 7 over.
    QCOMPARE(first->GetNumber(), 7);
    // Ctrl+PageDown is left to the workspace, not taken by the field.
    QKeyEvent ctrlPageDown(QEvent::KeyPress, Qt::Key_PageDown, Qt::ControlModifier);
    QCoreApplication::sendEvent(view->ExtraField(0), &ctrlPageDown);
    QVERIFY(!ctrlPageDown.isAccepted());
    QCOMPARE(view->Page().First(), 3);
    // Matching has no answer dialog.
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::ViewAnswers).m_bEnabled);
    QVERIFY(prompter.messages.empty());
}

// Imports into an open section: a file that fits, a file of the wrong question type, and a
// cancelled file choice. Just the first may change the document.
void TestSectionViews::importQuestionsIntoTheSection()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 4, EssayFile(4)}}));
    // Two GIFT questions without fixed answers, which makes them Essay questions. The name between
    // the double colons is not part of the question text, so the second one is expected as plain
    // "Describe".
    fx.WriteFile(QStringLiteral("more.gift"), "What is a cell?{}\n\n::Genes - 1::Describe {####DNA}\n");
    fx.WriteFile(QStringLiteral("mult.txt"), "Largest planet?\nA. Mars\nB. Jupiter\nANSWER: B\n");
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    CQdSectionDoc* doc = view->GetDocument();
    const int n = view->FormInfo().nRows;
    // An edit still in a field is committed first, not lost.
    QVERIFY(Focus(view->QuestionField(0)));
    Type(view->QuestionField(0), QStringLiteral(" typed"));
    view->OnVScroll(ScrollCode::kThumbPosition, 2);
    // Kept for comparison after the import. Four questions in three rows put the last full page at
    // 2, so this is the end of the section before it grows.
    const QStringList numbers = Numbers(view);

    fx.chooser.answers = {fx.Path(QStringLiteral("more.gift"))};
    // Set up before the command runs, because the import, with its dialogs, is over by the time
    // Route returns.
    WhenFormatIsAsked(QStringLiteral("GIFT"));
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QCOMPARE(fx.chooser.lastTitle, QStringLiteral("Import Questions"));
    QCOMPARE(prompter.Texts().back(), std::string("Imported 2 questions; 0 converted, 0 skipped.\n"));
    QCOMPARE(doc->GetQuestionCount(), 6);
    QCOMPARE(Question(doc, 1), std::string("Q1 typed"));
    // The new questions are added behind the existing four, in the order of the file, so they
    // become 5 and 6.
    QCOMPARE(Question(doc, 5), std::string("What is a cell?"));
    QCOMPARE(Question(doc, 6), std::string("Describe"));
    QVERIFY(doc->IsModified());
    // The page stays; the new questions are reached by paging to the end.
    QCOMPARE(view->Page().First(), 2);
    QCOMPARE(Numbers(view), numbers);
    // With six questions in n = 3 rows the last page now starts at 4. The bar must grow even
    // though the page shown did not move.
    QCOMPARE(view->PageBar()->maximum(), 6 - n + 1);
    // Saving is the teacher's: the file on disk is as it was.
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.001")), EssayFile(4));

    // Questions of another type are reported, and nothing changes.
    QVERIFY(fx.app->DocManager().DoFileSave(*doc));
    fx.chooser.answers = {fx.Path(QStringLiteral("mult.txt"))};
    WhenFormatIsAsked(QStringLiteral("Aiken"));
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QVERIFY(QString::fromStdString(prompter.Texts().back()).contains(QStringLiteral("1 Multiple Choice question(s): they do not fit this Essay section")));
    QCOMPARE(prompter.messages.back().icon, MsgIcon::Exclamation);
    QCOMPARE(doc->GetQuestionCount(), 6);
    QVERIFY(!doc->IsModified());

    // Cancel at the file leaves everything as it was.
    fx.chooser.answers.clear();
    WhenFormatIsAsked(QStringLiteral("GIFT"));
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QCOMPARE(doc->GetQuestionCount(), 6);
    QVERIFY(!doc->IsModified());
}

void TestSectionViews::answerMarks()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    // The stored 1 and 0 stand for B and A in the first section and for T and F in the second. The
    // third has an answer with a line break in it, of which the mark shows just the part before
    // the break.
    QVERIFY(fx.OpenTest({{1, 2, "Gas?\r\nIron\r\nOxygen\r\n\r\n\r\n\r\n1\r\nMetal?\r\nIron\r\nNeon\r\n\r\n\r\n\r\n0\r\n"},
                         {3, 2, "Cells divide.\r\n1\r\nRocks breathe.\r\n0\r\n"},
                         {4, 1, "Powerhouse?\r\nMitochondrion{!e!}{!n!}of the cell\r\n"}}));
    struct Case {
        int section;
        QStringList marks;
    } const cases[] = {
        {0, {"Answer: B) Oxygen", "Answer: A) Iron"}},
        {1, {"Answer: T", "Answer: F", ""}},
        {2, {"Answer: Mitochondrion", "", ""}},
    };
    // The views are kept because the Multiple Choice one is needed again after the others have
    // been opened.
    std::vector<CSectionView*> views;
    for (const Case& c : cases) {
        CSectionView* view = fx.OpenSection(c.section);
        QVERIFY(view);
        views.push_back(view);
        QStringList marks;
        for (int i = 0; i < view->FormInfo().nRows; ++i) {
            // The mark's label holds rich text. Passing it through a text document strips the
            // markup, so the comparison is about the words alone.
            QTextDocument text;
            text.setHtml(view->AnswerMark(i)->text());
            marks << text.toPlainText();
        }
        QCOMPARE(marks, c.marks);
    }
    // Multiple Choice: the correct choice stands in bold in the summary.
    CSectionView* mult = views[0];
    // The Identification window was opened last and is still active, and commands go to the active
    // window.
    fx.app->DocManager().ActivateDocument(*mult->GetDocument());
    QTextCursor cursor(mult->ExtraField(0)->document());
    const QString summary = Text(mult->ExtraField(0));
    // charFormat describes the character before the cursor, so the position has to be one past the
    // first letter to speak for the word.
    cursor.setPosition(summary.indexOf(QStringLiteral("Oxygen")) + 1);
    QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
    cursor.setPosition(summary.indexOf(QStringLiteral("Iron")) + 1);
    QVERIFY(cursor.charFormat().fontWeight() != int(QFont::Bold));
    // The bold is set by the view and must not count as an edit, or showing a page would already
    // mark it as changed.
    QVERIFY(!mult->ExtraField(0)->IsModified());

    // A click on the mark opens the answer dialog on that question.
    prompter.Clear();
    // Emitting the label's signal stands in for a mouse click on the link.
    emit mult->AnswerMark(1)->linkActivated(QStringLiteral("answer"));
    QVERIFY(mult->AnswersShown());
    QCOMPARE(mult->Page().FocusRow(), 1);
    // The row counts from 0 and the question from 1, so the mark of row 1 leads to the answer of
    // question 2.
    QCOMPARE(mult->Page().AnswerShown(), 2);
    fx.Route(Cmd::ViewAnswers);
}

void TestSectionViews::questionListFilterAndJump()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{5, 5, kGroupFile}, {0, 30, EssayFile(30)}}));
    CSectionView* group = fx.OpenSection(0);
    QVERIFY(fx.Route(Cmd::ViewQuestionList));
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::ViewQuestionList).m_bChecked);
    QListWidget* list = group->QuestionList()->List();
    QStringList lines;
    for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
    QCOMPARE(lines, (QStringList{"ANSWERS: A) Producer B) Consumer", "1. Grass", "2. Rabbit",
                                  "ANSWERS: A) Solid B) Liquid", "3. Ice"}));

    CSectionView* view = fx.OpenSection(1);
    QVERIFY(fx.Route(Cmd::ViewQuestionList));
    CQuestionListPane* pane = view->QuestionList();
    QCOMPARE(pane->List()->count(), 30);
    QCOMPARE(pane->List()->item(0)->font().bold(), true); // the page's questions
    QCOMPARE(pane->List()->item(3)->font().bold(), false);
    QTest::keyClicks(pane->Filter(), QStringLiteral("q2"));
    // The lower-case q finds the capital Q. Question 2 and the ten from 20 to 29 make eleven.
    QCOMPARE(pane->VisibleCount(), 11); // Q2, Q20 ... Q29
    // Enter in the filter goes to the first it lets through.
    QTest::keyClick(pane->Filter(), Qt::Key_Return);
    QCOMPARE(view->Page().First(), 2);
    QCOMPARE(Rows(view), (QStringList{"Q2", "Q3", "Q4"}));
    // The filter must be emptied first, because it hides question 30, and a hidden line cannot be
    // clicked.
    pane->Filter()->clear();
    // A click pages to the question; near the end the page stays full.
    QListWidgetItem* item = pane->List()->item(29);
    // Item rectangles are measured in the viewport's coordinates, so the click goes to the
    // viewport and not to the list.
    QTest::mouseClick(pane->List()->viewport(), Qt::LeftButton, {},
                      pane->List()->visualItemRect(item).center());
    // Question 30 cannot be first on a full page: the last page starts at 30 - 3 + 1 = 28, and the
    // question is reached as row 2 of it.
    QCOMPARE(view->Page().First(), 28);
    QCOMPARE(view->Page().FocusRow(), 2);
    QCOMPARE(view->PageBar()->value(), 28);
    QVERIFY(pane->List()->item(27)->font().bold());
    // Enter on a line of the list.
    pane->List()->setCurrentRow(9);
    QTest::keyClick(pane->List(), Qt::Key_Return);
    QCOMPARE(view->Page().First(), 10);
    QVERIFY(prompter.messages.empty());
}

// Follows the section from none to one question, back to none and, by Undo, to one again. The hint
// must track the number of questions, whichever command changed it.
void TestSectionViews::emptySectionHint()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{1, 0, ""}}));
    CSectionView* view = fx.OpenSection(0);
    QWidget* hint = view->EmptyHint();
    QVERIFY(hint->isVisible());
    auto* label = hint->findChild<QLabel*>();
    QCOMPARE(label->text(),
             QStringLiteral("This section has no questions yet. Press Ctrl+I (Edit > Insert Question) to add one."));
    // The button is found by its object name, so its caption can change without breaking the test.
    QTest::mouseClick(hint->findChild<QPushButton*>(QStringLiteral("insertFirst")), Qt::LeftButton);
    QCOMPARE(view->GetDocument()->GetQuestionCount(), 1);
    QVERIFY(!hint->isVisible());
    QVERIFY(view->QuestionField(0)->isEnabled());
    // Deleting the last question brings the hint back.
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QVERIFY(hint->isVisible());
    QVERIFY(fx.Route(Cmd::EditUndo));
    QVERIFY(!hint->isVisible());
}

// The items the preview pane laid out, as texts.
static QStringList PreviewTexts(const CQuestionPreviewPane* pane)
{
    QStringList texts;
    // The layout yields the text in pieces, so "Question 1" comes back as two entries. Page ends
    // carry no text and are passed over.
    for (const CPrintItem& item : pane->Layout().Items())
        if (!item.IsPageEnd()) texts << QString::fromStdString(item.m_strText);
    return texts;
}

// The preview shows the focused question from the fields as they stand, not from the record. The
// test checks that typing reaches the pane and nothing else, then that the pane's visibility and
// width are kept for later windows.
void TestSectionViews::printPreviewPane()
{
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    QVERIFY(fx.OpenTest({{0, 2, EssayFile(2)}, {1, 5, MultFile(5)}}));
    auto* test = dynamic_cast<CQdIdxDoc*>(fx.index->GetDocument());
    // A fixed font is set so that the layout does not depend on what a new test file starts with.
    QdLogFont font;
    font.SetFaceName("Times New Roman");
    font.lfHeight = -50;
    test->SetNormalFont(font);
    PageSetup ps = test->GetPageSetup();
    // With consecutive numbers the Multiple Choice section goes on after the two Essay questions,
    // so its question 1 prints as 3. It is set before the window opens and builds its first
    // preview.
    ps.m_bNumberConsecutively = 1;
    test->SetPageSetup(ps);
    CSectionView* view = fx.OpenSection(1);
    auto* pane = view->findChild<CQuestionPreviewPane*>();
    QVERIFY(pane && pane->isVisible());
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::ViewPreviewPane).m_bChecked);
    // The focused question as printed: numbered after the Essay section's two.
    QCOMPARE(pane->ShownNumber(), 1);
    // C and D are missing as in the window's summary: one is empty, the other a single letter that
    // does not print. The letters of the rest do not move up.
    QCOMPARE(PreviewTexts(pane), (QStringList{"__  3.", "Question", "1", "A.", "Oxygen", "B.", "Iron", "E.", "Neon"}));

    // It follows the focus, and the typing before any commit.
    QVERIFY(Focus(view->QuestionField(1)));
    QTRY_COMPARE(pane->ShownNumber(), 2);
    QVERIFY(PreviewTexts(pane).contains(QStringLiteral("__  4.")));
    // The caret goes to the end first, so that the typed words follow the old text.
    QTextCursor end(view->QuestionField(1)->document());
    end.movePosition(QTextCursor::End);
    view->QuestionField(1)->setTextCursor(end);
    QTest::keyClicks(view->QuestionField(1), QStringLiteral(" {!b!}mitochondria"));
    QCOMPARE(PreviewTexts(pane).mid(0, 4), (QStringList{"__  4.", "Question", "2", "mitochondria"}));
    // The code {!b!} prints nothing itself. It shows in the font of the item after it, which is
    // the fourth text.
    QCOMPARE(pane->Layout().Items()[3].m_nFont, int(FONT_BOLD));
    // Previewing commits nothing: the record and the history are as they were.
    CQdSectionDoc* doc = view->GetDocument();
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetQuestionText(), std::string("Question 2"));
    // The history is checked too, because a preview that committed in order to print would leave a
    // step to undo.
    QVERIFY(!view->UndoHistory().Stack().CanUndo());

    // As an Answer key: the number with the correct letter, no texts.
    pane->KeyButton()->click();
    QVERIFY(pane->IsAnswerKey());
    // Question 2 stores the index 2, so its letter is C, and it prints as number 4.
    QCOMPARE(PreviewTexts(pane), (QStringList{"C   4."}));
    pane->TestButton()->click();
    QVERIFY(PreviewTexts(pane).contains(QStringLiteral("mitochondria")));
    // A choice typed into the answer dialog, not yet stored, prints too.
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    QVERIFY(Focus(view->AnswerDialog()->ChoiceEdit(2)));
    Type(view->AnswerDialog()->ChoiceEdit(2), QStringLiteral("Helium"));
    QVERIFY(PreviewTexts(pane).contains(QStringLiteral("Helium")));
    // The record still has an empty choice C while the pane already shows Helium, so the dialog's
    // fields were read directly.
    QCOMPARE(doc->GetQuestionAt(doc->FindIndex(1))->GetChoice(2), std::string());
    // Closing stores Helium as choice C. The correct answer of question 2 now has text, so the
    // warning about a letter without text must not come.
    QVERIFY(fx.Route(Cmd::ViewAnswers));

    // View > Print Preview Pane hides it; the window gives back its room,
    // and the next window of a section opens without it.
    QMdiSubWindow* frame = fx.app->MainFrame()->MdiArea()->currentSubWindow();
    // Both widths are measured while the pane is visible, since the check below needs the
    // difference.
    const int wide = frame->width();
    const int paneWidth = pane->width();
    QVERIFY(fx.Route(Cmd::ViewPreviewPane));
    QVERIFY(pane->isHidden());
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::ViewPreviewPane).m_bChecked);
    // The window shrinks by exactly the pane's width, so the fields keep the room they had.
    QCOMPARE(frame->width(), wide - paneWidth);
    CSectionView* essay = fx.OpenSection(0);
    QVERIFY(essay->findChild<CQuestionPreviewPane*>()->isHidden());

    // Shown again and dragged wider by its edge: the width is kept too.
    fx.app->DocManager().ActivateDocument(*doc);
    QVERIFY(fx.Route(Cmd::ViewPreviewPane));
    QVERIFY(pane->isVisible());
    QWidget* grip = pane->findChild<QWidget*>(QStringLiteral("previewGrip"));
    // Sends one mouse event to the grip. The last argument is the set of buttons still down after
    // the event, which is why the release passes none.
    const auto drag = [grip](QEvent::Type type, int x, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 10), grip->mapToGlobal(QPointF(x, 10)), Qt::LeftButton, buttons, {});
        QApplication::sendEvent(grip, &event);
    };
    drag(QEvent::MouseButtonPress, 2, Qt::LeftButton);
    // From 2 to -78 is 80 to the left. The grip sits on the pane's left edge, so the pane becomes
    // 80 wider.
    drag(QEvent::MouseMove, -78, Qt::LeftButton);
    drag(QEvent::MouseButtonRelease, -78, Qt::NoButton);
    QCOMPARE(pane->width(), paneWidth + 80);
    // The file is read from disk while the program is still running, so the settings must have
    // been written at the release and not just on exit.
    QFile ini(QString::fromStdString(fx.IniPath()));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray saved = ini.readAll();
    QVERIFY(saved.contains("PreviewPaneWidth=" + QByteArray::number(paneWidth + 80)));
    QVERIFY(saved.contains("PreviewPane=1"));
    // The open Essay window was built while the pane was switched off. It is closed so that the
    // next one is built from the kept settings.
    fx.app->DocManager().ActivateDocument(*essay->GetDocument());
    fx.app->MainFrame()->ActiveChild()->close();
    fx.app->DocManager().ActivateDocument(*fx.index->GetDocument());
    CSectionView* again = fx.OpenSection(0);
    QCOMPARE(again->findChild<CQuestionPreviewPane*>()->width(), paneWidth + 80);
    QVERIFY(again->findChild<CQuestionPreviewPane*>()->isVisible());
    QVERIFY(prompter.messages.empty());
}

// With QUINDALE_SHOTS_DIR set (scripts/section-screenshots.sh
// runs it under Xvfb) it saves the screen with each window of the sample
// test, and two with an answer dialog open, for a person to look at;
// each picture is checked first (ScreenShot.h).
void TestSectionViews::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    // Without a target directory the test counts as skipped, not as passed, so a normal run does
    // not pretend to have made pictures.
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    SectionWindowFixture fx;
    for (const QString& name : QDir(QStringLiteral(QUINDALE_EXAMPLES_DIR)).entryList({QStringLiteral("BIOLOGY.*")}))
        QVERIFY(QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/") + name, fx.Path(name)));
    QVERIFY(fx.OpenIndex(fx.Path(QStringLiteral("BIOLOGY.idx")), true));
    fx.app->MainFrame()->resize(1000, 720);
    // The wait gives the windows time to be laid out and painted. The default size matches the
    // main frame's and has to be passed whenever the frame is resized.
    const auto shoot = [&](const QString& name, QSize size = QSize(1000, 720)) {
        QTest::qWait(300);
        ShootScreen(fx.app->MainFrame(), size, out + QLatin1Char('/') + name);
    };
    const char* const names[] = {"essay", "mult", "match", "tf", "ident", "group"};
    for (int type = 0; type < 6; ++type) {
        CSectionView* view = fx.OpenSection(type);
        QVERIFY(view);
        // Moved to the corner so that the section windows stand in the same place in every
        // picture.
        fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
        shoot(QString::fromLatin1(names[type]) + QStringLiteral(".png"));
        if (type == 1) {
            // The preview pane beside the question list and the answer marks.
            fx.app->MainFrame()->resize(1260, 760);
            fx.Route(Cmd::ViewQuestionList);
            QVERIFY(Focus(view->QuestionField(1)));
            shoot(QStringLiteral("mult-preview.png"), QSize(1260, 760));
            // The question list is switched off and the frame brought back to its usual size, or
            // the pictures that follow would show both.
            fx.Route(Cmd::ViewQuestionList);
            fx.app->MainFrame()->resize(1000, 720);
        }
        if (type == 1 || type == 5) {
            fx.Route(Cmd::ViewAnswers);
            QVERIFY(Focus(view->QuestionField(1)));
            shoot(QString::fromLatin1(names[type]) + QStringLiteral("-answers.png"));
            fx.Route(Cmd::ViewAnswers);
        }
        // Closed before the next section opens, so that each picture has one section window; the
        // short wait lets the closing finish.
        fx.app->MainFrame()->ActiveChild()->close();
        QTest::qWait(50);
    }
    // The two modal dialogs as they come up.
    CGroupChoicesDlg groupChoices(fx.app->MainFrame());
    groupChoices.SetChoices({"Producer", "Primary consumer", "Secondary consumer", "Decomposer", "Parasite"});
    groupChoices.show();
    QTest::qWait(200);
    ShootWidget(&groupChoices, out + QStringLiteral("/group-choices.png"));
    groupChoices.hide();
    CCharChoicesDlg charChoices(fx.app->MainFrame());
    charChoices.show();
    QTest::qWait(200);
    ShootWidget(&charChoices, out + QStringLiteral("/char-choices.png"));
    charChoices.hide();
    // A window made larger gives its fields the room.
    CSectionView* view = fx.OpenSection(0);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->setGeometry(0, 0, 900, 600);
    shoot(QStringLiteral("essay-large.png"));
    (void)view;
}

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source and not in a header.
QTEST_MAIN(TestSectionViews)
#include "tst_sectionviews.moc"
