// The picture commands of the section windows through their real widgets,
// offscreen: Edit/Insert Bitmap with a scripted file choice and the Scale
// Factor dialog, Bitmap with a recording program runner, the windows that
// have neither command, and the picture preview beside a question.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "RecordingRunner.h"
#include "SectionWindowFixture.h"

#include "core/pictures/PaintProgram.h"
#include "core/sections/CQdSectionDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/pictures/CPicturePreview.h"
#include "ui/pictures/CScaleDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

namespace {

struct PictureFixture : SectionWindowFixture {
    RecordingRunner runner;

    // A test PIC with one section of `type` holding the file `bytes`.
    bool OpenTest(int type, int count, const QByteArray& bytes, bool noSplash = false)
    {
        WriteFile(QStringLiteral("PIC.001"), bytes);
        WriteIndex(QStringLiteral("PIC.idx"), "Pictures", {{type, count, "Maps", ".001"}});
        if (!StartApp(noSplash)) return false;
        app->SetProgramRunner(&runner);
        return OpenInApp(Path(QStringLiteral("PIC.idx")));
    }
    // A small Windows bitmap: a blue field with a red bar.
    QString MakeBitmap(const QString& name, QSize size = QSize(60, 40)) const
    {
        QDir(dir.path()).mkpath(QFileInfo(Path(name)).path());
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(40, 90, 200));
        QPainter(&image).fillRect(0, size.height() / 3, size.width(), size.height() / 3, QColor(220, 40, 40));
        image.save(Path(name), "BMP");
        return Path(name);
    }
};

// The Scale Factor dialog as the teacher fills it in: each entry typed and
// confirmed with Enter in turn, then Cancel if it is still open.
struct ScaleScript {
    QStringList entries;
    QString shown;            // what the dialog showed first
    QString caption;
    QStringList openAfterOk;  // entries after which it stayed open
    bool ran = false;

    // `context`: the script ends with it, if the dialog never came.
    void Arm(QObject* context)
    {
        QTimer::singleShot(0, context, [this] {
            auto* dlg = qobject_cast<CScaleDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            ran = true;
            shown = dlg->Edit()->text();
            caption = dlg->windowTitle();
            for (const QString& entry : entries) {
                dlg->Edit()->setText(entry);
                QTest::keyClick(dlg->Edit(), Qt::Key_Return);
                if (dlg->isVisible()) openAfterOk << entry;
            }
            if (dlg->isVisible()) dlg->reject();
        });
    }
};

CPicturePreview* PreviewOf(CSectionEdit* field) { return field->findChild<CPicturePreview*>(); }

const QByteArray kEssays = "Name the river.\r\nThe Nile\r\n"
                           "{~/old/Delta.bmp:;75~}Name the delta.\r\nThe Nile delta\r\n";

} // namespace

class TestPictureCommands : public QObject {
    Q_OBJECT
private slots:
    void emptySection();
    void editInsertBitmap_data();
    void editInsertBitmap();
    void wrongFileChangesNothing();
    void bitmap_data();
    void bitmap();
    void commandsByType();
    void previewFollowsTheReference();
    void screenshots();
};

void TestPictureCommands::emptySection()
{
    RecordingPrompter prompter;
    PictureFixture fx;
    fx.chooser.answers = {fx.MakeBitmap(QStringLiteral("map.bmp"))};
    QVERIFY(fx.OpenTest(0, 0, ""));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    QVERIFY(fx.Route(Cmd::EditBitmap));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must insert a question to add a BMP file"});
    QCOMPARE(prompter.messages[0].icon, MsgIcon::Exclamation);
    QCOMPARE(fx.chooser.answers.size(), size_t(1)); // no file dialog
    QVERIFY(!view->GetDocument()->IsModified());
}

void TestPictureCommands::editInsertBitmap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QString>("shownPath");
    QTest::addColumn<QString>("shownScale");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("expected"); // %1 stands for the chosen path

    QTest::newRow("new reference, accepted") << 0 << QStringList{"250"} << "" << "100" << QStringList{}
                                             << "{~%1:;250~}Name the river.";
    QTest::newRow("new reference, cancelled") << 0 << QStringList{} << "" << "100" << QStringList{}
                                              << "{~%1:;100~}Name the river.";
    QTest::newRow("old reference, cancelled") << 1 << QStringList{} << "/old/Delta.bmp" << "75" << QStringList{}
                                              << "{~%1:;75~}Name the delta.";
    QTest::newRow("refused, then accepted as typed")
        << 1 << QStringList{"24", "1001", "5.0", "a5", "50%"} << "/old/Delta.bmp" << "75"
        << QStringList{"24", "1001", "5.0", "a5"} << "{~%1:;50%~}Name the delta.";
    QTest::newRow("limits") << 0 << QStringList{"1000"} << "" << "100" << QStringList{}
                            << "{~%1:;1000~}Name the river.";
}

void TestPictureCommands::editInsertBitmap()
{
    QFETCH(int, row);
    QFETCH(QStringList, entries);
    QFETCH(QString, shownPath);
    QFETCH(QString, shownScale);
    QFETCH(QStringList, refused);
    QFETCH(QString, expected);
    RecordingPrompter prompter;
    PictureFixture fx;
    // A name with blanks and upper-case letters, kept as it is spelt.
    const QString chosen = fx.MakeBitmap(QStringLiteral("My Maps/RIVER Nile.BMP"));
    fx.chooser.answers = {chosen};
    QVERIFY(fx.OpenTest(0, 2, kEssays));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    QVERIFY(Focus(view->QuestionField(row)));
    ScaleScript scale{entries, {}, {}, {}, false};
    scale.Arm(view);
    QVERIFY(fx.Route(Cmd::EditBitmap));
    QVERIFY(scale.ran);
    // A new reference starts in the test's folder.
    QCOMPARE(fx.chooser.lastInitialPath, shownPath.isEmpty() ? fx.dir.path() : shownPath);
    QCOMPARE(fx.chooser.lastFilter, QStringLiteral("BMP Files (*.bmp *.BMP)"));
    QCOMPARE(scale.caption, QStringLiteral("Scale Factor"));
    QCOMPARE(scale.shown, shownScale);
    QCOMPARE(scale.openAfterOk, refused);
    QCOMPARE(prompter.Texts(),
             std::vector<std::string>(size_t(refused.size()), "Enter a integer scale percentage of 25 to 1000"));
    for (const auto& m : prompter.messages) QCOMPARE(m.icon, MsgIcon::Exclamation);
    // The record holds the new text at once and the section is modified.
    CQdSectionDoc* doc = view->GetDocument();
    QCOMPARE(QString::fromStdString(Question(doc, row + 1)), expected.arg(chosen));
    QVERIFY(doc->IsModified());
    QCOMPARE(view->QuestionField(row)->toPlainText(), expected.arg(chosen));
    // The other question is untouched.
    QCOMPARE(Question(doc, 2 - row), row == 0 ? std::string("{~/old/Delta.bmp:;75~}Name the delta.")
                                              : std::string("Name the river."));
    CPicturePreview* preview = PreviewOf(view->QuestionField(row));
    QVERIFY(preview && preview->isVisible() && preview->HasPicture());
    QCOMPARE(preview->Path(), chosen);
}

void TestPictureCommands::wrongFileChangesNothing()
{
    RecordingPrompter prompter;
    PictureFixture fx;
    fx.WriteFile(QStringLiteral("map.png"), "png");
    fx.chooser.answers = {fx.Path(QStringLiteral("map.png")), QString()};
    QVERIFY(fx.OpenTest(0, 2, kEssays));
    CSectionView* view = fx.OpenSection(0);
    ScaleScript scale{{"200"}, {}, {}, {}, false};
    scale.Arm(view);
    QVERIFY(fx.Route(Cmd::EditBitmap));
    QVERIFY(!scale.ran); // no Scale Factor dialog for a wrong file
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must select a *.bmp file"});
    // Cancel in the file dialog: nothing at all.
    QVERIFY(fx.Route(Cmd::EditBitmap));
    QCOMPARE(prompter.messages.size(), size_t(1));
    QCOMPARE(Question(view->GetDocument(), 1), std::string("Name the river."));
    QCOMPARE(view->QuestionField(0)->toPlainText(), QStringLiteral("Name the river."));
    QVERIFY(!view->GetDocument()->IsModified());
}

void TestPictureCommands::bitmap_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("startWorks");
    QTest::addColumn<QString>("program"); // empty: nothing started
    QTest::addColumn<QString>("message");

    QTest::newRow("no reference") << 0 << "" << true << "" << "The current question does not contain a bitmap";
    QTest::newRow("first installed") << 1 << "" << true << "pinta" << "";
    QTest::newRow("profile setting") << 1 << "mypaint" << true << "mypaint" << "";
    QTest::newRow("cannot start") << 1 << "nosuchpaint" << false << "nosuchpaint" << "Error calling Paint Brush";
}

void TestPictureCommands::bitmap()
{
    QFETCH(int, row);
    QFETCH(QString, setting);
    QFETCH(bool, startWorks);
    QFETCH(QString, program);
    QFETCH(QString, message);
    RecordingPrompter prompter;
    PictureFixture fx;
    fx.runner.installed = {"pinta", "gimp"};
    fx.runner.startWorks = startWorks;
    QVERIFY(fx.OpenTest(0, 2, kEssays));
    fx.app->Profile().SetString("Options", "PaintProgram", setting.toStdString());
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(Focus(view->QuestionField(row)));
    // The text as the window shows it, not yet committed.
    if (row == 1) {
        QTest::keyClick(view->QuestionField(1), Qt::Key_Home, Qt::ControlModifier);
        view->QuestionField(1)->textCursor().insertText(QStringLiteral("{~/pics/a b;$(x).bmp:;50~}"));
    }
    // Ctrl+B in the field, as the teacher calls it.
    QTest::keyClick(view->QuestionField(row), Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(prompter.Texts(), message.isEmpty() ? std::vector<std::string>{}
                                                 : std::vector<std::string>{message.toStdString()});
    if (program.isEmpty()) {
        QVERIFY(fx.runner.started.empty());
        return;
    }
    QCOMPARE(fx.runner.started.size(), size_t(1));
    QCOMPARE(QString::fromStdString(fx.runner.started[0].first), program);
    QCOMPARE(fx.runner.started[0].second, std::vector<std::string>{"/pics/a b;$(x).bmp"});
}

void TestPictureCommands::commandsByType()
{
    RecordingPrompter prompter;
    const QByteArray files[] = {
        "Q\r\nA\r\n",
        "Q\r\nA\r\nB\r\n\r\n\r\n\r\n0\r\n",
        "Left\r\nRight\r\n7\r\n",
        "Q\r\n1\r\n",
        "Q\r\nA\r\n",
        "[~ANSWER~]\r\nA\r\nB\r\n\r\n\r\n\r\n0\r\nQ\r\n\r\n\r\n\r\n\r\n\r\n0\r\n",
    };
    for (int type = 0; type < 6; ++type) {
        PictureFixture fx;
        QVERIFY(fx.OpenTest(type, type == 5 ? 2 : 1, files[type]));
        CSectionView* view = fx.OpenSection(0);
        QVERIFY(view);
        const bool has = type != 2;
        for (int id : {int(Cmd::EditBitmap), int(Cmd::ViewBitmap)}) {
            QCOMPARE(view->HasHandler(id), has);
            QCOMPARE(fx.app->MainFrame()->QueryCommand(id).m_bEnabled, has);
        }
        QCOMPARE(PreviewOf(view->QuestionField(0)) != nullptr, has);
    }
    // A Group Answer header is no question: it takes no picture.
    PictureFixture fx;
    fx.chooser.answers = {fx.MakeBitmap(QStringLiteral("map.bmp"))};
    QVERIFY(fx.OpenTest(5, 2, files[5]));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(fx.Route(Cmd::EditBitmap));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"You must insert a question to add a BMP file"});
    QCOMPARE(fx.chooser.answers.size(), size_t(1));
    QVERIFY(!view->GetDocument()->IsModified());
}

void TestPictureCommands::previewFollowsTheReference()
{
    RecordingPrompter prompter;
    PictureFixture fx;
    const QString map = fx.MakeBitmap(QStringLiteral("map.bmp"), QSize(200, 100));
    const QByteArray file = "{~" + map.toUtf8() + ":;50~}Name the river.\r\nA\r\n"
                            "{~C:\\PICTURES\\MAP.BMP:;50~}Q2\r\nA\r\nQ3\r\nA\r\n";
    QVERIFY(fx.OpenTest(0, 3, file));
    CSectionView* view = fx.OpenSection(0);
    CPicturePreview* first = PreviewOf(view->QuestionField(0));
    CPicturePreview* second = PreviewOf(view->QuestionField(1));
    CPicturePreview* third = PreviewOf(view->QuestionField(2));
    QVERIFY(first->isVisible() && first->HasPicture() && !first->pixmap().isNull());
    QCOMPARE(first->Path(), map);
    // Fitted into its square, the picture keeps its shape.
    QVERIFY(qAbs(first->pixmap().width() - 2 * first->pixmap().height()) <= 1);
    QVERIFY(first->geometry().right() < view->QuestionField(0)->width());
    // An old test's reference finds the picture beside the test.
    QVERIFY(second->isVisible() && second->HasPicture());
    QCOMPARE(second->Path(), QStringLiteral("C:\\PICTURES\\MAP.BMP"));
    QVERIFY(!third->isVisible());

    // Typing a reference shows it (a file that cannot be read as a box with
    // the reason); breaking it hides the preview.
    QVERIFY(Focus(view->QuestionField(2)));
    QTest::keyClick(view->QuestionField(2), Qt::Key_Home, Qt::ControlModifier);
    view->QuestionField(2)->textCursor().insertText(QStringLiteral("{~/nowhere/gone.bmp:;100~}"));
    QVERIFY(third->isVisible() && !third->HasPicture());
    QCOMPARE(third->toolTip(), QStringLiteral("Error reading bitmap: /nowhere/gone.bmp"));
    QTest::keyClick(view->QuestionField(2), Qt::Key_Home, Qt::ControlModifier);
    view->QuestionField(2)->textCursor().insertText("{~" + map + ":;100~}");
    QVERIFY(third->isVisible() && third->HasPicture());
    QTest::keyClick(view->QuestionField(2), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(view->QuestionField(2), Qt::Key_Delete);
    QVERIFY(!third->isVisible());
    // A new picture written to the same file shows when the page loads again.
    fx.MakeBitmap(QStringLiteral("map.bmp"), QSize(100, 100));
    view->OnUpdate(0);
    QCOMPARE(first->pixmap().width(), first->pixmap().height());
}

void TestPictureCommands::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    PictureFixture fx;
    const QString map = fx.MakeBitmap(QStringLiteral("pictures/Nile delta.bmp"), QSize(160, 120));
    const QString cell = fx.MakeBitmap(QStringLiteral("pictures/CELL.BMP"), QSize(120, 160));
    const QByteArray file = "{~" + map.toUtf8() + ":;75~}Name the river whose delta is shown above.\r\nThe Nile\r\n"
                            "What does the plant cell need light for?\r\nPhotosynthesis\r\n"
                            "{~" + cell.toUtf8() + ":;100~}Label the parts of the cell shown above.\r\nNucleus\r\n";
    QVERIFY(fx.OpenTest(0, 3, file, true));
    fx.app->MainFrame()->resize(900, 640);
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
    QTest::qWait(300);
    ShootScreen(fx.app->MainFrame(), QSize(900, 640), out + QStringLiteral("/picture-preview.png"));

    // Xvfb has no window manager to draw the caption; the test checks it.
    CScaleDialog dlg(view);
    dlg.m_strScale = "75";
    dlg.show();
    QTest::qWait(200);
    ShootWidget(&dlg, out + QStringLiteral("/scale-factor.png"));
    dlg.hide();
}

QTEST_MAIN(TestPictureCommands)
#include "tst_picturecommands.moc"
