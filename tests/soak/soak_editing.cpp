// A soak of random editing in the real windows: a copy of a test is opened
// and worked on with operations drawn from a seed, and after every
// operation (Undo and Redo among them) the files are checked: each index
// entry's count equals the records its section file holds, a document that
// is saved (or undone back to its saved state) reads back as it is in
// memory, nothing outside the test's folder changed, and no error message
// came up. Not part of the normal run: scripts/soak.sh SECONDS SEED runs it
// (QUINDALE_SOAK_SECONDS, QUINDALE_SOAK_SEED). A failure prints the seed and
// the last 50 operations.
#include "RecordingPrompter.h"
#include "ShellFixture.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/sections/SectionDocFactory.h"
#include "core/testindex/GetQuestions.h"
#include "core/testindex/CQdIdxDoc.h"
#include "core/testindex/CQdSection.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/printing/CPageSetupDlg.h"
#include "ui/sections/CAnswerDialog.h"
#include "ui/sections/CMoveDialog.h"
#include "ui/sections/CQuestionsDialog.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionListDialog.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"
#include "ui/testindex/CSectionTitleDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <random>

namespace {

// Text to type: words, formatting codes and Windows-1252 letters and marks.
const QStringList kPieces = {
    QStringLiteral("cell "),  QStringLiteral("Mitose "), QStringLiteral("{!b!}"), QStringLiteral("{!e!}"),
    QStringLiteral("{!i!}"),  QStringLiteral("{!n!}"),   QStringLiteral("{!u!}"), QStringLiteral("{!s!}"),
    QStringLiteral("{!S!}"),  QString::fromUtf8("caf\xC3\xA9 "), QString::fromUtf8("\xE2\x80\x93 "),
    QString::fromUtf8("\xE2\x80\x9Cquoted\xE2\x80\x9D "), QString::fromUtf8("\xE2\x82\xAC" "5 "),
    QString::fromUtf8("na\xC3\xAFve "), QString::fromUtf8("\xC5\x93uvre "), QStringLiteral("{ } ~ "),
    QStringLiteral("H2O "),
};

// Messages an operation may bring up; any other message with the stop icon
// is a finding.
bool IsExpectedStop(const std::string& text)
{
    // The match is case-sensitive and by part of the text, so "no more" passes wherever it stands
    // in a message. Check asks this for messages with the stop icon alone; the others are logged
    // and accepted. A new refusal that random editing can run into needs its words here, or the
    // soak reports it as a finding.
    for (const char* known : {"You must select", "no more", "cannot hold", "No sections of this type",
                              "is full", "at most", "already open", "The section is open",
                              "You must close all sections",
                              // A long run uses up a test's section numbers: sections added
                              // and then closed without saving keep their files.
                              "already holds a section file numbered .999"})
        if (text.find(known) != std::string::npos) return true;
    return false;
}

// Types `text` into `widget` one key at a time, characters beyond Latin-1
// (curly quotes, dashes, the euro) as the keyboard sends them: key events
// that carry the character.
void Type(QWidget* widget, const QString& text)
{
    // Each event carries one UTF-16 unit, which is enough because no character in kPieces needs a
    // surrogate pair. sendEvent delivers straight to the widget and returns once the key has been
    // handled, so the typing is complete when the loop ends.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

// Every file below `root` but the skipped ones and those below skipped
// folders: path -> bytes.
std::map<QString, QByteArray> Snapshot(const QString& root, const QStringList& skipped)
{
    std::map<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        bool skip = false;
        // The slash keeps a skipped folder from also hiding neighbours that begin with its name:
        // skipping "test" covers "test/COPY1.idx" but not "test2/a.txt".
        for (const QString& s : skipped) skip = skip || path == s || path.startsWith(s + QLatin1Char('/'));
        if (skip) continue;
        QFile f(path);
        // A file that cannot be opened gets a marker instead of being left out, so one that
        // becomes unreadable between two snapshots counts as changed.
        files[path] = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
    }
    return files;
}

} // namespace

// Runs one long loop over shared state: soak() draws an operation by weight, the operation
// activates a window and routes a command to it, and Check() then compares the disk with the
// documents in memory. Dialogs that a command opens are answered from a timer by AnswerDialog(),
// and message boxes by m_prompter. Fail() only records a finding; the loop sees m_bFailed and
// stops, and soak() prints the report.
class SoakEditing : public QObject {
    Q_OBJECT
private slots:
    void soak();

private:
    struct Op {
        const char* name;
        // The chance of being drawn is this weight over the sum of all weights, so adding an
        // operation or changing a weight also changes what a given seed does.
        int weight;
        std::function<void()> run;
    };

    // The scratch machine.
    void Prepare();
    QString TestDir() const { return m_fx.Path(QStringLiteral("test")); }
    // What the program may change outside the test: its profile and words.
    QStringList Skipped() const
    {
        return {TestDir(), QString::fromStdString(m_fx.IniPath()), m_fx.Path(QStringLiteral("user.dic"))};
    }
    // The open test and its windows.
    CQdIdxDoc* Test() const;
    CQdIdxView* IndexView() const;
    std::vector<CSectionView*> SectionViews() const;
    CSectionView* AnySectionView();
    bool Activate(CQdDocument* doc);
    // A command carries no target, only its id, so the window meant to receive it has to be
    // activated first. RouteOnIndex and RouteOnSection do both steps.
    bool Route(int id) { return m_app->MainFrame()->RouteCommand(id); }
    bool RouteOnIndex(int id);
    bool RouteOnSection(int id);
    void SelectRow(int row);
    // Gives 0 to n - 1, and 0 without a draw when n is 0 or less. That 0 is no valid index into an
    // empty list, so callers check for emptiness first. The standard leaves the distribution's
    // algorithm open, so a seed repeats its choices only with the same standard library.
    int Random(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    QString RandomText(int pieces);

    // Answers every modal dialog of the program as a teacher might.
    void AnswerDialog();

    // The operations.
    void OpenSection();
    void CloseSection();
    void InsertQuestion() { RouteOnSection(Cmd::InsertQuestion); }
    void DeleteQuestion() { RouteOnSection(Cmd::DeleteQuestion); }
    void TypeText();
    void SetAnswer();
    void Page();
    void AddSection();
    void SelectAndRoute(int id);
    void RearrangeSections();
    void CopyPasteSection();
    // Edit > Undo or Redo in the test window or a section window.
    void UndoRedo(int id);
    void Save();
    void SaveAs();
    // Closes the test and its windows, answering the save questions.
    bool CloseTest(MsgAnswer answer);
    void CloseWithoutSaving();
    void Reopen();

    // The checks after every operation; false after Fail.
    bool Check();
    void Fail(const QString& what);

    ShellFixture m_fx;
    // Declared after m_fx, so it is destroyed before the fixture it was started from.
    std::unique_ptr<CQdApp> m_app;
    std::unique_ptr<RecordingPrompter> m_prompter;
    std::mt19937 m_rng;
    // Dialog answers have their own generator because they are drawn from a timer: however many
    // draws a dialog takes, the next operation picked from m_rng stays the same.
    std::mt19937 m_dialogRng;
    unsigned m_seed = 1;
    std::deque<QString> m_log;
    QString m_lastPath;       // the test's index, as last saved or opened
    // The baseline of the files outside the test, taken once before the first operation and never
    // renewed, so every later state is compared with the start.
    std::map<QString, QByteArray> m_outside;
    // Index of the first message Check has not looked at yet. It relies on m_prompter's list only
    // growing; clearing that list during a run would make Check pass over new messages.
    size_t m_nMessagesSeen = 0;
    int m_nSaveAs = 0;
    bool m_bFailed = false;
    QString m_failure;
    long m_nOps = 0;
};

void SoakEditing::Prepare()
{
    QDir root(m_fx.dir.path());
    for (const char* sub : {"test", "other", "outside"}) root.mkpath(QString::fromLatin1(sub));
    const QDir examples(QStringLiteral(QUINDALE_EXAMPLES_DIR));
    for (const QString& name : examples.entryList({QStringLiteral("BIOLOGY.*")}, QDir::Files)) {
        if (name.endsWith(QStringLiteral(".py"))) continue;
        // The extension is kept, since the index and the section files of a test share one base
        // name. "BIOLOGY" has 7 letters, so mid(7) turns "BIOLOGY.idx" into ".idx" and the second
        // copy becomes "OTHER.idx".
        QFile::copy(examples.filePath(name), m_fx.Path(QStringLiteral("test/") + name));
        // The test Get Questions takes from, under another name.
        QFile::copy(examples.filePath(name), m_fx.Path(QStringLiteral("other/OTHER") + name.mid(7)));
    }
    m_fx.WriteFile(QStringLiteral("outside/notes.txt"), "a teacher's file beside the test\n");
    // QFile::copy takes over the permissions of its source, so read-only examples would give a
    // test that cannot be saved. Only the edited test is made writable; the copy in "other" is
    // just read from.
    for (const QString& name : QDir(TestDir()).entryList(QDir::Files))
        QFile(m_fx.Path(QStringLiteral("test/") + name)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

CQdIdxDoc* SoakEditing::Test() const
{
    for (CQdDocument* doc : m_app->DocManager().GetDocuments())
        if (auto* idx = dynamic_cast<CQdIdxDoc*>(doc)) return idx;
    return nullptr;
}

CQdIdxView* SoakEditing::IndexView() const
{
    // Comparing documents passes over a view whose test is already closed but which the event loop
    // has not deleted yet. The result is null when no test is open.
    CQdIdxDoc* test = Test();
    if (!test) return nullptr;
    for (CQdIdxView* view : m_app->MainFrame()->findChildren<CQdIdxView*>())
        if (view->GetDocument() == test) return view;
    return nullptr;
}

std::vector<CSectionView*> SoakEditing::SectionViews() const
{
    // A closed window lingers until the event loop deletes it; it has no
    // document by then.
    std::vector<CSectionView*> views;
    for (CSectionView* view : m_app->MainFrame()->findChildren<CSectionView*>())
        if (view->GetDocument()) views.push_back(view);
    return views;
}

CSectionView* SoakEditing::AnySectionView()
{
    const auto views = SectionViews();
    if (views.empty()) return nullptr;
    // The window is activated as well as chosen, so a command routed next goes to it. With no
    // section open there is no draw and the result is null, which callers treat as an operation
    // that does nothing.
    CSectionView* view = views[size_t(Random(int(views.size())))];
    return Activate(view->GetDocument()) ? view : nullptr;
}

bool SoakEditing::Activate(CQdDocument* doc)
{
    if (!doc) return false;
    m_app->DocManager().ActivateDocument(*doc);
    // Lets the events of the activation run before a command is routed. The result says only that
    // there was a document to activate, not that its window really became the active one.
    QCoreApplication::processEvents();
    return true;
}

bool SoakEditing::RouteOnIndex(int id)
{
    return Activate(Test()) && Route(id);
}

bool SoakEditing::RouteOnSection(int id)
{
    return AnySectionView() && Route(id);
}

void SoakEditing::SelectRow(int row)
{
    if (CQdIdxView* view = IndexView()) view->ListBox()->setCurrentRow(row);
}

QString SoakEditing::RandomText(int pieces)
{
    QString text;
    // Pieces are drawn independently, so formatting codes come out unpaired, repeated or in the
    // wrong order, as in "{!e!}cell {!b!}".
    for (int i = 0; i < pieces; ++i) text += kPieces[Random(int(kPieces.size()))];
    return text;
}

void SoakEditing::AnswerDialog()
{
    // Called on every tick of the timer in soak(), also inside the event loop that a modal dialog
    // runs while its command waits. A tick that finds no visible dialog does nothing, and a dialog
    // still being shown is met by a later tick.
    auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!dlg || !dlg->isVisible()) return;
    auto pick = [this](int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_dialogRng); };
    const QString kind = QString::fromLatin1(dlg->metaObject()->className());
    // From here on this line is the last in the log, so text an operation appends after routing
    // its command lands on the dialog's line rather than on its own.
    m_log.push_back(QStringLiteral("  dialog ") + kind);
    if (auto* move = qobject_cast<CMoveDialog*>(dlg)) {
        // Makes up to three attempts, each on a random row and one of the buttons with ids 136 to
        // 139. A missing or disabled button uses up its attempt.
        for (int i = pick(4); i > 0 && move->List()->count() > 0; --i) {
            move->List()->setCurrentRow(pick(move->List()->count()));
            if (QPushButton* b = move->Button(136 + pick(4)); b && b->isEnabled()) b->click();
        }
        dlg->accept();
    } else if (auto* list = qobject_cast<CSectionListDialog*>(dlg)) {
        if (list->List()->count() > 0) list->List()->setCurrentRow(pick(list->List()->count()));
        dlg->accept();
    } else if (auto* questions = qobject_cast<CQuestionsDialog*>(dlg)) {
        // Each question is selected with a chance of one in three, so selecting none and selecting
        // all both occur.
        for (int i = 0; i < questions->List()->count(); ++i) questions->List()->item(i)->setSelected(pick(3) == 0);
        questions->CheckDuplicates()->setChecked(pick(2) == 0);
        dlg->accept();
    } else if (auto* title = qobject_cast<CSectionTitleDialog*>(dlg)) {
        title->Edit()->setText(QStringLiteral("Soak ") + QString::number(pick(1000)) + QString::fromUtf8(" \xE2\x80\x93 r\xC3\xA9vision"));
        dlg->accept();
    } else if (qobject_cast<CPageSetupDlg*>(dlg)) {
        if (auto* t = dlg->findChild<QLineEdit*>(QString::number(CPageSetupDlg::IDC_TITLE)))
            t->setText(QStringLiteral("Unit ") + QString::number(pick(100)));
        const QList<QCheckBox*> boxes = dlg->findChildren<QCheckBox*>();
        // Toggles at most two boxes. Drawing the same box twice puts it back as it was.
        for (int i = pick(3); i > 0 && !boxes.isEmpty(); --i) boxes[pick(int(boxes.size()))]->toggle();
        dlg->accept();
    } else {
        // The dialog is rejected even though the run has failed: the command that opened it is
        // still waiting, and the loop in soak() can stop only after that command returns.
        Fail(QStringLiteral("an unexpected dialog: ") + kind + QStringLiteral(" \"") + dlg->windowTitle() + QLatin1Char('"'));
        dlg->reject();
    }
}

void SoakEditing::OpenSection()
{
    CQdIdxView* view = IndexView();
    if (!view || view->ListBox()->count() == 0) return;
    Activate(Test());
    const int row = Random(view->ListBox()->count());
    // Logged before the command is routed, so the row is in the report even when opening the
    // section is what fails.
    m_log.back() += QStringLiteral(" row ") + QString::number(row);
    view->ListBox()->setCurrentRow(row);
    Route(Cmd::ViewSection);
}

void SoakEditing::CloseSection()
{
    CSectionView* view = AnySectionView();
    if (!view) return;
    // The save question is answered either way.
    m_prompter->defaultAnswer = Random(2) ? MsgAnswer::Yes : MsgAnswer::No;
    m_log.back() += m_prompter->defaultAnswer == MsgAnswer::Yes ? QStringLiteral(" saving") : QStringLiteral(" not saving");
    m_app->DocManager().CloseDocument(*view->GetDocument());
    // While it is set, this answer is given to every prompt, whatever its buttons. Without the
    // reset it would carry over to later operations, which rely on the first button being chosen.
    m_prompter->defaultAnswer.reset();
}

void SoakEditing::TypeText()
{
    CSectionView* view = AnySectionView();
    if (!view) return;
    CSectionEdit* field = view->QuestionField(Random(3));
    if (!field || !field->isEnabled() || field->isReadOnly()) return;
    field->setFocus();
    QTextCursor cursor = field->textCursor();
    // The + 1 makes the end of the text a possible place: a field of 5 characters has positions 0
    // to 5, and an empty one has just 0.
    cursor.setPosition(Random(int(field->toPlainText().size()) + 1));
    field->setTextCursor(cursor);
    const QString text = RandomText(1 + Random(4));
    m_log.back() += QStringLiteral(" \"") + text + QLatin1Char('"');
    Type(field, text);
    if (Random(4) == 0) QTest::keyClick(field, Qt::Key_Backspace);
}

void SoakEditing::SetAnswer()
{
    CSectionView* view = AnySectionView();
    if (!view) return;
    if (!view->AnswersShown()) Route(Cmd::ViewAnswers);
    CAnswerDialog* answers = view->AnswerDialog();
    if (!answers) return;
    QWidget* target = answers->AnswerEdit();
    // When the single answer field is missing or hidden, one of five choice fields is tried
    // instead. It too may be missing, hidden or disabled, and then nothing is typed.
    if (!target || !target->isVisible()) target = answers->ChoiceEdit(Random(5));
    if (target && target->isVisible() && target->isEnabled()) {
        const QString text = RandomText(1 + Random(2));
        m_log.back() += QStringLiteral(" \"") + text + QLatin1Char('"');
        target->setFocus();
        Type(target, text);
    }
    if (QLineEdit* letter = answers->LetterEdit(); letter && letter->isVisible() && letter->isEnabled()) {
        letter->setFocus();
        // Selecting first makes the typed letter, A to E, replace the present one instead of
        // joining it.
        letter->selectAll();
        Type(letter, QString(QChar('A' + Random(5))));
    }
}

void SoakEditing::Page()
{
    CSectionView* view = AnySectionView();
    if (!view) return;
    if (Random(2))
        view->OnPageDown();
    else
        view->OnPageUp();
}

void SoakEditing::AddSection()
{
    static const int kAdd[] = {Cmd::AddEssay, Cmd::AddMultChoice, Cmd::AddMatching,
                               Cmd::AddTrueFalse, Cmd::AddIdent, Cmd::AddGroup};
    // The bound has to equal the number of entries in kAdd; a command added to the table is not
    // drawn until it is raised too.
    RouteOnIndex(kAdd[Random(6)]);
}

void SoakEditing::SelectAndRoute(int id)
{
    CQdIdxView* view = IndexView();
    if (!view) return;
    Activate(Test());
    // With an empty list the command is still routed, so the commands are also tried on a test
    // without sections.
    if (view->ListBox()->count() > 0) SelectRow(Random(view->ListBox()->count()));
    Route(id);
}

void SoakEditing::RearrangeSections()
{
    CQdIdxView* view = IndexView();
    if (!view || view->ListBox()->count() < 2) return;
    Activate(Test());
    QListWidget* list = view->ListBox();
    SelectRow(Random(list->count()));
    Route(Cmd::Rearrange);
    // The teacher double-clicks the section below the new place.
    const int to = Random(list->count());
    m_log.back() += QStringLiteral(" to ") + QString::number(to);
    // Scrolling comes before measuring because visualItemRect gives coordinates in the viewport as
    // it stands; a row out of view would put the clicks outside it.
    list->scrollToItem(list->item(to));
    const QPoint at = list->visualItemRect(list->item(to)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void SoakEditing::CopyPasteSection()
{
    SelectAndRoute(Cmd::CopySection);
    SelectAndRoute(Cmd::PasteSection);
}

void SoakEditing::UndoRedo(int id)
{
    if (Random(3) == 0) {
        m_log.back() += QStringLiteral(" in the test window");
        RouteOnIndex(id);
    } else {
        RouteOnSection(id);
    }
}

void SoakEditing::Save()
{
    m_prompter->defaultAnswer = MsgAnswer::Yes;
    // The path is taken from the document, and only after the command was routed, so m_lastPath
    // keeps its former value when there was nothing to save.
    if (RouteOnIndex(Cmd::FileSave) && Test()) m_lastPath = QString::fromStdString(Test()->GetPathName());
    m_prompter->defaultAnswer.reset();
}

void SoakEditing::SaveAs()
{
    // The number runs 1, 2, 3, 0 and then 1 again, so the fifth save writes over COPY1.idx and
    // saving onto an existing test is exercised as well.
    const QString path = m_fx.Path(QStringLiteral("test/COPY%1.idx").arg(++m_nSaveAs % 4));
    m_log.back() += QLatin1Char(' ') + path;
    m_fx.chooser.answers = {path};
    m_prompter->defaultAnswer = MsgAnswer::Yes;
    if (RouteOnIndex(Cmd::FileSaveAs) && Test()) m_lastPath = QString::fromStdString(Test()->GetPathName());
    m_prompter->defaultAnswer.reset();
    // An answer the command did not use must not wait for the next file chooser, which may belong
    // to another operation.
    m_fx.chooser.answers.clear();
}

bool SoakEditing::CloseTest(MsgAnswer answer)
{
    CQdIdxDoc* test = Test();
    if (!test) return true;
    // The test closes after its sections.
    m_prompter->defaultAnswer = answer;
    // Asked again after each close: closing one section may close others.
    for (auto views = SectionViews(); !views.empty(); views = SectionViews())
        if (!m_app->DocManager().CloseDocument(*views.front()->GetDocument())) break;
    // Tried even if a section refused to close; the test of Test() below then decides whether that
    // counts as a failure.
    m_app->DocManager().CloseDocument(*test);
    m_prompter->defaultAnswer.reset();
    if (Test()) Fail(QStringLiteral("the test did not close"));
    return !Test();
}

void SoakEditing::CloseWithoutSaving()
{
    // Nothing is skipped here, so any file written, added or removed in the test's folder while
    // closing is a finding.
    const auto before = Snapshot(TestDir(), {});
    if (!CloseTest(MsgAnswer::No)) return;
    if (Snapshot(TestDir(), {}) != before) Fail(QStringLiteral("closing without saving changed the test's files"));
    Reopen();
}

void SoakEditing::Reopen()
{
    // Returns true at once when no test is open, which is how CloseWithoutSaving and the main loop
    // use this function just to open the test again.
    if (!CloseTest(MsgAnswer::Yes)) return;
    if (!QFile::exists(m_lastPath)) m_lastPath = m_fx.Path(QStringLiteral("test/BIOLOGY.idx"));
    m_log.back() += QLatin1Char(' ') + m_lastPath;
    if (!m_app->OpenDocumentFile(m_lastPath.toStdString())) Fail(QStringLiteral("the saved test does not open: ") + m_lastPath);
}

void SoakEditing::Fail(const QString& what)
{
    // Keeps the first finding, since later ones may only follow from it.
    if (m_bFailed) return;
    m_bFailed = true;
    m_failure = what;
}

bool SoakEditing::Check()
{
    // No error message came up.
    for (; m_nMessagesSeen < m_prompter->messages.size(); ++m_nMessagesSeen) {
        const auto& m = m_prompter->messages[m_nMessagesSeen];
        m_log.push_back(QStringLiteral("  message ") + QString::fromStdString(m.text).left(120));
        if (m.icon == MsgIcon::Stop && !IsExpectedStop(m.text))
            Fail(QStringLiteral("an unexpected message: ") + QString::fromStdString(m.text));
    }
    // Nothing outside the test's folder changed (the profile is the program's).
    if (Snapshot(m_fx.dir.path(), Skipped()) != m_outside) {
        // Taken again only to name the files. New files are listed along with altered ones,
        // because they are missing from the baseline.
        const auto now = Snapshot(m_fx.dir.path(), Skipped());
        QString which;
        for (const auto& [path, bytes] : now)
            if (m_outside.find(path) == m_outside.end() || m_outside.at(path) != bytes) which += path + QLatin1Char(' ');
        for (const auto& [path, bytes] : m_outside)
            if (now.find(path) == now.end()) which += path + QStringLiteral(" (gone) ");
        Fail(QStringLiteral("a file outside the test's folder changed: ") + which);
    }
    CQdIdxDoc* test = Test();
    // Without an open test there is nothing further to compare, and after a finding the remaining
    // checks are skipped.
    if (!test || m_bFailed) return !m_bFailed;
    const std::string path = test->GetPathName();
    if (path.empty() || !QFile::exists(QString::fromStdString(path))) return true;
    std::unique_ptr<CQdIdxDoc> saved;
    {
        // Reading back says nothing to the teacher.
        RecordingPrompter quiet;
        // While this runs, `quiet` is the installed prompter, so its messages stay out of
        // m_prompter's list and are not taken for findings. Leaving the block puts m_prompter
        // back.
        saved = ReadOtherTest(path);
        if (!saved) {
            Fail(QStringLiteral("the saved index does not read back: ") + QString::fromStdString(path));
            return false;
        }
    }
    const std::string dir = path.substr(0, path.rfind('/') + 1);
    // The 4 is the length of ".idx". For "/t/test/COPY1.idx", 17 characters with a dir of 8, the
    // base has 17 - 8 - 4 = 5 characters, "COPY1". GetExt has to bring its own dot, as none is
    // added.
    const std::string base = path.substr(dir.size(), path.size() - dir.size() - 4);
    // Each entry's count is the number of records its file holds.
    for (int i = 0; i < saved->GetSectionCount(); ++i) {
        const CQdSection* s = saved->GetSection(i);
        QFile f(QString::fromStdString(dir + base + s->GetExt()));
        if (!f.open(QIODevice::ReadOnly)) {
            Fail(QStringLiteral("a listed section file is missing: ") + f.fileName());
            return false;
        }
        const QByteArray bytes = f.readAll();
        auto doc = CreateSectionDoc(s->GetType());
        RecordingPrompter quiet;
        // One record more than listed is asked for so that a surplus can show: with 5 listed and 6
        // in the file, asking for 5 could give 5 and hide the sixth.
        const int records = doc->AppendFromSectionFile(bytes.toStdString(), s->GetCount() + 1);
        // An entry of count 0 may have a file holding just the word "dummy"; that pair is accepted
        // whatever number the parser returns.
        if (records != s->GetCount() && !(s->GetCount() == 0 && bytes == "dummy")) {
            Fail(QStringLiteral("%1 lists %2 records, its file holds %3").arg(f.fileName()).arg(s->GetCount()).arg(records));
            return false;
        }
    }
    // A saved document (or one undone back to its saved state) reads back
    // as it is in memory: entries, counts and page setup.
    if (!test->IsModified()) {
        bool same = saved->GetEditState().SameAs(test->GetEditState());
        // Runs only if the edit states agree, and stops at the first count that differs.
        for (int i = 0; same && i < test->GetSectionCount(); ++i)
            same = test->GetSection(i)->GetCount() == saved->GetSection(i)->GetCount();
        if (!same) Fail(QStringLiteral("the saved index differs from the test in memory"));
    }
    for (CSectionView* view : SectionViews()) {
        CQdSectionDoc* doc = view->GetDocument();
        // Unsaved changes make a difference from the file legitimate, and a section without a path
        // has no file to compare.
        if (!doc || doc->IsModified() || doc->GetSectionPath().empty()) continue;
        // Its records read back from the file are those in memory.
        QFile f(QString::fromStdString(doc->GetSectionPath()));
        if (!f.open(QIODevice::ReadOnly)) continue;
        auto back = CreateSectionDoc(doc->GetType());
        RecordingPrompter quiet;
        back->AppendFromSectionFile(f.readAll().toStdString(), doc->GetQuestionCount());
        // Both sides go through the same formatter, so this compares the records as they would be
        // written, not the raw bytes on disk.
        if (back->FormatSectionFile() != doc->FormatSectionFile())
            Fail(QStringLiteral("the saved section differs from the one in memory: ") + f.fileName());
    }
    return !m_bFailed;
}

void SoakEditing::soak()
{
    // A value that is not a number reads as 0, which for the seconds means that no operation runs.
    // As the run is bounded by time, a slower machine gets less far with the same seed.
    const int seconds = qEnvironmentVariableIsSet("QUINDALE_SOAK_SECONDS") ? qEnvironmentVariableIntValue("QUINDALE_SOAK_SECONDS") : 10;
    m_seed = qEnvironmentVariableIsSet("QUINDALE_SOAK_SEED") ? unsigned(qEnvironmentVariableIntValue("QUINDALE_SOAK_SEED")) : 1u;
    m_rng.seed(m_seed);
    m_dialogRng.seed(m_seed ^ 0x9e3779b9u);
    // Installed before the program starts, so messages from starting and opening are recorded too
    // and are judged by the first Check.
    m_prompter = std::make_unique<RecordingPrompter>();
    Prepare();
    m_lastPath = m_fx.Path(QStringLiteral("test/BIOLOGY.idx"));
    m_app = m_fx.Start({}, true);
    QVERIFY(m_app);
    m_app->MainFrame()->showNormal();
    QVERIFY(m_app->OpenDocumentFile(m_lastPath.toStdString()));
    m_fx.chooser.answers.clear();

    QTimer dialogs;
    connect(&dialogs, &QTimer::timeout, this, [this] { AnswerDialog(); });
    // Has to be running before the first operation: a command that opens a modal dialog does not
    // return until the dialog is closed, and this timer is what closes it.
    dialogs.start(5);

    const std::vector<Op> ops = {
        {"open section", 8, [this] { OpenSection(); }},
        {"close section", 4, [this] { CloseSection(); }},
        {"insert question", 8, [this] { InsertQuestion(); }},
        {"delete question", 5, [this] { DeleteQuestion(); }},
        {"type", 14, [this] { TypeText(); }},
        {"answer", 8, [this] { SetAnswer(); }},
        {"page", 5, [this] { Page(); }},
        {"move", 3, [this] { RouteOnSection(Cmd::Move); }},
        {"scramble", 2, [this] { RouteOnSection(Cmd::Scramble); }},
        {"get questions",
         3,
         [this] {
             m_fx.chooser.answers = {m_fx.Path(QStringLiteral("other/OTHER.idx"))};
             RouteOnSection(Cmd::GetQuestions);
             m_fx.chooser.answers.clear();
         }},
        {"add section", 3, [this] { AddSection(); }},
        {"delete section", 2, [this] { SelectAndRoute(Cmd::DeleteSection); }},
        {"retitle section", 2, [this] { SelectAndRoute(Cmd::SectionTitle); }},
        {"rearrange sections", 2, [this] { RearrangeSections(); }},
        {"copy and paste section", 2, [this] { CopyPasteSection(); }},
        {"page setup", 2, [this] { RouteOnIndex(Cmd::PageSetup); }},
        {"save", 6, [this] { Save(); }},
        {"save as", 1, [this] { SaveAs(); }},
        {"close without saving", 1, [this] { CloseWithoutSaving(); }},
        {"reopen", 1, [this] { Reopen(); }},
        {"undo", 6, [this] { UndoRedo(Cmd::EditUndo); }},
        {"redo", 3, [this] { UndoRedo(Cmd::EditRedo); }},
    };
    int total = 0;
    for (const Op& op : ops) total += op.weight;

    // Taken after the program has started and opened the test, so files it creates on starting
    // belong to the baseline.
    m_outside = Snapshot(m_fx.dir.path(), Skipped());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end && !m_bFailed) {
        // The weights add up to 91, so this is 0 to 90. A draw of 13 passes "open section" (13 - 8
        // = 5) and "close section" (5 - 4 = 1) and stops at "insert question", as 1 is below 8.
        int pick = Random(total);
        const Op* op = &ops.front();
        for (const Op& o : ops) {
            if (pick < o.weight) {
                op = &o;
                break;
            }
            pick -= o.weight;
        }
        // Pushed before anything else runs, because Reopen and the operations append their details
        // to m_log.back(), which needs a line to exist.
        m_log.push_back(QString::number(++m_nOps) + QLatin1Char(' ') + QString::fromLatin1(op->name));
        if (!Test()) Reopen();
        op->run();
        // Lets queued events finish, so that Check sees the state the operation leads to.
        QCoreApplication::processEvents();
        Check();
        while (m_log.size() > 50) m_log.pop_front();
    }
    dialogs.stop();
    if (m_bFailed) {
        QString report = QStringLiteral("seed %1, operation %2: %3\nthe last operations:\n").arg(m_seed).arg(m_nOps).arg(m_failure);
        for (const QString& line : m_log) report += line + QLatin1Char('\n');
        QFAIL(qPrintable(report));
    }
    qInfo("soak: seed %u, %ld operations, no finding", m_seed, m_nOps);
    // No default answer is set at this point, so a question whether to save gets the first button,
    // Yes.
    m_app->DocManager().CloseAllDocuments();
}

QTEST_MAIN(SoakEditing)
#include "soak_editing.moc"
