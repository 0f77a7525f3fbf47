// The Batch Tests dialog: one counter per section that follows the list's
// selection, their total, and the framework's check of the number of tests.
#include "RecordingPrompter.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/batch/CBatchTestsDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QtTest>

namespace {

// A test in memory with three sections.
struct ThreeSections {
    CQdIdxDoc doc;
    ThreeSections()
    {
        doc.OnNewDocument();
        doc.AddSection(kEssay, 10, "A", ".001");
        doc.AddSection(kTrueFalse, 5, "B", ".002");
        doc.AddSection(kMatching, 8, "C", ".003");
    }
};

} // namespace

class TestBatchTests : public QObject {
    Q_OBJECT
private slots:
    void opensWithItsDefaults();
    void countersFollowTheSelection();
    void numberOfTestsIsChecked_data();
    void numberOfTestsIsChecked();
    void totalFollowsEveryKeystroke();
};

void TestBatchTests::opensWithItsDefaults()
{
    ThreeSections t;
    std::vector<int16_t> counters;
    CBatchTestsDialog dlg(t.doc, counters);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("Batch Tests"));
    QCOMPARE(dlg.List()->count(), 3);
    QCOMPARE(dlg.List()->item(1)->text(), QStringLiteral("True/False - B (5)"));
    QCOMPARE(dlg.List()->currentRow(), 0);
    QCOMPARE(dlg.CountEdit()->text(), QStringLiteral("0"));
    QCOMPARE(dlg.CountEdit()->selectedText(), QStringLiteral("0"));
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("0"));
    QVERIFY(dlg.TotalEdit()->isReadOnly());
    QVERIFY(dlg.RandomizeBox()->isChecked());
    QVERIFY(!dlg.ShuffleChoicesBox()->isChecked());
    QCOMPARE(dlg.TestsEdit()->text(), QStringLiteral("1"));
    QCOMPARE(counters, (std::vector<int16_t>{0, 0, 0}));
    for (int id : {199, 200, 201, 202, 215}) QVERIFY(dlg.findChild<QWidget*>(QString::number(id)));
}

void TestBatchTests::countersFollowTheSelection()
{
    RecordingPrompter prompter;
    ThreeSections t;
    std::vector<int16_t> counters;
    CBatchTestsDialog dlg(t.doc, counters);
    dlg.CountEdit()->setText(QStringLiteral("3"));
    dlg.List()->setCurrentRow(2);
    QCOMPARE(dlg.CountEdit()->text(), QStringLiteral("0"));
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("3"));
    dlg.CountEdit()->setText(QStringLiteral("20")); // more than the section has: kept
    dlg.List()->setCurrentRow(1);
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("23"));
    dlg.CountEdit()->setText(QStringLiteral("lots")); // no number reads as 0
    dlg.List()->setCurrentRow(0);
    QCOMPARE(dlg.CountEdit()->text(), QStringLiteral("3"));
    QCOMPARE(dlg.CountEdit()->selectedText(), QStringLiteral("3"));
    dlg.CountEdit()->setText(QStringLiteral("4"));
    dlg.RandomizeBox()->setChecked(false);
    dlg.ShuffleChoicesBox()->setChecked(true);
    dlg.TestsEdit()->setText(QStringLiteral("5"));
    dlg.accept(); // OK stores the field of the selected line too
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(counters, (std::vector<int16_t>{4, 0, 20}));
    QVERIFY(!dlg.Randomize());
    QVERIFY(dlg.ShuffleChoices());
    QCOMPARE(dlg.NumberOfTests(), 5);
    QVERIFY(prompter.messages.empty());
}

void TestBatchTests::totalFollowsEveryKeystroke()
{
    RecordingPrompter prompter;
    ThreeSections t;
    std::vector<int16_t> counters;
    CBatchTestsDialog dlg(t.doc, counters);
    dlg.CountEdit()->selectAll();
    QTest::keyClicks(dlg.CountEdit(), QStringLiteral("1"));
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("1"));
    QTest::keyClicks(dlg.CountEdit(), QStringLiteral("2"));
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("12"));
    QTest::keyClick(dlg.CountEdit(), Qt::Key_Backspace);
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("1"));
    dlg.List()->setCurrentRow(2);
    dlg.CountEdit()->selectAll();
    QTest::keyClicks(dlg.CountEdit(), QStringLiteral("4"));
    QCOMPARE(dlg.TotalEdit()->text(), QStringLiteral("5"));
    QVERIFY(prompter.messages.empty());
}

void TestBatchTests::numberOfTestsIsChecked_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("0") << "0" << "Please enter an integer between 1 and 99.";
    QTest::newRow("100") << "100" << "Please enter an integer between 1 and 99.";
    QTest::newRow("-3") << "-3" << "Please enter an integer between 1 and 99.";
    QTest::newRow("text") << "five" << "Please enter an integer.";
    QTest::newRow("empty") << "" << "Please enter an integer.";
}

void TestBatchTests::numberOfTestsIsChecked()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    ThreeSections t;
    std::vector<int16_t> counters;
    CBatchTestsDialog dlg(t.doc, counters);
    dlg.TestsEdit()->setText(typed);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Rejected)); // still open: not accepted
    QCOMPARE(prompter.Texts(), std::vector<std::string>{message.toStdString()});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    dlg.TestsEdit()->setText(QStringLiteral("99"));
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.NumberOfTests(), 99);
}

QTEST_MAIN(TestBatchTests)
#include "tst_batchtests.moc"
