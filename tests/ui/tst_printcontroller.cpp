// The print seam: one kind of printer, and a job that reaches the view
// through its print hooks in order, whether printed or drawn for preview.
#include "core/common/CQdDocument.h"
#include "ui/framework/CPrintInfo.h"
#include "ui/framework/CView.h"
#include "ui/printing/CPrintController.h"
#include "qtprint/DefaultPaper.h"
#include "ui/printing/PrinterFactory.h"

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Records the hooks it is called through; its job has `pages` pages.
class RecordingView : public CView {
public:
    RecordingView(CQdDocument& doc, int pages, bool prepares) : CView(doc), m_nPages(pages), m_bPrepares(prepares) {}
    bool CanPrint() const override { return true; }
    bool OnPreparePrinting(CPrintInfo& info) override
    {
        calls << QStringLiteral("prepare%1").arg(info.m_bDirect ? " direct" : "");
        return m_bPrepares;
    }
    void OnBeginPrinting(QPainter& painter, CPrintInfo& info) override
    {
        calls << QStringLiteral("begin %1").arg(painter.device()->logicalDpiX());
        info.SetMaxPage(m_nPages);
    }
    void OnPrint(QPainter& painter, CPrintInfo& info) override
    {
        calls << QStringLiteral("page %1").arg(info.m_nCurPage);
        painter.drawText(100, 100, QStringLiteral("page %1").arg(info.m_nCurPage));
    }
    void OnEndPrinting(QPainter&, CPrintInfo&) override { calls << QStringLiteral("end"); }

    QStringList calls;

private:
    int m_nPages;
    bool m_bPrepares;
};

} // namespace

class TestPrintController : public QObject {
    Q_OBJECT
private slots:
    void printersWorkIn300UnitsPerInch();
    void directJobCallsEveryHookInOrder_data();
    void directJobCallsEveryHookInOrder();
    void programAndCommandLineTakeTheLocalesPaper_data();
    void programAndCommandLineTakeTheLocalesPaper();
};

void TestPrintController::printersWorkIn300UnitsPerInch()
{
    QCOMPARE(PrinterFactory::MakePrinter()->resolution(), 300);
    QTemporaryDir dir;
    const auto pdf = PrinterFactory::MakePdfPrinter(dir.filePath(QStringLiteral("x.pdf")));
    QCOMPARE(pdf->resolution(), 300);
    QCOMPARE(pdf->outputFormat(), QPrinter::PdfFormat);
}

void TestPrintController::directJobCallsEveryHookInOrder_data()
{
    QTest::addColumn<int>("pages");
    QTest::addColumn<bool>("prepares");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("three pages") << 3 << true
                                 << QStringList{"prepare direct", "begin 300", "page 1", "page 2", "page 3", "end"};
    QTest::newRow("nothing to print") << 0 << true << QStringList{"prepare direct", "begin 300", "end"};
    QTest::newRow("refused before the job") << 2 << false << QStringList{"prepare direct"};
}

void TestPrintController::directJobCallsEveryHookInOrder()
{
    QFETCH(int, pages);
    QFETCH(bool, prepares);
    QFETCH(QStringList, calls);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    CQdDocument doc;
    RecordingView view(doc, pages, prepares);
    const auto printer = PrinterFactory::MakePdfPrinter(path);
    // Direct: no print dialog, so nothing here waits for a user.
    QCOMPARE(CPrintController::Print(view, *printer, nullptr, true), prepares);
    QCOMPARE(view.calls, calls);
    QCOMPARE(QFileInfo::exists(path), prepares);
}

void TestPrintController::programAndCommandLineTakeTheLocalesPaper_data()
{
    QTest::addColumn<QByteArray>("lcAll");
    QTest::addColumn<QByteArray>("lcPaper");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<int>("paper");
    const int letter = QPageSize::Letter, a4 = QPageSize::A4;
    QTest::newRow("nothing set") << QByteArray() << QByteArray() << QByteArray() << a4;
    QTest::newRow("C") << QByteArray() << QByteArray() << QByteArray("C") << a4;
    QTest::newRow("POSIX") << QByteArray() << QByteArray() << QByteArray("POSIX") << a4;
    QTest::newRow("C.UTF-8") << QByteArray() << QByteArray() << QByteArray("C.UTF-8") << a4;
    QTest::newRow("en_US") << QByteArray() << QByteArray() << QByteArray("en_US.UTF-8") << letter;
    QTest::newRow("de_DE") << QByteArray() << QByteArray() << QByteArray("de_DE.UTF-8") << a4;
    QTest::newRow("en_GB") << QByteArray() << QByteArray() << QByteArray("en_GB.UTF-8") << a4;
    QTest::newRow("LC_PAPER over LANG") << QByteArray() << QByteArray("en_US.UTF-8") << QByteArray("de_DE.UTF-8") << letter;
    QTest::newRow("LC_PAPER A4") << QByteArray() << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << a4;
    QTest::newRow("LC_ALL over both") << QByteArray("C") << QByteArray("en_US.UTF-8") << QByteArray("en_US.UTF-8") << a4;
}

void TestPrintController::programAndCommandLineTakeTheLocalesPaper()
{
    QFETCH(QByteArray, lcAll);
    QFETCH(QByteArray, lcPaper);
    QFETCH(QByteArray, lang);
    QFETCH(int, paper);
    // The locale of this row, the process's own again afterwards.
    struct Locale {
        const char* names[3] = {"LC_ALL", "LC_PAPER", "LANG"};
        QByteArray saved[3];
        Locale(const QByteArray (&values)[3])
        {
            for (int i = 0; i < 3; ++i) {
                saved[i] = qgetenv(names[i]);
                Set(names[i], values[i]);
            }
        }
        ~Locale()
        {
            for (int i = 0; i < 3; ++i) Set(names[i], saved[i]);
        }
        static void Set(const char* name, const QByteArray& value)
        {
            if (value.isEmpty()) qunsetenv(name);
            else qputenv(name, value);
        }
    } const locale({lcAll, lcPaper, lang});
    const auto wanted = static_cast<QPageSize::PageSizeId>(paper);
    QCOMPARE(DefaultPaper(), wanted);
    // The command line without --paper, and with it: the option wins.
    QCOMPARE(PaperNamed(""), wanted);
    QCOMPARE(PaperNamed("letter"), QPageSize::Letter);
    QCOMPARE(PaperNamed("a4"), QPageSize::A4);
    // The program: its PDF printer, and its printer where none is installed.
    QTemporaryDir dir;
    QCOMPARE(PrinterFactory::MakePdfPrinter(dir.filePath(QStringLiteral("x.pdf")))->pageLayout().pageSize().id(), wanted);
    if (!PrinterFactory::HasInstalledPrinter())
        QCOMPARE(PrinterFactory::MakePrinter()->pageLayout().pageSize().id(), wanted);
}

QTEST_MAIN(TestPrintController)
#include "tst_printcontroller.moc"
