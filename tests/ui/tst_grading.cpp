// The grading window on a real scan: a sheet filled in and scanned by the
// fake scanner, read, saved, reopened; the review decided by a click on a
// bubble and by a key; the scores exported; the grading file reopened with
// its decisions, and a spoiled one kept aside.
#include "FakeScan.h"
#include "RecordingPrompter.h"
#include "SheetTestFiles.h"
#include "ShellFixture.h"
#include "core/grading/GradingFile.h"
#include "core/grading/GradingReports.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/grading/CGradedPageView.h"
#include "ui/grading/CGradingWindow.h"
#include "ui/grading/CItemAnalysisView.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

namespace {

const QSizeF kLetter = CSheetPainter::PaperPoints(QPageSize::Letter);

CGradingWindow* Start(const CQdIdxDoc& doc, IFileChooser& chooser)
{
    return CGradingWindow::Start(doc, SheetOptions{}, kLetter.width(), kLetter.height(), chooser, nullptr);
}

QString ScoreOf(const CGradingWindow& w, int row) { return w.Students()->item(row, 2)->text(); }

} // namespace

class TestGrading : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void reviewByClickAndKeyExportAndReopen();
    void spoiledGradingFileIsKeptAside();
    void screenshots();

private:
    ShellFixture fx;
    CQdIdxDoc doc;
    QString scan;
};

void TestGrading::initTestCase()
{
    // Keys A C E A; the essay scores 0 to 5.
    using F = QuestionFields;
    CSheetTestFiles t(fx.dir.path().toStdString() + "/", "CLASS");
    std::vector<QuestionFields> choices;
    for (int k : {0, 2, 4, 0}) choices.push_back(F::Choices("Pick", {"one", "two", "three", "four", "five"}, k));
    QVERIFY(t.AddSection(kMultipleChoice, choices, "Choices") &&
            t.AddSection(kEssay, {F::Text("Why?", "Because")}, "Essay") && t.Save());
    QVERIFY(doc.OnOpenDocument(fx.Path(QStringLiteral("CLASS.idx")).toStdString()));

    // Question 2 with C and a light mark on D, question 3 with A and B both
    // filled: two marks to review.
    FakeAnswers answers;
    std::string error;
    QVERIFY(ParseFakeAnswers("1:1=A,1:2=C+light:D,1:3=A+B,1:4=B,2:1=3", answers, error));
    answers.strStudent = "123456";
    const SheetPrintJob job = SheetPrintJob::Make(doc, SheetOptions{}, kLetter);
    FakeScanOptions options;
    options.nSeed = 3;
    QImage image;
    QVERIFY2(MakeFakeScan(job, 0, answers, options, image, error), error.c_str());
    scan = fx.Path(QStringLiteral("scan.png"));
    QVERIFY(image.save(scan));
}

void TestGrading::reviewByClickAndKeyExportAndReopen()
{
    RecordingPrompter prompter;
    const QString gradingFile = fx.Path(QStringLiteral("CLASS-grading.json"));
    {
        std::unique_ptr<CGradingWindow> w(Start(doc, fx.chooser));
        QVERIFY(w);
        w->AddScans({scan});
        QVERIFY(QFile::exists(gradingFile));
    }
    std::unique_ptr<CGradingWindow> w(Start(doc, fx.chooser));
    QVERIFY(w);
    w->resize(1200, 800);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCOMPARE(w->Students()->rowCount(), 1);
    QCOMPARE(w->Students()->item(0, 0)->text(), QStringLiteral("123456"));
    QVERIFY(w->Students()->item(0, 3)->text().contains(QStringLiteral("review")));
    QCOMPARE(ScoreOf(*w, 0), QStringLiteral("4 / 9")); // A right, B wrong, essay 3; two marks undecided
    QCOMPARE(w->ReviewCount(), 2);
    QVERIFY(w->ReviewText()->text().contains(QStringLiteral("question 2 of section 1")));
    QVERIFY(!w->ReviewCrop()->pixmap().isNull());
    QCOMPARE(static_cast<int>(w->ChoiceButtons().size()), 6); // A to E and None

    // A click on C of the row under review decides it.
    const QuestionGrade& q2 = w->Session().Result().students[0].questions[1];
    const QRectF c = w->PageView()->BubbleRect(q2, 2);
    QVERIFY(!c.isEmpty());
    QTest::mouseClick(w->PageView(), Qt::LeftButton, {}, c.center().toPoint());
    QCOMPARE(w->ReviewCount(), 1);
    QCOMPARE(ScoreOf(*w, 0), QStringLiteral("5 / 9"));
    QVERIFY(w->ReviewText()->text().contains(QStringLiteral("question 3 of section 1: multiple")));

    // The key E decides the next: E is the key, so it counts right.
    QTest::keyClick(w.get(), Qt::Key_E);
    QCOMPARE(w->ReviewCount(), 0);
    QCOMPARE(ScoreOf(*w, 0), QStringLiteral("6 / 9"));
    QVERIFY(w->Students()->item(0, 3)->text().isEmpty());
    QVERIFY(prompter.messages.empty());

    // Exported as the command line writes them.
    fx.chooser.answers = {fx.Path(QStringLiteral("scores.csv")), fx.Path(QStringLiteral("gradebook.csv"))};
    QVERIFY(w->OnExport(false));
    QVERIFY(w->OnExport(true));
    QCOMPARE(fx.ReadFile(QStringLiteral("scores.csv")),
             QByteArray("student,version,score,maximum,percent,review\n123456,0,6,9,66.7,\n"));
    QCOMPARE(fx.ReadFile(QStringLiteral("gradebook.csv")), QByteArray("ID number,Unit Test\n123456,6\n"));

    // Item analysis: a row per question, a bar per question.
    w->Tabs()->setCurrentIndex(1);
    QCOMPARE(w->Analysis()->Table()->rowCount(), 5);
    const auto* bars = qobject_cast<QBarSeries*>(w->Analysis()->DifficultyChart()->series().value(0));
    QVERIFY(bars);
    QCOMPARE(bars->barSets().value(0)->count(), 5);

    // Reopened: the decisions are there, nothing left to review.
    w.reset();
    std::unique_ptr<CGradingWindow> again(Start(doc, fx.chooser));
    QVERIFY(again);
    QCOMPARE(again->ReviewCount(), 0);
    QCOMPARE(ScoreOf(*again, 0), QStringLiteral("6 / 9"));
    QCOMPARE(again->Session().File().decisions.size(), size_t(2));
    QCOMPARE(again->Session().File().scans, std::vector<std::string>{scan.toStdString()});
}

void TestGrading::spoiledGradingFileIsKeptAside()
{
    RecordingPrompter prompter;
    const QByteArray spoiled = "{\"format\": \"quindale-grading\", \"version\": 1, \"tests\": [";
    fx.WriteFile(QStringLiteral("CLASS-grading.json"), spoiled);
    std::unique_ptr<CGradingWindow> w(Start(doc, fx.chooser));
    QVERIFY(w);
    QCOMPARE(prompter.messages.size(), size_t(1));
    const std::string path = fx.Path(QStringLiteral("CLASS-grading.json")).toStdString();
    QCOMPARE(prompter.messages[0].text, "The grading file " + path + " cannot be used: line 1: unexpected end\n\nIt is kept as " +
                                            path + ".bad; a new grading starts.");
    QCOMPARE(fx.ReadFile(QStringLiteral("CLASS-grading.json.bad")), spoiled);
    QCOMPARE(w->Students()->rowCount(), 0);
    QCOMPARE(w->Session().File().tests, std::vector<std::string>{doc.GetPathName()});
}

// Only for scripts/grade-screenshots.sh: a class of eight in one PDF.
void TestGrading::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    const char* const classAnswers[] = {
        "1:1=A,1:2=C,1:3=E,1:4=C,2:1=5",       "1:1=A,1:2=C+light:D,1:3=B,1:4=A,2:1=4",
        "1:1=B,1:2=C,1:3=E,1:4=C,2:1=3",       "1:1=A,1:2=D,1:3=A+B,1:4=A,2:1=2",
        "1:1=A,1:2=C,1:3=D,1:4=B,2:1=4",       "1:1=C,1:2=C,1:3=E,1:4=A,2:1=1",
        "1:1=A,1:2=B,1:3=E,1:4=half:A,2:1=5",  "1:1=A,1:2=C,1:3=B,1:4=D,2:1=3"};
    const SheetPrintJob job = SheetPrintJob::Make(doc, SheetOptions{}, kLetter);
    std::vector<QImage> pages;
    for (int i = 0; i < 8; ++i) {
        FakeAnswers answers;
        std::string error;
        QVERIFY(ParseFakeAnswers(classAnswers[i], answers, error));
        answers.strStudent = "10020" + std::to_string(i + 1);
        FakeScanOptions options;
        options.nSeed = 40 + static_cast<unsigned>(i);
        options.pose = RandomPose(options.nSeed);
        options.nJpegQuality = 0; // compressed once, as the PDF is written
        QImage image;
        QVERIFY2(MakeFakeScan(job, 0, answers, options, image, error), error.c_str());
        pages.push_back(image);
    }
    std::vector<std::string> written;
    std::string error;
    const std::string pdf = fx.Path(QStringLiteral("class.pdf")).toStdString();
    QVERIFY2(WriteFakeScans(pages, 200, 60, pdf, written, error), error.c_str());
    QFile::remove(fx.Path(QStringLiteral("CLASS-grading.json")));

    std::unique_ptr<CGradingWindow> w(Start(doc, fx.chooser));
    QVERIFY(w);
    w->resize(1260, 860);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->AddScans({QString::fromStdString(pdf)});
    QTest::qWait(300);
    w->grab().save(out + QStringLiteral("/grade-window.png"));
    w->NextMark(1);
    QTest::qWait(300);
    w->grab().save(out + QStringLiteral("/grade-review.png"));
    w->Tabs()->setCurrentIndex(1);
    w->Analysis()->Table()->setCurrentCell(2, 0);
    QTest::qWait(500);
    w->grab().save(out + QStringLiteral("/grade-analysis.png"));
}

QTEST_MAIN(TestGrading)
#include "tst_grading.moc"
