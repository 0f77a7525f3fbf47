// Answer sheets through Qt: the PDF read back as pixels (rings, marks and
// the QR code where the layout says), the sheet dialog, and the answer
// sheet choices of Page Setup, Batch Tests and Print Batch.
#include "RecordingPrompter.h"
#include "SheetTestFiles.h"
#include "ShellFixture.h"
#include "WhenModalShows.h"
#include "core/batch/CBatchGenerator.h"
#include "core/sheets/SheetQr.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/batch/CBatchTestsDialog.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/printing/CPageSetupDlg.h"
#include "qtprint/CSheetPainter.h"
#include "ui/printing/PrinterFactory.h"
#include "ui/sheets/CSheetDialog.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include <cmath>

namespace {

constexpr double kDpi = 150;

// A page rendered by pdftoppm as 8-bit grey pixels.
struct GreyPage {
    int width = 0, height = 0;
    QByteArray pixels;
    int At(double xPt, double yPt) const
    {
        const int x = static_cast<int>(std::lround(xPt * kDpi / 72)), y = static_cast<int>(std::lround(yPt * kDpi / 72));
        if (x < 0 || y < 0 || x >= width || y >= height) return 255;
        return static_cast<unsigned char>(pixels[y * width + x]);
    }
};

bool Render(const QString& pdf, int page, GreyPage& out)
{
    const QString base = pdf + QStringLiteral("-page");
    if (QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(kDpi), QStringLiteral("-gray"),
                                                      QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                      QString::number(page), QStringLiteral("-singlefile"), pdf, base}) != 0)
        return false;
    QFile file(base + QStringLiteral(".pgm"));
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    // "P5\n<w> <h>\n255\n" then the pixels.
    const QList<QByteArray> head = bytes.left(64).split('\n');
    const QList<QByteArray> size = head.value(1).split(' ');
    out.width = size.value(0).toInt();
    out.height = size.value(1).toInt();
    const qsizetype start = head.value(0).size() + head.value(1).size() + head.value(2).size() + 3;
    out.pixels = bytes.mid(start);
    return out.pixels.size() == qsizetype(out.width) * out.height;
}

// Dark on the ring in (nearly) every direction; light inside, or dark
// when filled.
void CheckBubble(const GreyPage& page, double x, double y, double r, bool filled)
{
    int ringDark = 0;
    for (int a = 0; a < 16; ++a) {
        const double angle = a * M_PI / 8;
        int darkest = 255;
        for (double d = -1.2; d <= 1.2; d += 0.3)
            darkest = std::min(darkest, page.At(x + (r + d) * std::cos(angle), y + (r + d) * std::sin(angle)));
        if (darkest < 128) ++ringDark;
    }
    QVERIFY2(ringDark >= 15, qPrintable(QStringLiteral("ring at %1,%2").arg(x).arg(y)));
    for (int a = 0; a < 8; ++a) {
        const double angle = a * M_PI / 4 + M_PI / 8;
        const int inside = page.At(x + 0.55 * r * std::cos(angle), y + 0.55 * r * std::sin(angle));
        if (filled) QVERIFY2(inside < 80, qPrintable(QStringLiteral("filled at %1,%2").arg(x).arg(y)));
        else QVERIFY2(inside > 140, qPrintable(QStringLiteral("inside at %1,%2: %3").arg(x).arg(y).arg(inside)));
    }
}

} // namespace

class TestAnswerSheets : public QObject {
    Q_OBJECT
private slots:
    void pdfShowsWhatTheLayoutSays_data();
    void pdfShowsWhatTheLayoutSays();
    void dialogMakesThePdfAfterTheWarning();
    void menuCommandOpensTheDialogWithTheSetting();
    void pageSetupKeepsTheDigitsAndOffersSheetsForBatches();
    void batchCommandsWriteASheetPerVersion();
};

void TestAnswerSheets::pdfShowsWhatTheLayoutSays_data()
{
    QTest::addColumn<bool>("key");
    QTest::addColumn<int>("digits");
    QTest::addColumn<bool>("a4");
    QTest::newRow("sheet, Letter") << false << 6 << false;
    QTest::newRow("key, 10 digits") << true << 10 << false;
    QTest::newRow("no student number, A4") << false << 0 << true;
}

void TestAnswerSheets::pdfShowsWhatTheLayoutSays()
{
    QFETCH(bool, key);
    QFETCH(int, digits);
    QFETCH(bool, a4);
    RecordingPrompter prompter;
    QTemporaryDir dir;
    CSheetTestFiles files(dir.path().toStdString() + "/", "temp07");
    QVERIFY(files.AddEveryType());
    QVERIFY(files.Save());
    SheetOptions options;
    options.bKey = key;
    options.nIdDigits = digits;
    const QPageSize::PageSizeId paper = a4 ? QPageSize::A4 : QPageSize::Letter;
    const std::vector<SheetPrintJob> sheets{SheetPrintJob::Make(files.Doc(), options, CSheetPainter::PaperPoints(paper))};
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QVERIFY(CSheetPainter::SaveSheetsPdf(sheets, 1, paper, pdf.toStdString()));

    const CSheetLayout& layout = sheets[0].layout;
    QCOMPARE(int(layout.Pages().size()), 1);
    const SheetPage& page = layout.Pages()[0];
    GreyPage image;
    QVERIFY(Render(pdf, 1, image));
    QCOMPARE(image.width, int(std::lround(layout.PageWidth() * kDpi / 72)));
    for (const auto& b : page.id) CheckBubble(image, b.x, b.y, b.r, false);
    for (const auto& b : page.bubbles) CheckBubble(image, b.x, b.y, b.r, b.bFilled);
    for (const auto& b : page.scores) CheckBubble(image, b.x, b.y, b.r, false);
    QCOMPARE(int(page.id.size()), digits * 10);
    int filled = 0;
    for (const auto& b : page.bubbles) filled += b.bFilled;
    QCOMPARE(filled, key ? 8 : 0);
    for (const SheetMark& m : page.marks) {
        for (double dx = -0.4; dx <= 0.4; dx += 0.2)
            for (double dy = -0.4; dy <= 0.4; dy += 0.2) QVERIFY(image.At(m.x + dx * m.size, m.y + dy * m.size) < 60);
        QVERIFY(image.At(m.x - m.size, m.y) > 200);
        QVERIFY(image.At(m.x, m.y + m.size) > 200);
    }

    const ZXing::Result read = ZXing::ReadBarcode(
        {reinterpret_cast<const uint8_t*>(image.pixels.constData()), image.width, image.height, ZXing::ImageFormat::Lum});
    QVERIFY(read.isValid());
    QCOMPARE(read.format(), ZXing::BarcodeFormat::QRCode);
    SheetQrFields fields;
    QVERIFY(SheetQrFields::FromText(read.text(), fields));
    QCOMPARE(fields.nFormat, 1);
    QCOMPARE(fields.strTest, sheets[0].content.strTestId);
    QCOMPARE(fields.nVersion, 7);
    QCOMPARE(fields.nPage, 1);
    QCOMPARE(fields.nPages, 1);
    // Where the layout put it.
    const auto& corner = read.position().topLeft();
    QVERIFY(std::abs(corner.x * 72 / kDpi - (page.qr.x - page.qr.size / 2)) < 3);
    QVERIFY(std::abs(corner.y * 72 / kDpi - (page.qr.y - page.qr.size / 2)) < 3);
    QVERIFY(prompter.messages.empty());
}

void TestAnswerSheets::dialogMakesThePdfAfterTheWarning()
{
    RecordingPrompter prompter;
    QTemporaryDir dir;
    CSheetTestFiles files(dir.path().toStdString() + "/");
    QVERIFY(files.AddEveryType());
    QVERIFY(files.Save());
    const auto printer = PrinterFactory::MakePrinter();
    ScriptedChooser chooser;
    CSheetDialog dlg(files.Doc(), *printer, chooser, 8);
    QCOMPARE(dlg.DigitsBox()->value(), 8);
    QCOMPARE(dlg.EssayPointsBox()->value(), 5);
    QCOMPARE(dlg.IdentPointsBox()->value(), 1);
    QVERIFY(dlg.OpenQuestionsBox()->isChecked());
    dlg.OpenQuestionsBox()->setChecked(false);
    QVERIFY(!dlg.EssayPointsBox()->isEnabled());
    dlg.OpenQuestionsBox()->setChecked(true);
    dlg.DigitsBox()->setValue(0);
    dlg.EssayPointsBox()->setValue(3);
    dlg.CopiesBox()->setValue(2);
    const SheetOptions options = dlg.Options();
    QCOMPARE(options.nIdDigits, 0);
    QCOMPARE(options.nEssayPoints, 3);
    QVERIFY(options.bOpenQuestions);

    // The Multiple Choice question keyed to a choice that does not print:
    // warned about, and Cancel makes nothing.
    const QString pdf = dir.filePath(QStringLiteral("sheets.pdf"));
    chooser.answers = {pdf};
    prompter.script = {MsgAnswer::Cancel};
    QVERIFY(!dlg.OnPdf());
    QCOMPARE(prompter.messages.size(), size_t(1));
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(prompter.messages[0].buttons, MsgButtons::OkCancel);
    QVERIFY(prompter.messages[0].text.find("Question 2 of section 2 (Choices)") != std::string::npos);
    QVERIFY(!QFile::exists(pdf));

    prompter.script = {MsgAnswer::Ok};
    dlg.PdfButton()->click();
    QCOMPARE(chooser.lastTitle, QStringLiteral("Save Answer Sheets"));
    QVERIFY(QFile::exists(pdf));
    // Two copies of a one-page sheet.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished());
    QVERIFY(info.readAllStandardOutput().contains("Pages:           2"));
}

void TestAnswerSheets::menuCommandOpensTheDialogWithTheSetting()
{
    RecordingPrompter prompter;
    ShellFixture fx;
    fx.WriteFile(QStringLiteral("quindale.ini"), "[Options]\nStudentNumberDigits=9\n");
    for (const char* ext : {"idx", "hed", "001", "002", "003", "004", "005", "006"})
        QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.") + ext, fx.Path(QStringLiteral("BIOLOGY.") + ext));
    auto app = fx.Start({fx.Path(QStringLiteral("BIOLOGY.idx"))});
    QVERIFY(app);
    int digits = -1;
    WhenModalShows<CSheetDialog>([&](CSheetDialog* dlg) {
        digits = dlg->DigitsBox()->value();
        dlg->reject();
    });
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintAnswerSheets));
    QCOMPARE(digits, 9);
}

void TestAnswerSheets::pageSetupKeepsTheDigitsAndOffersSheetsForBatches()
{
    RecordingPrompter prompter;
    for (bool batch : {false, true}) {
        CQdIdxDoc doc;
        doc.SetNewTestDefaults();
        CPageSetupDlg dlg(&doc);
        dlg.LoadFrom(doc.GetPageSetup());
        dlg.m_nIdDigits = 4;
        dlg.m_bOfferAnswerSheets = batch;
        dlg.show();
        auto* digits = qobject_cast<QLineEdit*>(dlg.Control(CPageSetupDlg::IDC_ID_DIGITS));
        auto* sheets = qobject_cast<QCheckBox*>(dlg.Control(CPageSetupDlg::IDC_ANSWER_SHEETS));
        QCOMPARE(digits->text(), QStringLiteral("4"));
        QCOMPARE(sheets->isVisible(), batch);
        digits->setText(QStringLiteral("11"));
        dlg.accept();
        QVERIFY(dlg.isVisible()); // refused: 0 to 10
        digits->setText(QStringLiteral("10"));
        sheets->setChecked(true);
        dlg.accept();
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.m_nIdDigits, 10);
        QCOMPARE(dlg.m_bAnswerSheets, batch);
    }
}

void TestAnswerSheets::batchCommandsWriteASheetPerVersion()
{
    if (PrinterFactory::HasInstalledPrinter()) QSKIP("a printer is installed: the sheets would go to it");
    RecordingPrompter prompter;
    ShellFixture fx;
    for (const char* ext : {"idx", "hed", "001", "002", "003", "004", "005", "006"})
        QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/BIOLOGY.") + ext, fx.Path(QStringLiteral("BIOLOGY.") + ext));
    auto app = fx.Start({fx.Path(QStringLiteral("BIOLOGY.idx"))});
    QVERIFY(app);

    // Batch Tests with Answer sheets: a sheet beside each new test.
    WhenModalShows<CBatchTestsDialog>([](CBatchTestsDialog* dlg) {
        for (int row = 0; row < dlg->List()->count(); ++row) {
            dlg->List()->setCurrentRow(row);
            dlg->CountEdit()->setText(QStringLiteral("1"));
        }
        dlg->TestsEdit()->setText(QStringLiteral("2"));
        dlg->AnswerSheetsBox()->setChecked(true);
        dlg->accept();
    });
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::BatchTests));
    for (const char* name : {"TEMP01-sheet.pdf", "TEMP02-sheet.pdf"})
        QVERIFY2(QFile(fx.Path(QString::fromLatin1(name))).size() > 1000, name);
    QCOMPARE(prompter.Texts().back(), std::string("Printing is complete"));

    // Print Batch with Answer sheets, after each test's own pages.
    for (const char* name : {"TEMP01-sheet.pdf", "TEMP02-sheet.pdf"}) QFile::remove(fx.Path(QString::fromLatin1(name)));
    app->MainFrame()->RouteCommand(Cmd::FileClose);
    fx.chooser.answers = {fx.dir.path()};
    WhenModalShows<CPageSetupDlg>([](CPageSetupDlg* dlg) {
        qobject_cast<QCheckBox*>(dlg->Control(CPageSetupDlg::IDC_ANSWER_SHEETS))->setChecked(true);
        dlg->accept();
    });
    QVERIFY(app->MainFrame()->RouteCommand(Cmd::PrintBatch));
    for (const char* name : {"TEMP01-sheet.pdf", "TEMP02-sheet.pdf"})
        QVERIFY2(QFile(fx.Path(QString::fromLatin1(name))).size() > 1000, name);
}

QTEST_MAIN(TestAnswerSheets)
#include "tst_answersheets.moc"
