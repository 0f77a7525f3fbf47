// The print seam: one kind of printer, and a job that reaches the view
// through its print hooks in order, whether printed or drawn for preview.
#include "core/common/CQdDocument.h"
#include "ui/framework/CPrintInfo.h"
#include "ui/framework/CView.h"
#include "ui/printing/CPrintController.h"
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

QTEST_MAIN(TestPrintController)
#include "tst_printcontroller.moc"
