// Check Spelling through a real section window with the real word list
// (Debian's en_US) and the word dialog driven as the teacher would: the
// keys and buttons of the dialog, the corrected records, the custom
// dictionary, and the underlining with its context menu.
#include "RecordingPrompter.h"
#include "ScreenShot.h"
#include "SectionWindowFixture.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionFile.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CAnswerDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "ui/spelling/CSpellService.h"
#include "ui/spelling/CSpellWordDlg.h"
#include "ui/spelling/SpellContextMenu.h"
#include "ui/testindex/CQdIdxView.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QtTest>

#include <deque>
#include <functional>

namespace {

const std::string kComplete = "The spelling check is complete";

// Its tests are opened with no splash over the window.
struct SpellFixture : SectionWindowFixture {
    bool OpenTest(const std::vector<Section>& sections) { return SectionWindowFixture::OpenTest(sections, true); }
};

// Answers the word dialog as it comes up, one step per unknown word; each
// step sees the dialog and acts on it with keys or clicks. A dialog that
// comes up with no step left gets `otherwise` (Cancel unless given) and is
// counted.
class WordDialogDriver : public QObject {
public:
    using Step = std::function<void(CSpellWordDlg*)>;
    explicit WordDialogDriver(std::deque<Step> steps, SpellAction otherwise = SpellAction::kCancel)
        : m_steps(std::move(steps)), m_otherwise(otherwise)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { Poll(); });
        m_timer.start(20);
    }
    // Lets a later driver take the dialogs.
    void Stop() { m_timer.stop(); }
    std::vector<QString> words; // the word each dialog showed
    int extra = 0;

private:
    void Poll()
    {
        auto* dlg = qobject_cast<CSpellWordDlg*>(QApplication::activeModalWidget());
        if (!dlg || !dlg->isVisible() || m_busy) return;
        m_busy = true;
        // Mnemonics and the default button work in the active window only.
        dlg->activateWindow();
        if (!QTest::qWaitForWindowActive(dlg)) qWarning("the word dialog is not active");
        const QString sentence = dlg->SentenceLabel()->text();
        words.push_back(sentence.section(QStringLiteral("<b><font color=\"#c00000\">"), 1).section(QStringLiteral("</font>"), 0, 0));
        if (m_steps.empty()) {
            ++extra;
            dlg->Button(m_otherwise)->click();
        } else {
            Step step = m_steps.front();
            m_steps.pop_front();
            step(dlg);
        }
        // A button's mnemonic clicks it a moment later.
        if (!QTest::qWaitFor([dlg] { return !dlg->isVisible(); }, 2000)) qWarning("the word dialog stayed open");
        m_busy = false;
    }
    std::deque<Step> m_steps;
    SpellAction m_otherwise;
    QTimer m_timer;
    bool m_busy = false;
};

void Key(CSpellWordDlg* dlg, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget* target = dlg->focusWidget() ? dlg->focusWidget() : dlg;
    QTest::keyClick(target, Qt::Key(key), mods);
}

std::string Field(CQdSectionDoc* doc, int number, QuestionField field)
{
    return TextField(doc->CopyQuestionFields(doc->GetQuestionAt(doc->FindIndex(number - 1))), field);
}

// The underlined stretches of a field, as text.
QStringList Underlined(const QPlainTextEdit* edit)
{
    QStringList words;
    const QTextBlock block = edit->document()->firstBlock();
    for (const QTextLayout::FormatRange& r : block.layout()->formats())
        if (r.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline) words << block.text().mid(r.start, r.length);
    return words;
}

// "Add to dictionary" of the context menu over `word` in `field`; false
// when the menu has no such item.
bool AddToDictionary(SpellFixture& fx, CSectionEdit* field, const QString& word)
{
    QTextCursor cursor(field->document());
    cursor.setPosition(field->toPlainText().indexOf(word) + 1);
    auto menu = MakeSpellContextMenu(field, fx.app->Spelling(), field->cursorRect(cursor).center(),
                                     [field](const std::string& w) { field->ReplaceSelection(w); });
    for (QAction* a : menu->actions()) {
        if (a->text() != QStringLiteral("Add to dictionary")) continue;
        a->trigger();
        return true;
    }
    return false;
}

} // namespace

class TestSpelling : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checkThroughTheWordDialog();
    void escapeCancelsAndKeepsEarlierWork();
    void everySectionWindowHasTheCommand();
    void underlineAndContextMenu();
    void unreadableCustomDictionaryIsKept();
    void screenshots();
};

void TestSpelling::initTestCase()
{
    // These tests are about the real word list: without it they fail.
    QTemporaryDir dir;
    CSpellService spelling(CSpellService::ProgramPlaces((dir.path() + QStringLiteral("/q.ini")).toStdString()));
    QVERIFY2(spelling.LoadedWords(), "the en_US dictionary (hunspell-en-us) is not installed");
}

void TestSpelling::checkThroughTheWordDialog()
{
    RecordingPrompter prompter;
    SpellFixture fx;
    QVERIFY(fx.OpenTest({{kEssay, 3,
                          "Teh cell divdes in two.\r\nMitosis\r\n"
                          "Name the {!b!}organel{!e!} of respiration.\r\nMitochondrion\r\n"
                          "ok\r\nQuindalian\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    auto* doc = view->GetDocument();
    // An edit typed just before the command is checked too.
    view->QuestionField(0)->setFocus();
    QTest::keyClick(view->QuestionField(0), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(view->QuestionField(0), " Zygot");
    WordDialogDriver driver({
        // "Teh": its sentence shown; a replacement typed, Replace.
        [](CSpellWordDlg* dlg) {
            QVERIFY(dlg->SentenceLabel()->text().contains(QStringLiteral(" cell divdes in two.")));
            dlg->ReplacementEdit()->setFocus();
            dlg->ReplacementEdit()->selectAll();
            QTest::keyClicks(dlg->ReplacementEdit(), QStringLiteral("The"));
            dlg->Button(SpellAction::kReplace)->click();
        },
        // "divdes": a double-click on the suggestion replaces with it.
        [](CSpellWordDlg* dlg) {
            const auto items = dlg->SuggestionList()->findItems(QStringLiteral("divides"), Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            QListWidget* list = dlg->SuggestionList();
            const QRect rect = list->visualItemRect(items[0]);
            // The events of a double-click: press, release, double-click, release.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        },
        // "Zygot": Ignore (Alt+I).
        [](CSpellWordDlg* dlg) { Key(dlg, Qt::Key_I, Qt::AltModifier); },
        // "organel": a suggestion picked in the list goes to the field; Replace All.
        [](CSpellWordDlg* dlg) {
            const auto items = dlg->SuggestionList()->findItems(QStringLiteral("organelle"), Qt::MatchExactly);
            QVERIFY(!items.isEmpty());
            dlg->SuggestionList()->setCurrentItem(items[0]);
            QCOMPARE(dlg->ReplacementEdit()->text(), QStringLiteral("organelle"));
            dlg->Button(SpellAction::kReplaceAll)->click();
        },
        // "Quindalian" (an answer): Add, for this and later checks.
        [](CSpellWordDlg* dlg) { Key(dlg, Qt::Key_A, Qt::AltModifier); },
    });
    QTest::keyClick(view->QuestionField(0), Qt::Key_F7);
    driver.Stop();
    QCOMPARE(driver.words, (std::vector<QString>{"Teh", "divdes", "Zygot", "organel", "Quindalian"}));
    QCOMPARE(driver.extra, 0);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{kComplete});
    QCOMPARE(Field(doc, 1, QuestionField::kQuestion), std::string("The cell divides in two. Zygot"));
    QCOMPARE(Field(doc, 2, QuestionField::kQuestion), std::string("Name the {!b!}organelle{!e!} of respiration."));
    QCOMPARE(Field(doc, 3, QuestionField::kAnswer), std::string("Quindalian"));
    QVERIFY(doc->IsModified());
    // The window shows the corrected texts.
    QCOMPARE(view->QuestionField(0)->toPlainText(), QStringLiteral("The cell divides in two. Zygot"));
    QCOMPARE(fx.ReadFile(QStringLiteral("user.dic")), QByteArray("Quindalian\n"));

    // Again: the added word is known; "Zygot" is asked again (Ignore lasted one check).
    prompter.Clear();
    WordDialogDriver again({[](CSpellWordDlg* dlg) { dlg->Button(SpellAction::kIgnoreAll)->click(); }});
    QVERIFY(fx.Route(Cmd::CheckSpelling));
    QCOMPARE(again.words, std::vector<QString>{"Zygot"});
    QCOMPARE(again.extra, 0);
    QCOMPARE(prompter.Texts(), std::vector<std::string>{kComplete});
}

void TestSpelling::escapeCancelsAndKeepsEarlierWork()
{
    RecordingPrompter prompter;
    SpellFixture fx;
    QVERIFY(fx.OpenTest({{kTrueFalse, 4,
                          "Plants recieve light.\r\n1\r\nAll is well here.\r\n0\r\nFish can flyy.\r\n0\r\nBirds hav wings.\r\n1\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    WordDialogDriver driver({
        [](CSpellWordDlg* dlg) { dlg->Button(SpellAction::kReplace)->click(); }, // "recieve" to the first suggestion
        [](CSpellWordDlg* dlg) { Key(dlg, Qt::Key_Escape); },  // "flyy": the check stops
    });
    QVERIFY(fx.Route(Cmd::CheckSpelling));
    driver.Stop();
    QCOMPARE(driver.words, (std::vector<QString>{"recieve", "flyy"}));
    QCOMPARE(driver.extra, 0);
    QVERIFY(prompter.messages.empty());
    auto* doc = view->GetDocument();
    QCOMPARE(Field(doc, 1, QuestionField::kQuestion), std::string("Plants receive light."));
    QCOMPARE(Field(doc, 4, QuestionField::kQuestion), std::string("Birds hav wings."));
    // The truth markers are as they were.
    QCOMPARE(Field(doc, 1, QuestionField::kAnswer), std::string("T"));
    QCOMPARE(Field(doc, 4, QuestionField::kAnswer), std::string("T"));
    QVERIFY(doc->IsModified());

    // Nothing replaced: the document stays unmodified.
    doc->SetModifiedFlag(false);
    WordDialogDriver ignoring({[](CSpellWordDlg* dlg) { Key(dlg, Qt::Key_G, Qt::AltModifier); },
                               // Enter ignores: a key pressed by habit changes no word.
                               [](CSpellWordDlg* dlg) { Key(dlg, Qt::Key_Return); }});
    QVERIFY(fx.Route(Cmd::CheckSpelling));
    QCOMPARE(ignoring.words, (std::vector<QString>{"flyy", "hav"}));
    QVERIFY(!doc->IsModified());
    QCOMPARE(prompter.Texts(), std::vector<std::string>{kComplete});
}

void TestSpelling::everySectionWindowHasTheCommand()
{
    RecordingPrompter prompter;
    SpellFixture fx;
    for (const QString& name : QDir(QStringLiteral(QUINDALE_EXAMPLES_DIR)).entryList({QStringLiteral("BIOLOGY.*")}))
        QVERIFY(QFile::copy(QStringLiteral(QUINDALE_EXAMPLES_DIR "/") + name, fx.Path(name)));
    QVERIFY(fx.OpenIndex(fx.Path(QStringLiteral("BIOLOGY.idx")), true));
    QVERIFY(!fx.Enabled(Cmd::CheckSpelling));
    for (int type = 0; type < kSectionTypeCount; ++type) {
        CSectionView* view = fx.OpenSection(type);
        QVERIFY(view);
        QVERIFY2(fx.Enabled(Cmd::CheckSpelling), qPrintable(QString::number(type)));
        // Every unknown word of the sample (a Latin name and the like) ignored:
        // the check runs to its closing message and changes nothing.
        prompter.Clear();
        WordDialogDriver ignoring({}, SpellAction::kIgnoreAll);
        QVERIFY(fx.Route(Cmd::CheckSpelling));
        ignoring.Stop();
        QCOMPARE(prompter.Texts(), std::vector<std::string>{kComplete});
        QVERIFY(!view->GetDocument()->IsModified());
    }
}

void TestSpelling::underlineAndContextMenu()
{
    RecordingPrompter prompter;
    SpellFixture fx;
    QVERIFY(fx.OpenTest({{kMultipleChoice, 1, "Which {!b!}gass{!e!} do we brethe?\r\nOxygen\r\nNitrogenn\r\n\r\n\r\n\r\n0\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    CSectionEdit* field = view->QuestionField(0);
    QCOMPARE(Underlined(field), (QStringList{"gass", "brethe"}));
    QVERIFY(!view->GetDocument()->IsModified());
    // Typing underlines at once.
    field->setFocus();
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral(" Xylofone"));
    QCOMPARE(Underlined(field), (QStringList{"gass", "brethe", "Xylofone"}));

    // The context menu over "brethe": its suggestions first, then Add.
    const int at = field->toPlainText().indexOf(QStringLiteral("brethe")) + 2;
    QTextCursor cursor(field->document());
    cursor.setPosition(at);
    const QPoint pos = field->cursorRect(cursor).center();
    auto menu = MakeSpellContextMenu(field, fx.app->Spelling(), pos,
                                     [field](const std::string& word) { field->ReplaceSelection(word); });
    const QList<QAction*> actions = menu->actions();
    QAction* breathe = nullptr;
    for (QAction* a : actions) if (a->text() == QStringLiteral("breathe")) breathe = a;
    QVERIFY(breathe);
    QVERIFY(actions.indexOf(breathe) < 6);
    breathe->trigger();
    QVERIFY(field->toPlainText().startsWith(QStringLiteral("Which {!b!}gass{!e!} do we breathe?")));
    QCOMPARE(Underlined(field), (QStringList{"gass", "Xylofone"}));

    // "Add to dictionary" over "Xylofone": the underline goes, user.dic has it.
    QVERIFY(AddToDictionary(fx, field, QStringLiteral("Xylofone")));
    QCOMPARE(Underlined(field), QStringList{"gass"});
    QCOMPARE(fx.ReadFile(QStringLiteral("user.dic")), QByteArray("Xylofone\n"));

    // The answer dialog's fields are underlined as well.
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    QVERIFY(view->AnswerDialog());
    QTRY_COMPARE(Underlined(view->AnswerDialog()->ChoiceEdit(1)), QStringList{"Nitrogenn"});
    QVERIFY(Underlined(view->AnswerDialog()->ChoiceEdit(0)).isEmpty());
    QVERIFY(prompter.messages.empty());
}

// A custom dictionary over 16 MB is not read; Add to dictionary says why
// and leaves the file as it was, and the word stays underlined.
void TestSpelling::unreadableCustomDictionaryIsKept()
{
    RecordingPrompter prompter;
    SpellFixture fx;
    fx.WriteFile(QStringLiteral("user.dic"), "Xylofone\n");
    QVERIFY(QFile::resize(fx.Path(QStringLiteral("user.dic")), qint64(16) * 1024 * 1024 + 1));
    const QByteArray before = fx.ReadFile(QStringLiteral("user.dic"));
    QVERIFY(fx.OpenTest({{kEssay, 1, "Which Xylofone?\r\nA\r\n"}}));
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    CSectionEdit* field = view->QuestionField(0);
    QCOMPARE(Underlined(field), QStringList{"Xylofone"});
    QVERIFY(AddToDictionary(fx, field, QStringLiteral("Xylofone")));
    QCOMPARE(prompter.Texts(), std::vector<std::string>{"Unable to add the word to the custom dictionary "
                                                       + fx.Path(QStringLiteral("user.dic")).toStdString()
                                                       + ": it is larger than 16 MB. It was left as it is."});
    QCOMPARE(Underlined(field), QStringList{"Xylofone"});
    QVERIFY(fx.ReadFile(QStringLiteral("user.dic")) == before);
    QCOMPARE(QDir(fx.dir.path()).entryList(QStringList{QStringLiteral("*user.dic*")}, QDir::Files | QDir::Hidden),
             QStringList{"user.dic"});
}

// With QUINDALE_SHOTS_DIR set (scripts/spelling-screenshots.sh
// runs it under Xvfb) it saves the word dialog over a section window and
// the underlining in a section window and its answer dialog; each picture
// is checked first (ScreenShot.h).
void TestSpelling::screenshots()
{
    const QString out = qEnvironmentVariable("QUINDALE_SHOTS_DIR");
    if (out.isEmpty()) QSKIP("QUINDALE_SHOTS_DIR not set");
    RecordingPrompter prompter;
    SpellFixture fx;
    QVERIFY(fx.OpenTest({{kMultipleChoice, 2,
                          "Which organel carries out {!b!}aerobic respirashun{!e!} in the cell?\r\nRibosome\r\n"
                          "Mitochondrian\r\nGolgi aparatus\r\nNucleus\r\nVacuole\r\n1\r\n"
                          "Plants make there own food by photosynthesis.\r\nTrue\r\nFalse\r\n\r\n\r\n\r\n0\r\n"}}));
    fx.app->MainFrame()->resize(1000, 720);
    CSectionView* view = fx.OpenSection(0);
    QVERIFY(view);
    fx.app->MainFrame()->MdiArea()->currentSubWindow()->move(0, 0);
    const auto shoot = [&](const QString& name) {
        QTest::qWait(300);
        ShootScreen(fx.app->MainFrame(), QSize(1000, 720), out + QLatin1Char('/') + name);
    };
    QVERIFY(fx.Route(Cmd::ViewAnswers));
    QTest::qWait(200);
    shoot(QStringLiteral("spelling-underline.png"));
    bool shot = false;
    WordDialogDriver driver({[&](CSpellWordDlg* dlg) {
        dlg->move(fx.app->MainFrame()->geometry().center() - QPoint(dlg->width() / 2, 0));
        shoot(QStringLiteral("spelling-dialog.png"));
        shot = true;
        dlg->Button(SpellAction::kCancel)->click();
    }});
    QVERIFY(fx.Route(Cmd::CheckSpelling));
    QVERIFY(shot);
}

QTEST_MAIN(TestSpelling)
#include "tst_spelling.moc"
