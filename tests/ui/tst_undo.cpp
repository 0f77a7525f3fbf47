// Undo and redo in the section windows, driven through the real widgets
// and keys, offscreen.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"

#include "core/sections/CSectionUndo.h"
#include "ui/sections/CAnswerDialog.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

namespace {

// Test window setup with the undo tests' own shortcuts; each test builds a fresh one, so no undo
// history carries over from one test to the next.
struct UndoFixture : SectionWindowFixture {
    // The fixed true opens the test with no splash over the window. This overload hides the base
    // one of the same name, hence the qualified call.
    bool OpenTest(const std::vector<Section>& sections) { return SectionWindowFixture::OpenTest(sections, true); }
    // Asks the main frame for the command's state on each call, so the text is current even though
    // no menu has been opened.
    QString MenuText(int id) { return QString::fromStdString(app->MainFrame()->QueryCommand(id).m_strText); }
};

// Multiple Choice: question, choices A to E, correct number.
QByteArray ChoiceFile(int n)
{
    QByteArray bytes;
    for (int i = 1; i <= n; ++i) {
        const QByteArray k = QByteArray::number(i);
        // Seven lines a record, with D and E left empty. The correct number cycles through 1, 2,
        // 0: for i = 4 the record is Q4, a4, b4, c4, two empty lines and 1.
        bytes += "Q" + k + "\r\na" + k + "\r\nb" + k + "\r\nc" + k + "\r\n\r\n\r\n" + QByteArray::number(i % 3) + "\r\n";
    }
    return bytes;
}

// Ctrl is the default because most keys here are shortcuts; a plain key such as Page Down must
// pass Qt::NoModifier.
void Key(QWidget* field, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
{
    QTest::keyClick(field, key, modifiers);
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void deleteThenUndoBringsTheQuestionBack();
    void scrambleThenUndoRestoresTheOrder();
    void typingIsTheFieldsOwnUntilItLeaves();
    void typingThenPagingThenUndo();
    void undoToTheSavedStateClearsTheMark();
    void screenshots();
};

void TestUndo::deleteThenUndoBringsTheQuestionBack()
{
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenTest({{1, 6, ChoiceFile(6)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    fx.Route(Cmd::NextQuestion); // two rows: Q3 and Q4
    QVERIFY(Focus(view->QuestionField(1)));
    // Copied before the delete, so that the comparison after undo covers the whole record and not
    // just its question text. FindIndex counts from 0, so 3 is Q4.
    const QuestionFields q4 = doc->GetQuestionAt(doc->FindIndex(3))->Fields();
    Key(view->QuestionField(1), Qt::Key_D);
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q2", "Q3", "Q5", "Q6"}));
    QCOMPARE(fx.MenuText(Cmd::EditUndo), QStringLiteral("&Undo Delete Question"));

    // Back from another page and field: the page and the row come back too.
    QVERIFY(fx.Route(Cmd::PrevQuestion));
    QVERIFY(Focus(view->QuestionField(0)));
    Key(view->QuestionField(0), Qt::Key_Z);
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"}));
    QVERIFY(doc->GetQuestionAt(doc->FindIndex(3))->Fields() == q4);
    // First() is a question number counted from 1 and FocusRow() a row counted from 0: 3 + 1 gives
    // Q4, the question brought back.
    QCOMPARE(view->Page().First(), 3);
    QCOMPARE(view->Page().FocusRow(), 1);
    QCOMPARE(Rows(view), (QStringList{"Q3", "Q4"}));
    QCOMPARE(Text(view->ExtraField(1)), QStringLiteral("    A) a4    B) b4    C) c4"));
    QVERIFY(view->QuestionField(1)->hasFocus());
    // The delete was the one change since opening, so undoing it also clears the modified state.
    QVERIFY(!doc->IsModified());
    QCOMPARE(fx.MenuText(Cmd::EditRedo), QStringLiteral("&Redo Delete Question"));

    // Ctrl+Y and Ctrl+Shift+Z both redo.
    Key(view->QuestionField(1), Qt::Key_Y);
    QCOMPARE(doc->GetQuestionCount(), 5);
    // Undo first, back to six questions, so that the next key has a step to redo.
    Key(view->QuestionField(1), Qt::Key_Z);
    Key(view->QuestionField(1), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(doc->GetQuestionCount(), 5);
    QVERIFY(doc->IsModified());
    QVERIFY(prompter.messages.empty());
}

void TestUndo::scrambleThenUndoRestoresTheOrder()
{
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenTest({{0, 9, EssayFile(9)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    const QStringList order = Questions(doc);
    // The Yes is queued beforehand to answer the message Scramble puts up.
    prompter.script = {MsgAnswer::Yes};
    QVERIFY(fx.Route(Cmd::Scramble));
    QVERIFY(Questions(doc) != order);
    QCOMPARE(fx.MenuText(Cmd::EditUndo), QStringLiteral("&Undo Scramble"));
    QVERIFY(fx.Route(Cmd::EditUndo));
    QCOMPARE(Questions(doc), order);
    QCOMPARE(Rows(view), (QStringList{"Q1", "Q2", "Q3"}));
    QVERIFY(!doc->IsModified());
}

void TestUndo::typingIsTheFieldsOwnUntilItLeaves()
{
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenTest({{0, 3, EssayFile(3)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    CSectionEdit* field = view->QuestionField(0);
    QVERIFY(Focus(field));
    Type(field, QStringLiteral("ab"));
    // The name comes from the field's own pending typing; the section's undo stack is still empty,
    // as checked below.
    QCOMPARE(fx.MenuText(Cmd::EditUndo), QStringLiteral("&Undo Typing"));
    // Inside the field Ctrl+Z takes back the field's own typing; the record is untouched.
    Key(field, Qt::Key_Z);
    // Checks only that some typing is gone, since how many characters one undo takes back is not
    // fixed here.
    QVERIFY(Text(field) != QStringLiteral("Q1ab"));
    QCOMPARE(Question(doc, 1), std::string("Q1"));
    Key(field, Qt::Key_Y);
    QCOMPARE(Text(field), QStringLiteral("Q1ab"));
    QCOMPARE(view->UndoHistory().Stack().Count(), 0);

    // Leaving the field makes the typing one step.
    QVERIFY(Focus(view->QuestionField(2)));
    QCOMPARE(Question(doc, 1), std::string("Q1ab"));
    QCOMPARE(view->UndoHistory().Stack().Count(), 1);
    QCOMPARE(fx.MenuText(Cmd::EditUndo), QStringLiteral("&Undo Typing"));
    // This field has no typing of its own, so Ctrl+Z goes to the section's stack and moves the
    // focus back to the field that was edited.
    Key(view->QuestionField(2), Qt::Key_Z);
    QCOMPARE(Question(doc, 1), std::string("Q1"));
    QCOMPARE(Text(field), QStringLiteral("Q1"));
    QVERIFY(field->hasFocus());
    QVERIFY(!doc->IsModified());
}

void TestUndo::typingThenPagingThenUndo()
{
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenTest({{4, 8, EssayFile(8)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    QVERIFY(Focus(view->QuestionField(1)));
    Type(view->QuestionField(1), QStringLiteral(" typed"));
    // The focus is not moved by hand here: paging itself has to store the typed text in Q2 before
    // the row shows another question.
    Key(view->QuestionField(1), Qt::Key_PageDown, Qt::NoModifier);
    Key(view->QuestionField(1), Qt::Key_PageDown, Qt::NoModifier);
    // With eight questions and three rows, 6 is the last start that fills the page: Q6, Q7, Q8.
    QCOMPARE(view->Page().First(), 6);
    QCOMPARE(Question(doc, 2), std::string("Q2 typed"));
    // Row 1 now shows Q7, yet the undo must change Q2, so the step has to remember its question
    // and not just the row.
    Key(view->QuestionField(1), Qt::Key_Z);
    QCOMPARE(Question(doc, 2), std::string("Q2"));
    QCOMPARE(view->Page().First(), 1);
    QCOMPARE(Rows(view), (QStringList{"Q1", "Q2", "Q3"}));
    QVERIFY(view->QuestionField(1)->hasFocus());
    QCOMPARE(view->PageBar()->value(), 1);
    Key(view->QuestionField(1), Qt::Key_Y);
    QCOMPARE(Question(doc, 2), std::string("Q2 typed"));
}

void TestUndo::undoToTheSavedStateClearsTheMark()
{
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenTest({{0, 4, EssayFile(4)}}));
    CSectionView* view = fx.OpenSection(0);
    CQdSectionDoc* doc = view->GetDocument();
    QVERIFY(Focus(view->QuestionField(0)));
    // The saved state lies in mid-history: delete, save, insert. Undoing the insert reaches it,
    // one more undo goes past it and marks the document modified, and redoing the delete reaches
    // it again.
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    QVERIFY(fx.Route(Cmd::FileSave));
    const QByteArray saved = fx.ReadFile(QStringLiteral("BIO.001"));
    QVERIFY(!doc->IsModified());
    QVERIFY(fx.Enabled(Cmd::EditUndo)); // the save kept the history
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    QVERIFY(doc->IsModified());
    QVERIFY(fx.Route(Cmd::EditUndo));
    QVERIFY(!doc->IsModified());
    QVERIFY(fx.Route(Cmd::EditUndo));
    QVERIFY(doc->IsModified());
    QCOMPARE(Questions(doc), (QStringList{"Q1", "Q2", "Q3", "Q4"}));
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.001")), saved); // undo writes nothing
    QVERIFY(fx.Route(Cmd::EditRedo));
    QVERIFY(!doc->IsModified());
    // The insert undone earlier is still there to redo, after the delete.
    QCOMPARE(fx.MenuText(Cmd::EditRedo), QStringLiteral("&Redo Insert Question"));
}

// Under Xvfb (scripts/undo-screenshots.sh): the sample's Multiple Choice window
// with its question list and answer marks, and the Edit menu naming the step.
void TestUndo::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    UndoFixture fx;
    QVERIFY(fx.OpenSample(true));
    fx.app->MainFrame()->resize(1100, 760);
    const auto shoot = [&](const QString& name) {
        // Runs the event loop for a while so that pending layout and painting are done before the
        // picture is taken.
        QTest::qWait(300);
        ShootScreen(fx.app->MainFrame(), QSize(1100, 760), out + QLatin1Char('/') + name);
    };
    CSectionView* view = fx.OpenSection(1);
    QVERIFY(view);
    fx.Route(Cmd::ViewQuestionList);
    QMdiSubWindow* frame = fx.app->MainFrame()->MdiArea()->currentSubWindow();
    frame->move(0, 0);
    frame->resize(frame->width() + 60, frame->height() + 80);
    // The focus also picks the question that Delete Question removes below.
    QVERIFY(Focus(view->QuestionField(1)));
    shoot(QStringLiteral("mult-list-marks.png"));

    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    // Brings the menu texts up to date before the popup, so that Undo names the delete.
    fx.app->MainFrame()->UpdateCommandUI();
    for (QAction* menu : fx.app->MainFrame()->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Edit")) {
            QMenu* edit = menu->menu();
            // popup() returns at once, so timers drive the rest. The picture starts at 400 ms and
            // waits 300 ms more, about 700 in all; the menu must stay open until then and closes
            // at 1100.
            QTimer::singleShot(1100, edit, [edit] { edit->close(); });
            QTimer::singleShot(400, [&] { shoot(QStringLiteral("edit-menu-undo.png")); });
            edit->popup(fx.app->MainFrame()->menuBar()->mapToGlobal(
                fx.app->MainFrame()->menuBar()->actionGeometry(menu).bottomLeft()));
            // Keeps the event loop running past both timers; the picture's lambda refers to locals
            // of this function, so it must not return earlier.
            QTest::qWait(1500);
        }
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
