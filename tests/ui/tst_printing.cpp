// Printing in the test window: the Page Setup, Standard Headings and
// Instructions dialogs through their real widgets, the printer font dialog,
// Print Preview of the sample test and printing without a printer.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"
#include "ShellFixture.h"
#include "WhenModalShows.h"

#include "core/testindex/CQdIdxDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/printing/CInstructionsDlg.h"
#include "qtprint/CPageRenderer.h"
#include "core/sections/CQdSectionDoc.h"
#include "ui/printing/CPageSetupDlg.h"
#include "ui/printing/CPrintCheckDlg.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "qtprint/CPdfFile.h"
#include "ui/printing/CPrinterFontDlg.h"
#include "qtprint/CQtPrintDevice.h"
#include "ui/printing/CStdHeadingsDlg.h"
#include "ui/printing/PrinterFactory.h"
#include "qtprint/QtPrintFont.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTreeWidget>
#include <QDir>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>

namespace {

template <class T = QWidget> T* Ctl(QWidget* dlg, int id)
{
    return dlg->findChild<T*>(QString::number(id));
}

void Click(QWidget* dlg, int id) { QTest::mouseClick(Ctl<QAbstractButton>(dlg, id), Qt::LeftButton); }

struct PrintFixture : ShellFixture {
    std::unique_ptr<CQdApp> app;

    // Opens a copy of the sample test.
    CQdIdxView* OpenSample()
    {
        const QDir examples(QStringLiteral(QUINDALE_EXAMPLES_DIR));
        for (const QString& name : examples.entryList({QStringLiteral("BIOLOGY.*")}, QDir::Files))
            QFile::copy(examples.filePath(name), Path(name));
        app = Start();
        app->OpenDocumentFile(Path(QStringLiteral("BIOLOGY.idx")).toStdString());
        return qobject_cast<CQdIdxView*>(app->MainFrame()->ActiveView());
    }
    CQdIdxDoc& Doc() const { return *qobject_cast<CQdIdxView*>(app->MainFrame()->ActiveView())->GetDocument(); }
    bool Route(int id) { return app->MainFrame()->RouteCommand(id); }
    // The text of a PDF file beside the test, read back with pdftotext.
    QString PdfText(const QString& name) const
    {
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Path(name), QStringLiteral("-")});
        if (!pdftotext.waitForFinished(30000)) return {};
        return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    }
};

bool HasPdfToText() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
private slots:
    void deviceMetrics_data();
    void deviceMetrics();
    void defaultButton();
    void editHeadingFollowsTheBox();
    void editHeadingKeepsItsTextsUntilOk();
    void validation_data();
    void validation();
    void hiddenTitle();
    void chosenFontStaysAfterCancel();
    void fontSizeLimits();
    void instructionsRoundTrip();
    void previewPageCount();
    void noFontRefusesPrintAndPreview();
    void printWithoutPrinterWritesPdf();
    void printShowsTheOpenSectionAsEdited();
    void checkBeforePrinting();
    void printDialogChoosesTheOutputType();
    void keyLabelSettingInPageSetup();
    void newTestStartsWithFonts();
    void printFromASectionWindow();
    void screenshots();
};

void TestPrinting::deviceMetrics_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("textHeight");
    QTest::addColumn<int>("leading");
    QTest::addColumn<int>("aveCharWidth");
    // 10 points at 300 units per inch measure as the faces old tests name
    // always measured on a printer, through their Liberation stand-ins.
    QTest::newRow("Times New Roman") << "Times New Roman" << -42 << 46 << 2 << 17;
    QTest::newRow("Arial") << "Arial" << -42 << 47 << 1 << 19;
    QTest::newRow("Courier New") << "Courier New" << -42 << 48 << 0 << 25;
    // A positive height is the cell height.
    QTest::newRow("cell height") << "Times New Roman" << 46 << 46 << 2 << 17;
}

void TestPrinting::deviceMetrics()
{
    QFETCH(QString, face);
    QFETCH(int, height);
    QFETCH(int, textHeight);
    QFETCH(int, leading);
    QFETCH(int, aveCharWidth);
    CPdfFile pdf(CPdfFile::DefaultLayout(QPageSize::Letter), QString());
    CQtPrintDevice device(pdf.Writer());
    // Letter less a quarter inch at each edge.
    QCOMPARE(device.HorzRes(), 2400);
    QCOMPARE(device.VertRes(), 3150);
    QdLogFont font;
    font.SetFaceName(face.toStdString());
    font.lfHeight = static_cast<int16_t>(height);
    QCOMPARE(device.TextHeight(font), textHeight);
    QCOMPARE(device.ExternalLeading(font), leading);
    QCOMPARE(device.AveCharWidth(font), aveCharWidth);
    // Words measure the same however often they are asked for.
    const int word = device.TextWidth(font, "mitochondrion");
    QVERIFY(word > 0);
    QCOMPARE(device.TextWidth(font, "mitochondrion"), word);
    QVERIFY(device.TextWidth(font, "\xC9l\xE8ve") > device.TextWidth(font, "l"));
}

void TestPrinting::defaultButton()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    QVERIFY(!fx.Doc().IsModified());
    WhenModalShows<CPageSetupDlg>([](CPageSetupDlg* dlg) {
        Ctl<QLineEdit>(dlg, CPageSetupDlg::IDC_TITLE)->setText(QStringLiteral("Unit 3 retake"));
        Click(dlg, CPageSetupDlg::IDC_ONE_ANSWER_PER_LINE);
        Click(dlg, CPageSetupDlg::IDC_OUTPUT_KEY);
        Click(dlg, CPageSetupDlg::IDC_STD_HEADING);
        Click(dlg, CPageSetupDlg::IDC_DEFAULT);
        Click(dlg, 1);
    });
    QVERIFY(fx.Route(Cmd::PageSetup));
    const PageSetup ps = fx.Doc().GetPageSetup();
    QCOMPARE(ps.m_strTitle, std::string("Unit 3 retake"));
    QCOMPARE(ps.m_nEssaySpace, 16);
    QCOMPARE(ps.m_nIdentSpace, 3);
    QCOMPARE(ps.m_nMargin, 5);
    QCOMPARE(ps.m_strTeacher, std::string());
    QCOMPARE(ps.m_strClass, std::string());
    QCOMPARE(ps.m_nOutputType, kOutputTest);
    QCOMPARE(ps.m_bSectionTitles, 1);
    QCOMPARE(ps.m_bStdHeading, 1);
    QCOMPARE(ps.m_bOneAnswerPerLine, 0);
    QCOMPARE(ps.m_bNumberConsecutively, 0);
    QCOMPARE(ps.m_strStdHeading, (std::array<std::string, 3>{"Name", "Student No.", "Date"}));
    // Fonts and instructions are not the button's.
    QCOMPARE(ps.m_lfNormal.FaceName(), std::string("Times New Roman"));
    QVERIFY(fx.Doc().IsModified());
    QVERIFY(prompter.messages.empty());
}

void TestPrinting::editHeadingFollowsTheBox()
{
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.SetNewTestDefaults();
    CPageSetupDlg dlg(&doc);
    PageSetup ps = doc.GetPageSetup();
    ps.m_bStdHeading = 0;
    dlg.LoadFrom(ps);
    dlg.show();
    auto* edit = Ctl(&dlg, CPageSetupDlg::IDC_EDIT_HEADING);
    QVERIFY(!edit->isEnabled());
    for (bool enabled : {true, false, true}) {
        Click(&dlg, CPageSetupDlg::IDC_STD_HEADING);
        QCOMPARE(edit->isEnabled(), enabled);
    }
    Click(&dlg, CPageSetupDlg::IDC_STD_HEADING);
    Click(&dlg, CPageSetupDlg::IDC_DEFAULT);
    QVERIFY(edit->isEnabled());
}

void TestPrinting::editHeadingKeepsItsTextsUntilOk()
{
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.SetNewTestDefaults();
    CPageSetupDlg dlg(&doc);
    dlg.LoadFrom(doc.GetPageSetup());
    dlg.show();
    // Cancel keeps the old headings; OK takes the new ones once they fit a
    // test file.
    WhenModalShows<CStdHeadingsDlg>([](CStdHeadingsDlg* std) {
        QCOMPARE(Ctl<QLineEdit>(std, 211)->text(), QStringLiteral("Name"));
        QCOMPARE(Ctl<QLineEdit>(std, 212)->maxLength(), 40);
        Ctl<QLineEdit>(std, 211)->setText(QStringLiteral("Nom"));
        std->reject();
    });
    Click(&dlg, CPageSetupDlg::IDC_EDIT_HEADING);
    QCOMPARE(dlg.m_setup.m_strStdHeading[0], std::string("Name"));
    WhenModalShows<CStdHeadingsDlg>([&prompter](CStdHeadingsDlg* std) {
        Ctl<QLineEdit>(std, 212)->setText(QStringLiteral("Élève №"));
        std->accept();
        QVERIFY(std->isVisible());
        QCOMPARE(prompter.Texts().size(), size_t(1));
        Ctl<QLineEdit>(std, 212)->setText(QStringLiteral("Élève no."));
        std->accept();
    });
    Click(&dlg, CPageSetupDlg::IDC_EDIT_HEADING);
    QCOMPARE(dlg.m_setup.m_strStdHeading[1], std::string("\xC9l\xE8ve no."));
    QVERIFY(doc.GetPageSetup().m_strStdHeading[1] == "Student No.");
}

void TestPrinting::validation_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("margin not a number") << int(CPageSetupDlg::IDC_MARGIN) << "five"
                                         << "Please enter an integer.";
    QTest::newRow("margin 51") << int(CPageSetupDlg::IDC_MARGIN) << "51"
                               << "Please enter an integer between 0 and 50.";
    QTest::newRow("essay 31") << int(CPageSetupDlg::IDC_ESSAY_SPACE) << "31"
                              << "Please enter an integer between 0 and 30.";
    QTest::newRow("identification -1") << int(CPageSetupDlg::IDC_IDENT_SPACE) << "-1"
                                       << "Please enter an integer between 0 and 20.";
    QTest::newRow("identification empty") << int(CPageSetupDlg::IDC_IDENT_SPACE) << ""
                                          << "Please enter an integer.";
    QTest::newRow("class a test cannot hold")
        << int(CPageSetupDlg::IDC_CLASS) << QStringLiteral("Biology \u2192 Period 2")
        << QStringLiteral("The character \"\u2192\" cannot be stored in a test file. Please type it another way or "
                          "leave it out.");
}

void TestPrinting::validation()
{
    QFETCH(int, id);
    QFETCH(QString, text);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.SetNewTestDefaults();
    CPageSetupDlg dlg(&doc);
    dlg.LoadFrom(doc.GetPageSetup());
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    Ctl<QLineEdit>(&dlg, CPageSetupDlg::IDC_TEACHER)->setText(QStringLiteral("Mr. Smith"));
    Ctl<QLineEdit>(&dlg, id)->setText(text);
    Click(&dlg, 1);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{message.toStdString()});
    QVERIFY(dlg.isVisible());
    QCOMPARE(QApplication::focusWidget(), Ctl(&dlg, id));
    // Nothing was taken over from the refused dialog.
    QCOMPARE(dlg.m_setup.m_strTeacher, std::string());
    QCOMPARE(dlg.m_setup.m_nMargin, 5);
    // Mended, it closes.
    Ctl<QLineEdit>(&dlg, id)->setText(id == CPageSetupDlg::IDC_CLASS ? QStringLiteral("Biology") : QStringLiteral("7"));
    Click(&dlg, 1);
    QVERIFY(!dlg.isVisible());
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_setup.m_strTeacher, std::string("Mr. Smith"));
}

void TestPrinting::hiddenTitle()
{
    RecordingPrompter prompter;
    CQdIdxDoc doc;
    doc.SetNewTestDefaults();
    PageSetup ps = doc.GetPageSetup();
    ps.m_strTitle = "Batch title";
    CPageSetupDlg dlg(&doc);
    dlg.LoadFrom(ps);
    dlg.m_bHideTitle = true;
    dlg.show();
    auto* title = Ctl<QLineEdit>(&dlg, CPageSetupDlg::IDC_TITLE);
    QVERIFY(title->isHidden());
    QVERIFY(!title->isEnabled());
    Click(&dlg, 1);
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.m_setup.m_strTitle, std::string("Batch title"));
}

void TestPrinting::chosenFontStaysAfterCancel()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    CQdIdxView* view = fx.OpenSample();
    QVERIFY(view);
    QVERIFY(!fx.Doc().IsModified());
    int screenDpiY = 0;
    WhenModalShows<CPageSetupDlg>([&screenDpiY](CPageSetupDlg* dlg) {
        screenDpiY = dlg->logicalDpiY();
        WhenModalShows<CPrinterFontDlg>([](CPrinterFontDlg* fonts) {
            // The test's font is offered: Times New Roman, 10 points.
            QCOMPARE(fonts->currentFont().family(), QStringLiteral("Liberation Serif"));
            QCOMPARE(qRound(fonts->currentFont().pointSizeF()), 10);
            QFont chosen(QStringLiteral("Liberation Sans"));
            chosen.setPointSize(14);
            chosen.setBold(true);
            fonts->setCurrentFont(chosen);
            fonts->accept();
        });
        Click(dlg, CPageSetupDlg::IDC_NORMAL_FONT);
        Ctl<QLineEdit>(dlg, CPageSetupDlg::IDC_TEACHER)->setText(QStringLiteral("Not kept"));
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::PageSetup));
    const QdLogFont font = fx.Doc().GetNormalFont();
    QCOMPARE(font.FaceName(), std::string("Liberation Sans"));
    QCOMPARE(font.lfWeight, 700);
    // Points to screen units, then screen to printer units.
    const int screen = -static_cast<int>(std::lround(14 * screenDpiY / 72.0));
    QCOMPARE(int(font.lfHeight), QtPrintFont::MulDiv(screen, 300, screenDpiY));
    QCOMPARE(fx.Doc().GetPageSetup().m_strTeacher, std::string("Mrs. H\xE9l\xE8ne Carter"));
    // The choice is the test's now: closing it must ask.
    QVERIFY(fx.Doc().IsModified());
}

void TestPrinting::fontSizeLimits()
{
    RecordingPrompter prompter;
    QdLogFont font;
    font.SetFaceName("Courier New");
    font.lfHeight = -42;
    WhenModalShows<CPrinterFontDlg>([&prompter](CPrinterFontDlg* fonts) {
        QFont big(QStringLiteral("Liberation Mono"));
        big.setPointSize(24);
        fonts->setCurrentFont(big);
        fonts->accept();
        QVERIFY(fonts->isVisible());
        QCOMPARE(prompter.Texts(), std::vector<std::string>{"Size must be between 4 and 20 points."});
        big.setPointSize(20);
        fonts->setCurrentFont(big);
        fonts->accept();
    });
    QWidget parent;
    QVERIFY(CPrinterFontDlg::ChoosePrinterFont(font, &parent));
    QCOMPARE(font.FaceName(), std::string("Liberation Mono"));
    QVERIFY(std::abs(font.lfHeight + 83) <= 1); // 20 points at 300 units per inch
}

void TestPrinting::instructionsRoundTrip()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    const std::array<std::string, 6> before = fx.Doc().GetInstructions();
    // Cancel changes nothing; a character a test cannot hold is refused.
    WhenModalShows<CInstructionsDlg>([&before, &prompter](CInstructionsDlg* dlg) {
        for (size_t i = 0; i < 6; ++i)
            QCOMPARE(Ctl<QLineEdit>(dlg, CInstructionsDlg::kEditIds[i])->text().toStdString(), before[i]);
        Ctl<QLineEdit>(dlg, 105)->setText(QStringLiteral("MATCHING \u2192 pair them"));
        dlg->accept();
        QVERIFY(dlg->isVisible());
        QCOMPARE(prompter.Texts().size(), size_t(1));
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::Instructions));
    QCOMPARE(fx.Doc().GetInstructions(), before);
    QVERIFY(!fx.Doc().IsModified());

    WhenModalShows<CInstructionsDlg>([](CInstructionsDlg* dlg) {
        Ctl<QLineEdit>(dlg, 105)->setText(QStringLiteral("MATCHING \u2014 pair each term with its meaning."));
        Ctl<QLineEdit>(dlg, 103)->setText(QString(300, QLatin1Char('T')));
        dlg->accept();
    });
    QVERIFY(fx.Route(Cmd::Instructions));
    std::array<std::string, 6> after = before;
    after[kMatching] = "MATCHING \x97 pair each term with its meaning.";
    after[kTrueFalse] = std::string(300, 'T');
    QCOMPARE(fx.Doc().GetInstructions(), after);
    QVERIFY(fx.Doc().IsModified());
    // Saved and read back through the heading file.
    QVERIFY(fx.Doc().OnSaveDocument(fx.Path(QStringLiteral("BIOLOGY.idx")).toStdString()));
    CQdIdxDoc again;
    QVERIFY(again.OnOpenDocument(fx.Path(QStringLiteral("BIOLOGY.idx")).toStdString()));
    QCOMPARE(again.GetInstructions(), after);
}

void TestPrinting::previewPageCount()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    QPrinter& printer = fx.app->Printer();
    printer.setPageLayout(CPdfFile::DefaultLayout(QPageSize::Letter));
    int pages = -1;
    WhenModalShows<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* dlg) {
        auto* preview = dlg->findChild<QPrintPreviewWidget*>();
        pages = preview ? preview->pageCount() : -2;
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::FilePrintPreview));
    // The sample test fills three letter pages, as its PDF does.
    QCOMPARE(pages, 3);
    CPdfFile pdf(printer.pageLayout(), QString());
    CPageRenderer renderer(pdf.Writer());
    QVERIFY(renderer.Layout(fx.Doc()) == PrintTestResult::kPrinted);
    QCOMPARE(renderer.PageCount(), pages);
    QVERIFY(prompter.messages.empty());
}

void TestPrinting::noFontRefusesPrintAndPreview()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    QFile::remove(fx.Path(QStringLiteral("BIOLOGY.hed")));
    fx.Doc().SetNormalFont(QdLogFont());
    bool dialogShown = false;
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [&dialogShown] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            dialogShown = true;
            w->close();
        }
    });
    timer->start(10);
    for (int id : {Cmd::FilePrint, Cmd::FilePrintPreview}) QVERIFY(fx.Route(id));
    delete timer;
    QVERIFY(!dialogShown);
    const std::string noFont = "No font selected. You must select a printer font from the page setup window";
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{noFont, noFont}));
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Stop);
}

void TestPrinting::printWithoutPrinterWritesPdf()
{
    if (PrinterFactory::HasInstalledPrinter()) QSKIP("this machine has a printer");
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    fx.Doc().m_bPrintDirect = true;
    QVERIFY(fx.Route(Cmd::FilePrint));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{});
    const QByteArray pdf = fx.ReadFile(QStringLiteral("BIOLOGY.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY(pdf.contains("/Count 3"));
    // Written by the program's own PDF writer, not Qt's engine.
    QVERIFY(pdf.contains("/Producer (Quindale)"));
    // No temporary file is left beside the test.
    QCOMPARE(QDir(fx.dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files), QStringList{"BIOLOGY.pdf"});
}

// Print goes from the windows as they stand: an edited, an inserted and a
// deleted question of an open section print that way, and printing writes
// nothing to the section's file.
void TestPrinting::printShowsTheOpenSectionAsEdited()
{
    if (PrinterFactory::HasInstalledPrinter() || !HasPdfToText()) QSKIP("needs pdftotext and no printer");
    RecordingPrompter prompter;
    PrintFixture fx;
    CQdIdxView* idx = fx.OpenSample();
    QVERIFY(idx);
    const QByteArray before = fx.ReadFile(QStringLiteral("BIOLOGY.001"));
    idx->ListBox()->setCurrentRow(0);
    QVERIFY(fx.Route(Cmd::ViewSection));
    auto* view = qobject_cast<CSectionView*>(fx.app->MainFrame()->ActiveView());
    QVERIFY(view);
    // Typed into the field and not yet committed.
    QVERIFY(Focus(view->QuestionField(0)));
    view->QuestionField(0)->selectAll();
    QTest::keyClicks(view->QuestionField(0), QStringLiteral("Describe the zebrafish heart."));
    QVERIFY(fx.Route(Cmd::InsertQuestion));
    QTest::keyClicks(view->QuestionField(1), QStringLiteral("Name three kingfisher habitats."));
    QVERIFY(Focus(view->QuestionField(2)));
    const QString deleted = view->QuestionField(2)->toPlainText().left(30);
    QVERIFY(!deleted.isEmpty());
    QVERIFY(fx.Route(Cmd::DeleteQuestion));
    idx->GetDocument()->m_bPrintDirect = true;
    QVERIFY(fx.Route(Cmd::FilePrint));
    const QString text = fx.PdfText(QStringLiteral("BIOLOGY.pdf"));
    QVERIFY2(text.contains(QStringLiteral("1. Describe the zebrafish heart.")), qPrintable(text.left(600)));
    QVERIFY2(text.contains(QStringLiteral("2. Name three kingfisher habitats.")), qPrintable(text.left(900)));
    QVERIFY(!text.contains(QStringLiteral("Compare mitosis")));
    QVERIFY2(!text.contains(deleted), qPrintable(deleted));
    QCOMPARE(fx.ReadFile(QStringLiteral("BIOLOGY.001")), before);
    QVERIFY(view->GetDocument()->IsModified());
    QCOMPARE(prompter.Texts(), std::vector<std::string>{});
}

// A problem in the test brings the list before any print; Cancel prints
// nothing, Open Question shows the question, Print Anyway goes on.
void TestPrinting::checkBeforePrinting()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    CQdIdxView* idx = fx.OpenSample();
    QVERIFY(idx);
    idx->ListBox()->setCurrentRow(1);
    QVERIFY(fx.Route(Cmd::ViewSection));
    auto* view = qobject_cast<CSectionView*>(fx.app->MainFrame()->ActiveView());
    QVERIFY(view);
    // Question 4 of the Multiple Choice section: a code inside a word.
    view->ShowQuestion(4);
    QCOMPARE(view->Page().First(), 4);
    view->QuestionField(0)->setFocus();
    view->QuestionField(0)->selectAll();
    QTest::keyClicks(view->QuestionField(0), QStringLiteral("CO{!s!}2 is a gas."));
    fx.app->MainFrame()->MdiArea()->setActiveSubWindow(fx.app->MainFrame()->MdiArea()->subWindowList().at(0));

    QStringList rows;
    WhenModalShows<CPrintCheckDlg>([&rows](CPrintCheckDlg* dlg) {
        for (int i = 0; i < dlg->List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = dlg->List()->topLevelItem(i);
            rows << item->text(0) + QLatin1Char('|') + item->text(1) + QLatin1Char('|') + item->text(2);
        }
        dlg->reject();
    });
    bool previewed = false;
    QVERIFY(fx.Route(Cmd::FilePrintPreview));
    QCOMPARE(rows.size(), 1);
    QVERIFY2(rows[0].startsWith(QStringLiteral("4|2 Cell Biology and Genetics|a code inside a word")), qPrintable(rows[0]));

    // Print Anyway: the preview comes.
    WhenModalShows<CPrintCheckDlg>([&previewed](CPrintCheckDlg* dlg) {
        WhenModalShows<QPrintPreviewDialog>([&previewed](QPrintPreviewDialog* preview) {
            previewed = true;
            preview->reject();
        });
        dlg->PrintButton()->click();
    });
    QVERIFY(fx.Route(Cmd::FilePrintPreview));
    QVERIFY(previewed);

    // Open Question: no print; the section window shows the question at its top.
    view->ShowQuestion(1);
    fx.app->MainFrame()->MdiArea()->setActiveSubWindow(fx.app->MainFrame()->MdiArea()->subWindowList().at(0));
    WhenModalShows<CPrintCheckDlg>([](CPrintCheckDlg* dlg) { dlg->OpenButton()->click(); });
    QVERIFY(fx.Route(Cmd::FilePrint));
    QCOMPARE(view->Page().First(), 4);
    QCOMPARE(view->QuestionField(0)->toPlainText(), QStringLiteral("CO{!s!}2 is a gas."));

    // Check Test lists the same; the mend in the field clears it.
    QVERIFY(view->QuestionField(0)->MendCodeAt(3));
    QCOMPARE(view->QuestionField(0)->toPlainText(), QStringLiteral("CO{!e!}{!s!}2 is a gas."));
    fx.app->MainFrame()->MdiArea()->setActiveSubWindow(fx.app->MainFrame()->MdiArea()->subWindowList().at(0));
    prompter.Clear();
    QVERIFY(fx.Route(Cmd::CheckTest));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Nothing was found that would print wrong."});
}

// The print dialog's Output page prints an Answer key this time, labelled
// on the page; the test keeps its own type.
void TestPrinting::printDialogChoosesTheOutputType()
{
    if (PrinterFactory::HasInstalledPrinter() || !HasPdfToText()) QSKIP("needs pdftotext and no printer");
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    QString proposed;
    int shownType = -1;
    WhenModalShows<QPrintDialog>([&proposed, &shownType](QPrintDialog* dlg) {
        proposed = dlg->printer()->outputFileName();
        auto* type = dlg->findChild<QComboBox*>(QStringLiteral("outputType"));
        if (type) {
            shownType = type->currentIndex();
            type->setCurrentIndex(1);
        }
        dlg->accept();
    });
    QVERIFY(fx.Route(Cmd::FilePrint));
    QCOMPARE(shownType, 0);
    // The file proposed is the test's name with .pdf.
    QCOMPARE(proposed, fx.Path(QStringLiteral("BIOLOGY.pdf")));
    const QString text = fx.PdfText(QStringLiteral("BIOLOGY.pdf"));
    QVERIFY2(text.startsWith(QStringLiteral("Biology Unit 3: Cells, Genetics and Ecology ANSWER KEY Name")),
             qPrintable(text.left(200)));
    QVERIFY(!text.contains(QStringLiteral("Compare mitosis")));
    QCOMPARE(fx.Doc().GetPageSetup().m_nOutputType, int16_t(kOutputTest));
    QVERIFY(!fx.Doc().IsModified());
}

// The label is a setting of the program, kept in its settings file by the
// Page Setup check box; off, a key prints the old page.
void TestPrinting::keyLabelSettingInPageSetup()
{
    if (PrinterFactory::HasInstalledPrinter() || !HasPdfToText()) QSKIP("needs pdftotext and no printer");
    RecordingPrompter prompter;
    PrintFixture fx;
    QVERIFY(fx.OpenSample());
    const QByteArray heading = fx.ReadFile(QStringLiteral("BIOLOGY.hed"));
    bool wasChecked = false;
    WhenModalShows<CPageSetupDlg>([&wasChecked](CPageSetupDlg* dlg) {
        auto* box = Ctl<QCheckBox>(dlg, CPageSetupDlg::IDC_KEY_LABEL);
        wasChecked = box->isChecked();
        box->setChecked(false);
        Click(dlg, CPageSetupDlg::IDC_OUTPUT_ANSWERS);
        Click(dlg, 1);
    });
    QVERIFY(fx.Route(Cmd::PageSetup));
    QVERIFY(wasChecked);
    QCOMPARE(fx.app->Profile().GetInt("Options", "KeyLabel", 1), 0);
    fx.Doc().m_bPrintDirect = true;
    QVERIFY(fx.Route(Cmd::FilePrint));
    const QString text = fx.PdfText(QStringLiteral("BIOLOGY-answers.pdf"));
    QVERIFY2(text.startsWith(QStringLiteral("Biology Unit 3: Cells, Genetics and Ecology Name")), qPrintable(text.left(200)));
    QVERIFY(!text.contains(QStringLiteral("WITH ANSWERS")));
    // The heading file holds no trace of the setting (only the output type changed).
    QVERIFY(fx.Route(Cmd::FileSave));
    QCOMPARE(fx.ReadFile(QStringLiteral("BIOLOGY.hed")).size(), heading.size());
}

// File > New: a test that prints at once; the font dialog opens on it.
void TestPrinting::newTestStartsWithFonts()
{
    RecordingPrompter prompter;
    PrintFixture fx;
    fx.app = fx.Start();
    fx.chooser.answers = {fx.Path(QStringLiteral("NEW.idx"))};
    QVERIFY(fx.Route(Cmd::FileNew));
    const PageSetup& ps = fx.Doc().PageSetupRecord();
    QCOMPARE(QString::fromStdString(ps.m_lfNormal.FaceName()), QStringLiteral("Times New Roman"));
    QCOMPARE(int(ps.m_lfNormal.lfHeight), -50);
    QCOMPARE(int(ps.m_lfNormal.lfWeight), 400);
    QCOMPARE(QString::fromStdString(ps.m_lfInstr.FaceName()), QStringLiteral("Arial"));
    QCOMPARE(int(ps.m_lfInstr.lfHeight), -42);
    QCOMPARE(int(ps.m_lfInstr.lfWeight), 700);
    QVERIFY(!fx.Doc().IsModified());
    // The font dialog shows the test's font, at its size.
    qreal shown = 0;
    WhenModalShows<CPrinterFontDlg>([&shown](CPrinterFontDlg* dlg) {
        shown = dlg->currentFont().pointSizeF();
        dlg->reject();
    });
    WhenModalShows<CPageSetupDlg>([](CPageSetupDlg* dlg) {
        Click(dlg, CPageSetupDlg::IDC_NORMAL_FONT);
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::PageSetup));
    QCOMPARE(qRound(shown), 12);
    // A font dialog for a test without a font starts at 12 points.
    QdLogFont none;
    WhenModalShows<CPrinterFontDlg>([&shown](CPrinterFontDlg* dlg) {
        shown = dlg->currentFont().pointSizeF();
        dlg->reject();
    });
    QVERIFY(!CPrinterFontDlg::ChoosePrinterFont(none, fx.app->MainFrame()));
    QCOMPARE(qRound(shown), 12);
}

// Print and Print Preview of a section window print its test.
void TestPrinting::printFromASectionWindow()
{
    if (PrinterFactory::HasInstalledPrinter()) QSKIP("this machine has a printer");
    RecordingPrompter prompter;
    PrintFixture fx;
    CQdIdxView* idx = fx.OpenSample();
    idx->ListBox()->setCurrentRow(2);
    QVERIFY(fx.Route(Cmd::ViewSection));
    QVERIFY(qobject_cast<CSectionView*>(fx.app->MainFrame()->ActiveView()));
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::FilePrint).m_bEnabled);
    int pages = -1;
    WhenModalShows<QPrintPreviewDialog>([&pages](QPrintPreviewDialog* dlg) {
        pages = dlg->findChild<QPrintPreviewWidget*>()->pageCount();
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::FilePrintPreview));
    QVERIFY(pages >= 3);
    idx->GetDocument()->m_bPrintDirect = true;
    QVERIFY(fx.Route(Cmd::FilePrint));
    QVERIFY(fx.ReadFile(QStringLiteral("BIOLOGY.pdf")).startsWith("%PDF-"));
}

// The check dialog before a print, and a code inside a word marked in its
// field (run under Xvfb by scripts/print-screenshots.sh).
void TestPrinting::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    PrintFixture fx;
    CQdIdxView* idx = fx.OpenSample();
    QVERIFY(idx);
    // The Multiple Choice section as an old test may hold it: a code inside
    // a word, one-character choices, a picture that is gone.
    fx.WriteFile(QStringLiteral("BIOLOGY.002"),
                 "Photosynthesis takes in CO{!s!}2{!e!} and gives off what?\r\nOxygen\r\nNitrogen\r\n\r\n\r\n\r\n0\r\n"
                 "2 + 3 =\r\n4\r\n5\r\n6\r\n\r\n\r\n1\r\n"
                 "{~heart.bmp:;100~}Which chamber pumps blood to the body?\r\nLeft ventricle\r\nRight atrium\r\n\r\n\r\n\r\n0\r\n"
                 "Which gas?\r\nA\r\nB\r\n\r\n\r\n\r\n0\r\nW\r\nX\r\nY\r\n\r\n\r\n\r\n0\r\nQ\r\nR\r\nS\r\n\r\n\r\n\r\n0\r\n");
    fx.app->MainFrame()->resize(1100, 760);
    const auto shoot = [&](const QString& name) {
        QTest::qWait(300);
        ShootScreen(fx.app->MainFrame(), QSize(1100, 760), out + QLatin1Char('/') + name);
    };
    bool shot = false;
    WhenModalShows<CPrintCheckDlg>([&](CPrintCheckDlg* dlg) {
        dlg->move(40, 80);
        shoot(QStringLiteral("check-before-printing.png"));
        shot = true;
        dlg->OpenButton()->click();
    });
    QVERIFY(fx.Route(Cmd::FilePrintPreview));
    QVERIFY(shot);
    // Open Question brought the first finding's question into its window.
    auto* view = qobject_cast<CSectionView*>(fx.app->MainFrame()->ActiveView());
    QVERIFY(view);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
    shoot(QStringLiteral("code-inside-a-word.png"));
}

QTEST_MAIN(TestPrinting)
#include "tst_printing.moc"
