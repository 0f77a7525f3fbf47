// Print Batch: one shared page setup, then every batch test of the chosen
// directory opened, printed without the dialog and closed again.
#include "RecordingPrompter.h"
#include "ShellFixture.h"
#include "WhenModalShows.h"
#include "core/batch/CBatchGenerator.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/printing/CPageSetupDlg.h"
#include "ui/printing/PrinterFactory.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Three batch tests of the sample beside it, made by the generator.
void MakeBatch(const QString& dir, int tests)
{
    for (const char* ext : {"idx", "hed", "001", "002", "003", "004", "005", "006"})
        QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.") + ext, dir + "/BIOLOGY." + ext);
    CQdIdxDoc source;
    QVERIFY(source.OnOpenDocument((dir + "/BIOLOGY.idx").toStdString()));
    BatchRequest request;
    request.m_pSource = &source;
    request.m_nTests = tests;
    request.m_counters = {1, 1, 1, 1, 1, 1};
    request.m_nSeed = 3;
    QVERIFY(CBatchGenerator().Run(request));
}

} // namespace

class TestPrintBatch : public QObject {
    Q_OBJECT
private slots:
    void printsEveryTestWithOnePageSetup_data();
    void printsEveryTestWithOnePageSetup();
    void noBatchTestsInTheDirectory();
};

void TestPrintBatch::printsEveryTestWithOnePageSetup_data()
{
    QTest::addColumn<bool>("ok");
    QTest::newRow("OK rewrites the first heading file (as keys)") << true;
    QTest::newRow("Cancel still shares it") << false;
}

void TestPrintBatch::printsEveryTestWithOnePageSetup()
{
    QFETCH(bool, ok);
    if (PrinterFactory::HasInstalledPrinter()) QSKIP("a printer is installed: the batch would go to it");
    RecordingPrompter prompter;
    ShellFixture fx;
    MakeBatch(fx.dir.path(), 3);
    fx.WriteFile(QStringLiteral("temp03.hed"), "spoiled");
    auto app = fx.Start();
    prompter.Clear();
    fx.chooser.answers = {fx.dir.path()};
    bool titleHidden = false;
    WhenModalShows<CPageSetupDlg>([&](CPageSetupDlg* dlg) {
        titleHidden = dlg->Control(CPageSetupDlg::IDC_TITLE)->isHidden();
        qobject_cast<QLineEdit*>(dlg->Control(CPageSetupDlg::IDC_TEACHER))->setText(QStringLiteral("Mr. Okafor"));
        qobject_cast<QAbstractButton*>(dlg->Control(CPageSetupDlg::IDC_OUTPUT_KEY))->setChecked(true);
        if (ok)
            dlg->accept();
        else
            dlg->reject();
    });
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintBatch));

    QCOMPARE(fx.chooser.lastTitle, QStringLiteral("Batch Test Path"));
    QVERIFY(titleHidden);
    // Without a printer the pages are files, named after the output type,
    // and the message says where they are.
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Printing is complete\n\nThe PDF files are in " +
                                                        fx.dir.path().toStdString() + "/"});
    QCOMPARE(prompter.messages.back().icon, MsgIcon::Information);
    for (const QString name : {"TEMP01", "TEMP02", "TEMP03"}) {
        const QString pdf = name + (ok ? QStringLiteral("-key.pdf") : QStringLiteral(".pdf"));
        QVERIFY2(QFile(fx.Path(pdf)).size() > 1000, qPrintable(pdf));
    }
    QCOMPARE(QDir(fx.dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size(), 3);
    // Every window closed again.
    QCOMPARE(app->MainFrame()->MdiArea()->subWindowList().size(), 0);
    // One heading file for all, holding the teacher only after OK.
    const QByteArray first = fx.ReadFile(QStringLiteral("temp01.hed"));
    QCOMPARE(fx.ReadFile(QStringLiteral("temp02.hed")), first);
    QCOMPARE(fx.ReadFile(QStringLiteral("temp03.hed")), first);
    QCOMPARE(first.contains("Mr. Okafor"), ok);
    // Each test keeps its own title.
    CQdIdxDoc third;
    QVERIFY(third.OnOpenDocument(fx.Path(QStringLiteral("temp03.idx")).toStdString()));
    QVERIFY(QByteArray::fromStdString(third.GetTestTitle()).endsWith(" - 03"));
}

void TestPrintBatch::noBatchTestsInTheDirectory()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteFile(QStringLiteral("TEMPLATE.IDX"), "dummy");
    auto app = fx.Start();
    prompter.Clear();
    fx.chooser.answers = {fx.dir.path()};
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintBatch));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"No batch tests found in this directory"});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(fx.ReadFile(QStringLiteral("TEMPLATE.IDX")), QByteArray("dummy"));
    // Cancel in the directory chooser ends the command quietly.
    prompter.Clear();
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintBatch));
    QVERIFY(prompter.messages.empty());
}

QTEST_MAIN(TestPrintBatch)
#include "tst_printbatch.moc"
