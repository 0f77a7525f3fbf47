// The section list window driven through its real widgets: the list box,
// the menu commands, the title dialog, the clipboard and the keyboard.
#include "RecordingPrompter.h"
#include "ShellFixture.h"
#include "WhenModalShows.h"

#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CDocTemplate.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CView.h"
#include "ui/framework/CommandIds.h"
#include "core/common/FileUtil.h"
#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/testindex/CQdIdxView.h"
#include "ui/testindex/CSectionTitleDialog.h"
#include "ui/batch/CBatchTestsDialog.h"
#include "ui/batch/CGeneratingDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>

#include <cerrno>
#include <functional>

namespace {

// A window for a section until the real section windows exist.
class StandInSectionView : public CView {
public:
    using CView::CView;
};

struct IdxViewFixture : ShellFixture {
    std::unique_ptr<CQdApp> app;

    // Opens a test of the given section titles (Essay sections, one file each).
    CQdIdxView* OpenTest(const QString& name, const std::vector<QByteArray>& titles)
    {
        std::vector<std::tuple<int, int, QByteArray, QByteArray>> entries;
        for (size_t i = 0; i < titles.size(); ++i) {
            const QByteArray ext = "." + QByteArray::number(int(i) + 1).rightJustified(3, '0');
            entries.emplace_back(0, 1, titles[i], ext);
            WriteFile(name + QString::fromLatin1(ext), titles[i] + "?\r\n" + titles[i] + "!\r\n");
        }
        WriteIndex(name + ".idx", name.toLatin1(), entries);
        if (!app) app = Start();
        app->OpenDocumentFile(Path(name + ".idx").toStdString());
        return qobject_cast<CQdIdxView*>(app->MainFrame()->ActiveView());
    }
    bool Route(int id) { return app->MainFrame()->RouteCommand(id); }
};

QStringList Lines(const CQdIdxView* view)
{
    QStringList lines;
    for (int i = 0; i < view->ListBox()->count(); ++i) lines << view->ListBox()->item(i)->text();
    return lines;
}

QString Order(const CQdIdxView* view)
{
    QString order;
    for (int i = 0; i < view->GetDocument()->GetSectionCount(); ++i)
        order += QString::fromStdString(view->GetDocument()->GetSection(i)->GetTitle());
    return order;
}

void ClickRow(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
}

void DoubleClickRow(QListWidget* list, int row)
{
    ClickRow(list, row);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

} // namespace

class TestIdxView : public QObject {
    Q_OBJECT
private slots:
    void rearrange_data();
    void rearrange();
    void rearrangeTwiceAndWithoutSelection();
    void pendingMoveSurvivesListChanges();
    void addSectionAsksForItsTitle();
    void titleDialogRefusesWhatATestCannotHold();
    void deleteSection();
    void copyAndPasteSections();
    void pasteInALaterRun();
    void openSectionFromTheList();
    void keyboard();
    void batchTestsNeedsSections();
    void exportAndImportQuestions();
    void exportQtiPackage();
};

void TestIdxView::rearrange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("order");
    QTest::addColumn<QStringList>("messages");
    const QString ask = QStringLiteral("Double-click on the section BELOW where you wish to move to");
    // The move rules are the core's; this checks the clicks reach them.
    QTest::newRow("D above A") << 3 << 0 << "DABC" << QStringList{ask};
    QTest::newRow("onto itself") << 2 << 2 << "ABCD"
                                 << QStringList{ask, QStringLiteral("You can not move an item onto itself")};
}

void TestIdxView::rearrange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, order);
    QFETCH(QStringList, messages);
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {"A", "B", "C", "D"});
    QVERIFY(view);
    ClickRow(view->ListBox(), from);
    QVERIFY(fx.Route(Cmd::Rearrange));
    QCOMPARE(view->MoveFrom(), from + 1);
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::Rearrange).m_bChecked);
    DoubleClickRow(view->ListBox(), to);
    QCOMPARE(Order(view), order);
    QCOMPARE(view->MoveFrom(), 0);
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::Rearrange).m_bChecked);
    // A real move (even one that changes nothing) marks the test; a refused one does not.
    QCOMPARE(view->GetDocument()->IsModified(), messages.size() == 1);
    QStringList texts;
    for (const auto& t : prompter.Texts()) texts << QString::fromStdString(t);
    QCOMPARE(texts, messages);
    QCOMPARE(prompter.messages[0].buttons, MsgButtons::OkCancel);
    QCOMPARE(Lines(view).size(), 4);
    QCOMPARE(Lines(view).at(0), QStringLiteral("Essay - ") + order.at(0) + QStringLiteral(" (1)"));
    // The file is not saved by a move.
    QCOMPARE(fx.ReadFile(QStringLiteral("MATH.idx")).mid(56, 1), QByteArray("A"));
}

void TestIdxView::rearrangeTwiceAndWithoutSelection()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {"A", "B", "C"});
    fx.Route(Cmd::Rearrange); // nothing selected
    ClickRow(view->ListBox(), 1);
    fx.Route(Cmd::Rearrange);
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::Rearrange).m_bChecked);
    fx.Route(Cmd::Rearrange);
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::Rearrange).m_bChecked);
    prompter.script = {MsgAnswer::Cancel};
    ClickRow(view->ListBox(), 0);
    fx.Route(Cmd::Rearrange);
    QCOMPARE(view->MoveFrom(), 0);
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{
                                   "You must select a section to move",
                                   "Double-click on the section BELOW where you wish to move to",
                                   "Rearrange canceled",
                                   "Double-click on the section BELOW where you wish to move to",
                                   "Rearrange canceled",
                               }));
    QCOMPARE(prompter.messages[2].icon, MsgIcon::Information);
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
}

void TestIdxView::pendingMoveSurvivesListChanges()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {"A", "B", "C", "D"});
    ClickRow(view->ListBox(), 3);
    fx.Route(Cmd::Rearrange); // move D ...
    ClickRow(view->ListBox(), 0);
    prompter.script = {MsgAnswer::Yes};
    fx.Route(Cmd::DeleteSection); // ... A goes meanwhile
    QCOMPARE(view->MoveFrom(), 3);
    QApplication::clipboard()->setText(fx.Path(QStringLiteral("MATH.002~E~0~1")));
    fx.Route(Cmd::PasteSection); // and E comes
    DoubleClickRow(view->ListBox(), 0);
    QCOMPARE(Order(view), QStringLiteral("DBCE"));

    ClickRow(view->ListBox(), 3);
    fx.Route(Cmd::Rearrange); // move E, then delete E itself
    prompter.script = {MsgAnswer::Yes};
    fx.Route(Cmd::DeleteSection);
    QCOMPARE(view->MoveFrom(), 0);
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::Rearrange).m_bChecked);
}

void TestIdxView::addSectionAsksForItsTitle()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {});
    fx.WriteFile(QStringLiteral("MATH.001"), "old");
    fx.WriteFile(QStringLiteral("MATH.002"), "old");

    WhenModalShows<CSectionTitleDialog>([](CSectionTitleDialog* dlg) {
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Section Title"));
        auto* edit = dlg->findChild<QLineEdit*>(QStringLiteral("134"));
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString());
        QCOMPARE(edit->maxLength(), 70);
        QTest::keyClicks(edit, QStringLiteral("Cell structure "));
        edit->insert(QString::fromUtf8("\xE2\x80\x93 r\xC3\xA9vision"));
        dlg->accept();
    });
    QVERIFY(fx.Route(Cmd::AddEssay));
    QCOMPARE(view->GetDocument()->GetSection(0)->GetExt(), std::string(".003"));
    QCOMPARE(fx.ReadFile(QStringLiteral("MATH.003")), QByteArray("dummy"));
    QCOMPARE(view->GetDocument()->GetSection(0)->GetTitle(), std::string("Cell structure \x96 r\xE9vision"));
    QCOMPARE(Lines(view), QStringList{QString::fromUtf8("Essay - Cell structure \xE2\x80\x93 r\xC3\xA9vision (0)")});

    WhenModalShows<CSectionTitleDialog>([](CSectionTitleDialog* dlg) { dlg->reject(); });
    QVERIFY(fx.Route(Cmd::AddMatching));
    QCOMPARE(Lines(view).at(1), QStringLiteral("Matching -  (0)"));
    QCOMPARE(view->GetDocument()->GetSection(1)->GetExt(), std::string(".004"));
    QVERIFY(view->GetDocument()->IsModified());
    QVERIFY(prompter.messages.empty());

    // Retitle the second: the dialog offers the old title.
    ClickRow(view->ListBox(), 0);
    WhenModalShows<CSectionTitleDialog>([](CSectionTitleDialog* dlg) {
        QCOMPARE(dlg->Edit()->text(), QString::fromUtf8("Cell structure \xE2\x80\x93 r\xC3\xA9vision"));
        dlg->Edit()->setText(QStringLiteral("Organelles"));
        dlg->accept();
    });
    fx.Route(Cmd::SectionTitle);
    QCOMPARE(Lines(view).at(0), QStringLiteral("Essay - Organelles (0)"));
    fx.Route(Cmd::SectionTitle); // a refill leaves nothing selected
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must select a section title to change"});
}

void TestIdxView::titleDialogRefusesWhatATestCannotHold()
{
    RecordingPrompter prompter;
    CSectionTitleDialog dlg(std::string(60, 't'));
    dlg.Edit()->setText(QString::fromUtf8("Greek \xCE\xB1 helix"));
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Rejected)); // still up
    QCOMPARE(prompter.messages.size(), size_t(1));
    QVERIFY(prompter.messages[0].text.find("cannot be stored in a test file") != std::string::npos);
    QCOMPARE(dlg.Title(), std::string(60, 't'));
    dlg.Edit()->setText(QString(75, QLatin1Char('x'))); // typing stops at 70
    QCOMPARE(dlg.Edit()->text().size(), 70);
    dlg.accept();
    QCOMPARE(dlg.result(), int(QDialog::Accepted));
    QCOMPARE(dlg.Title(), std::string(70, 'x'));
}

void TestIdxView::deleteSection()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {"A", "B", "C"});
    CQdIdxDoc* doc = view->GetDocument();
    fx.Route(Cmd::DeleteSection);
    doc->GetSection(1)->SetOpen(true);
    ClickRow(view->ListBox(), 1);
    prompter.script = {MsgAnswer::Yes};
    fx.Route(Cmd::DeleteSection);
    QCOMPARE(doc->GetSectionCount(), 3);
    doc->GetSection(1)->SetOpen(false);
    ClickRow(view->ListBox(), 1);
    prompter.script = {MsgAnswer::No};
    fx.Route(Cmd::DeleteSection);
    QCOMPARE(doc->GetSectionCount(), 3);
    ClickRow(view->ListBox(), 1);
    prompter.script = {MsgAnswer::Yes};
    fx.Route(Cmd::DeleteSection);
    QCOMPARE(Order(view), QStringLiteral("AC"));
    // The file stays until the test is saved, so that undo can bring it back.
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("MATH.002"))));
    QVERIFY(doc->IsModified());
    const std::string ask = "You are about to delete an entire test section. This data CAN NOT be recovered! Continue?";
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{"You must select a section to delete", ask,
                                                         "The section is open", ask, ask}));
    QCOMPARE(prompter.messages[1].icon, MsgIcon::Question);
    QCOMPARE(prompter.messages[1].buttons, MsgButtons::YesNo);
    QCOMPARE(prompter.messages[2].icon, MsgIcon::Stop);

    // Undo, then Save: the section and its file stay.
    CMainFrame* frame = fx.app->MainFrame();
    QCOMPARE(frame->QueryCommand(Cmd::EditUndo).m_strText, std::string("&Undo Delete Section"));
    fx.Route(Cmd::EditUndo);
    QCOMPARE(Order(view), QStringLiteral("ABC"));
    QVERIFY(!doc->IsModified());
    QVERIFY(doc->OnSaveDocument(doc->GetPathName()));
    QVERIFY(QFile::exists(fx.Path(QStringLiteral("MATH.002"))));
    // Redo, then Save: now it goes.
    fx.Route(Cmd::EditRedo);
    QCOMPARE(Order(view), QStringLiteral("AC"));
    QVERIFY(doc->OnSaveDocument(doc->GetPathName()));
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("MATH.002"))));
    QVERIFY(!doc->IsModified());
}

void TestIdxView::copyAndPasteSections()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* bio = fx.OpenTest(QStringLiteral("BIO"), {"Cells", "Genes"});
    CQdIdxView* chem = fx.OpenTest(QStringLiteral("CHEM"), {"Atoms"});
    QVERIFY(bio && chem && bio != chem);

    fx.app->DocManager().ActivateDocument(*bio->GetDocument());
    fx.Route(Cmd::CopySection); // nothing selected
    ClickRow(bio->ListBox(), 1);
    fx.Route(Cmd::CopySection);
    QCOMPARE(QApplication::clipboard()->text(), fx.Path(QStringLiteral("BIO.002~Genes~0~1")));
    fx.Route(Cmd::PasteSection); // into the same test
    QCOMPARE(Lines(bio), (QStringList{"Essay - Cells (1)", "Essay - Genes (1)", "Essay - Genes (1)"}));
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.003")), fx.ReadFile(QStringLiteral("BIO.002")));

    fx.app->DocManager().ActivateDocument(*chem->GetDocument());
    QCOMPARE(fx.app->MainFrame()->ActiveView(), static_cast<CView*>(chem));
    fx.Route(Cmd::PasteSection); // into another test
    QCOMPARE(Lines(chem), (QStringList{"Essay - Atoms (1)", "Essay - Genes (1)"}));
    QCOMPARE(fx.ReadFile(QStringLiteral("CHEM.002")), QByteArray("Genes?\r\nGenes!\r\n"));
    QVERIFY(chem->GetDocument()->IsModified());

    // The source section deleted, then pasted again: nothing is added.
    QFile::remove(fx.Path(QStringLiteral("BIO.002")));
    fx.Route(Cmd::PasteSection);
    QCOMPARE(chem->GetDocument()->GetSectionCount(), 2);

    QApplication::clipboard()->setText(QStringLiteral("Remember to bring a pencil tomorrow."));
    fx.Route(Cmd::PasteSection);
    QApplication::clipboard()->clear();
    fx.Route(Cmd::PasteSection);
    QCOMPARE(chem->GetDocument()->GetSectionCount(), 2);
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{
                                   "You must select a section to copy",
                                   "File " + fx.Path(QStringLiteral("BIO.002")).toStdString() + "not found\n" +
                                       fx.Path(QStringLiteral("BIO.002")).toStdString() + ": " +
                                       FileUtil::ErrorText(ENOENT),
                                   "Nothing to paste",
                                   "Nothing to paste",
                               }));
    QVERIFY(!QApplication::overrideCursor()); // the wait cursor is gone again
}

void TestIdxView::pasteInALaterRun()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* bio = fx.OpenTest(QStringLiteral("BIO"), {"Cells", "Genes"});
    ClickRow(bio->ListBox(), 0);
    fx.Route(Cmd::CopySection);
    fx.app.reset(); // the program ends; the reference stays on the clipboard

    CQdIdxView* chem = fx.OpenTest(QStringLiteral("CHEM"), {});
    fx.Route(Cmd::PasteSection);
    QCOMPARE(Lines(chem), QStringList{QStringLiteral("Essay - Cells (1)")});
    QCOMPARE(fx.ReadFile(QStringLiteral("CHEM.001")), QByteArray("Cells?\r\nCells!\r\n"));
    QVERIFY(prompter.messages.empty());
}

void TestIdxView::openSectionFromTheList()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("BIO"), {"Cells", "Genes"});
    fx.app->DocManager().GetTemplate(1)->SetViewFactory(
        [](CQdDocument& doc) -> CView* { return new StandInSectionView(doc); });
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::ViewSection).m_bEnabled);

    fx.Route(Cmd::ViewSection); // nothing selected
    DoubleClickRow(view->ListBox(), 1);
    StandInSectionView* section = nullptr;
    QTRY_VERIFY((section = dynamic_cast<StandInSectionView*>(fx.app->MainFrame()->ActiveView())));
    auto* doc = dynamic_cast<CQdSectionDoc*>(section->GetDocument());
    QVERIFY(doc);
    QCOMPARE(doc->GetQuestionCount(), 1);
    QCOMPARE(doc->GetSectionPath(), fx.Path(QStringLiteral("BIO.002")).toStdString());
    QCOMPARE(doc->GetOwner(), static_cast<ISectionOwner*>(view->GetDocument()));
    QVERIFY(view->GetDocument()->GetSection(1)->IsOpen());

    fx.app->DocManager().ActivateDocument(*view->GetDocument());
    DoubleClickRow(view->ListBox(), 1);
    QTRY_COMPARE(prompter.messages.size(), size_t(2));
    QCOMPARE(prompter.Texts(),
             (std::vector<std::string>{"You must select a section to view", "That section is already open"}));
    QCOMPARE(prompter.messages[1].icon, MsgIcon::Stop);

    // Should the flag ever be lost, opening again only brings the window forward.
    view->GetDocument()->GetSection(1)->SetOpen(false);
    ClickRow(view->ListBox(), 1);
    fx.Route(Cmd::ViewSection);
    QCOMPARE(fx.app->MainFrame()->ActiveView(), static_cast<CView*>(section));
    QCOMPARE(doc->GetQuestionCount(), 1);

    // A section whose file is gone does not stay marked open.
    QFile::remove(fx.Path(QStringLiteral("BIO.001")));
    ClickRow(view->ListBox(), 0);
    fx.Route(Cmd::ViewSection);
    QVERIFY(!view->GetDocument()->GetSection(0)->IsOpen());
}

void TestIdxView::keyboard()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("MATH"), {"A", "B", "C"});
    QListWidget* list = view->ListBox();
    list->setFocus();
    ClickRow(list, 0);
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(list->currentRow(), 2);
    fx.Route(Cmd::Rearrange); // move C ...
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_Return); // ... above A
    QCOMPARE(Order(view), QStringLiteral("CAB"));

    ClickRow(list, 1);
    fx.Route(Cmd::Rearrange);
    QTest::keyClick(list, Qt::Key_Escape);
    QCOMPARE(view->MoveFrom(), 0);

    ClickRow(list, 2);
    prompter.script = {MsgAnswer::Yes};
    QTest::keyClick(list, Qt::Key_Delete);
    QCOMPARE(Order(view), QStringLiteral("CA"));
    QCOMPARE(prompter.Texts().back(),
             std::string("You are about to delete an entire test section. This data CAN NOT be recovered! Continue?"));
    QCOMPARE(prompter.Texts().at(2), std::string("Rearrange canceled"));
}

void TestIdxView::batchTestsNeedsSections()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    fx.OpenTest(QStringLiteral("EMPTY"), {});
    QVERIFY(!fx.app->MainFrame()->QueryCommand(Cmd::BatchTests).m_bEnabled);
    fx.OpenTest(QStringLiteral("FULL"), {"A", "B"});
    QVERIFY(fx.app->MainFrame()->QueryCommand(Cmd::BatchTests).m_bEnabled);

    // Cancel makes nothing; OK with no counter says so; then two tests of
    // one question from the second section.
    WhenModalShows<CBatchTestsDialog>([](CBatchTestsDialog* dlg) { dlg->reject(); });
    QVERIFY(fx.Route(Cmd::BatchTests));
    // After "No questions were selected" the dialog comes back as it was.
    bool kept = false;
    WhenModalShows<CBatchTestsDialog>([&kept](CBatchTestsDialog* dlg) {
        dlg->TestsEdit()->setText(QStringLiteral("7"));
        WhenModalShows<CBatchTestsDialog>([&kept](CBatchTestsDialog* again) {
            kept = again->TestsEdit()->text() == QStringLiteral("7");
            again->reject();
        });
        dlg->accept();
    });
    QVERIFY(fx.Route(Cmd::BatchTests));
    QVERIFY(kept);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"No questions were selected"});
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("temp01.idx"))));
    WhenModalShows<CBatchTestsDialog>([](CBatchTestsDialog* dlg) {
        dlg->List()->setCurrentRow(1);
        dlg->CountEdit()->setText(QStringLiteral("1"));
        dlg->TestsEdit()->setText(QStringLiteral("2"));
        dlg->accept();
    });
    QVERIFY(fx.Route(Cmd::BatchTests));
    QCOMPARE(prompter.Texts().back(), std::string("Test generation is complete"));
    QCOMPARE(prompter.messages.back().icon, MsgIcon::Information);
    for (const char* name : {"temp01.idx", "temp01.hed", "temp01.001", "temp02.idx", "temp02.001"})
        QVERIFY2(QFile::exists(fx.Path(QString::fromLatin1(name))), name);
    QVERIFY(!QFile::exists(fx.Path(QStringLiteral("temp03.idx"))));
    QCOMPARE(fx.ReadFile(QStringLiteral("temp02.001")), QByteArray("B?\r\nB!\r\n"));
    // The notice box has gone with the run.
    QVERIFY(!fx.app->MainFrame()->findChild<CGeneratingDialog*>());
}

void TestIdxView::exportAndImportQuestions()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    CQdIdxView* view = fx.OpenTest(QStringLiteral("BIO"), {"Cells", "Genes"});
    fx.app->SetFileChooser(&fx.chooser);

    // File > Export Test...: the format, then the file.
    fx.chooser.answers = {fx.Path(QStringLiteral("bio.gift"))};
    WhenFormatIsAsked(QStringLiteral("GIFT"));
    QVERIFY(fx.Route(Cmd::ExportTest));
    QCOMPARE(fx.chooser.lastTitle, QStringLiteral("Export Test"));
    QCOMPARE(fx.chooser.lastExt, QStringLiteral("gift"));
    QVERIFY(fx.ReadFile(QStringLiteral("bio.gift")).contains("::Genes - 1::[html]Genes?{####Genes!}"));
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{"Exported 2 questions; 0 converted, 0 skipped.\n"}));

    // File > Import Questions...: both essays come back as one new section.
    fx.chooser.answers = {fx.Path(QStringLiteral("bio.gift"))};
    WhenFormatIsAsked(QStringLiteral("GIFT"));
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QCOMPARE(fx.chooser.lastTitle, QStringLiteral("Import Questions"));
    QCOMPARE(Lines(view), (QStringList{"Essay - Cells (1)", "Essay - Genes (1)", "Essay - Cells (2)"}));
    QCOMPARE(prompter.Texts().back(), std::string("Imported 2 questions; 0 converted, 0 skipped.\n"));
    QVERIFY(!view->GetDocument()->IsModified()); // saved with its new section
    QCOMPARE(fx.ReadFile(QStringLiteral("BIO.003")), QByteArray("Cells?\r\nCells!\r\nGenes?\r\nGenes!\r\n"));

    // Cancel at the format question does nothing.
    fx.chooser.lastTitle.clear();
    WhenFormatIsAsked(QString());
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QCOMPARE(view->GetDocument()->GetSectionCount(), 3);
    QVERIFY(fx.chooser.lastTitle.isEmpty());
}

void TestIdxView::exportQtiPackage()
{
    RecordingPrompter prompter;
    IdxViewFixture fx;
    fx.OpenTest(QStringLiteral("BIO"), {"Cells", "Genes"});
    fx.app->SetFileChooser(&fx.chooser);

    // Export offers the package; Import does not read it.
    QStringList offered;
    WhenModalShows<QInputDialog>([&offered](QInputDialog* dlg) {
        offered = dlg->comboBoxItems();
        dlg->setTextValue(QStringLiteral("QTI 1.2 package (Canvas, Blackboard, D2L)"));
        dlg->accept();
    });
    fx.chooser.answers = {fx.Path(QStringLiteral("bio.zip"))};
    QVERIFY(fx.Route(Cmd::ExportTest));
    QCOMPARE(offered, (QStringList{"Moodle XML", "GIFT", "QTI 1.2 package (Canvas, Blackboard, D2L)"}));
    QCOMPARE(fx.chooser.lastExt, QStringLiteral("zip"));
    QVERIFY(fx.ReadFile(QStringLiteral("bio.zip")).startsWith("PK\x03\x04"));
    QCOMPARE(prompter.Texts(), (std::vector<std::string>{"Exported 2 questions; 0 converted, 0 skipped.\n"}));

    WhenModalShows<QInputDialog>([&offered](QInputDialog* dlg) {
        offered = dlg->comboBoxItems();
        dlg->reject();
    });
    QVERIFY(fx.Route(Cmd::ImportQuestions));
    QCOMPARE(offered, (QStringList{"Moodle XML", "GIFT", "Aiken"}));
}

QTEST_MAIN(TestIdxView)
#include "tst_idxview.moc"
