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
#include <QTemporaryDir>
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
    void sharesTheHeadingOnlyAmongBatchTestsByName();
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

// Batch files in capitals share the heading; the teacher's TEMP10 is neither
// printed nor changed, and said so once; a link named like a heading file is
// replaced, its target left alone.
void TestPrintBatch::sharesTheHeadingOnlyAmongBatchTestsByName()
{
    if (PrinterFactory::HasInstalledPrinter()) QSKIP("a printer is installed: the batch would go to it");
    RecordingPrompter prompter;
    ShellFixture fx;
    MakeBatch(fx.dir.path(), 3);
    QDir dir(fx.dir.path());
    for (const QString& name : dir.entryList({QStringLiteral("temp0[12].*")}, QDir::Files))
        QVERIFY(dir.rename(name, name.toUpper()));
    QTemporaryDir outside;
    const QString target = outside.path() + QStringLiteral("/own.hed");
    QFile own(target);
    QVERIFY(own.open(QIODevice::WriteOnly) && own.write("the teacher's heading") > 0);
    own.close();
    QVERIFY(QFile::remove(fx.Path(QStringLiteral("temp03.hed"))));
    QVERIFY(QFile::link(target, fx.Path(QStringLiteral("temp03.hed"))));
    // The first test's heading written after OK goes to a file of its own.
    const QString firstTarget = outside.path() + QStringLiteral("/first.hed");
    QVERIFY(QFile::copy(fx.Path(QStringLiteral("TEMP01.HED")), firstTarget));
    const QByteArray firstBefore = fx.ReadFile(QStringLiteral("TEMP01.HED"));
    QVERIFY(QFile::link(firstTarget, fx.Path(QStringLiteral("TEMP01.hed"))));
    fx.WriteFile(QStringLiteral("TEMP02.HED"), "spoiled");
    QByteArray mine = "My own unit";
    mine.resize(52, '\0');
    fx.WriteFile(QStringLiteral("TEMP10.IDX"), mine);
    fx.WriteFile(QStringLiteral("TEMP10.HED"), "mine");
    auto app = fx.Start();
    prompter.Clear();
    fx.chooser.answers = {fx.dir.path()};
    WhenModalShows<CPageSetupDlg>([&](CPageSetupDlg* dlg) {
        qobject_cast<QLineEdit*>(dlg->Control(CPageSetupDlg::IDC_TEACHER))->setText(QStringLiteral("Mr. Okafor"));
        dlg->accept();
    });
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintBatch));

    QCOMPARE(prompter.Texts(),
             (std::vector<std::string>{"TEMP10 is not a batch test; it was left as it is",
                                       "Printing is complete\n\nThe PDF files are in " + fx.dir.path().toStdString() +
                                           "/"}));
    QVERIFY(!QFileInfo(fx.Path(QStringLiteral("TEMP01.hed"))).isSymLink());
    const QByteArray first = fx.ReadFile(QStringLiteral("TEMP01.hed"));
    QVERIFY(first.contains("Mr. Okafor"));
    QFile firstKept(firstTarget);
    QVERIFY(firstKept.open(QIODevice::ReadOnly));
    QCOMPARE(firstKept.readAll(), firstBefore);
    QCOMPARE(fx.ReadFile(QStringLiteral("TEMP02.HED")), first);
    QVERIFY(!QFileInfo(fx.Path(QStringLiteral("temp03.hed"))).isSymLink());
    QCOMPARE(fx.ReadFile(QStringLiteral("temp03.hed")), first);
    QFile kept(target);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the teacher's heading"));
    QCOMPARE(fx.ReadFile(QStringLiteral("TEMP10.IDX")), mine);
    QCOMPARE(fx.ReadFile(QStringLiteral("TEMP10.HED")), QByteArray("mine"));
    for (const QString& name : dir.entryList(QDir::Files))
        QVERIFY2(!name.contains(QStringLiteral("10.pdf"), Qt::CaseInsensitive), qPrintable(name));
}

QTEST_MAIN(TestPrintBatch)
#include "tst_printbatch.moc"
