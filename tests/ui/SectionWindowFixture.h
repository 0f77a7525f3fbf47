#pragma once
// Shared set-up for the tests that drive the section windows: a test
// opened in the program, its sections opened from the section list, and
// small readers of what the windows and documents hold.
#include "ShellFixture.h"

#include "core/sections/CQdSectionDoc.h"
#include "core/testindex/CQdIdxDoc.h"
#include "ui/app/CQdApp.h"
#include "ui/framework/CDocManager.h"
#include "ui/framework/CMainFrame.h"
#include "ui/framework/CommandIds.h"
#include "ui/sections/CSectionEdit.h"
#include "ui/sections/CSectionView.h"
#include "ui/testindex/CQdIdxView.h"

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QtTest>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using Section = std::tuple<int, int, QByteArray>; // type, count, file

struct SectionWindowFixture : ShellFixture {
    std::unique_ptr<CQdApp> app;
    CQdIdxView* index = nullptr;

    // A test `name` in the directory `sub` (created; empty: the fixture's
    // own) with its sections; section i is titled titles[i], else
    // "Section i+1". Its index path.
    QString WriteTest(const QString& sub, const QString& name, const std::vector<Section>& sections,
                      const std::vector<QByteArray>& titles = {}) const
    {
        const QString base = sub.isEmpty() ? name : sub + QLatin1Char('/') + name;
        if (!sub.isEmpty()) QDir(dir.path()).mkpath(sub);
        std::vector<std::tuple<int, int, QByteArray, QByteArray>> entries;
        for (size_t i = 0; i < sections.size(); ++i) {
            const auto& [type, count, file] = sections[i];
            const QByteArray ext = "." + QByteArray::number(int(i) + 1).rightJustified(3, '0');
            const QByteArray title = i < titles.size() ? titles[i] : "Section " + QByteArray::number(int(i) + 1);
            entries.emplace_back(type, count, title, ext);
            WriteFile(base + QString::fromLatin1(ext), file);
        }
        WriteIndex(base + QStringLiteral(".idx"), "Biology", entries);
        return Path(base + QStringLiteral(".idx"));
    }
    // A test BIO whose sections are given with their files. `noSplash`:
    // started minimised, then shown, so no splash stands over it.
    bool OpenTest(const std::vector<Section>& sections, bool noSplash = false)
    {
        return OpenIndex(WriteTest({}, QStringLiteral("BIO"), sections), noSplash);
    }
    // The sample test (examples/BIOLOGY.*) copied in and opened.
    bool OpenSample(bool noSplash = false)
    {
        const QDir examples(QStringLiteral(QUINDALE_EXAMPLES_DIR));
        for (const QString& name : examples.entryList({QStringLiteral("BIOLOGY.*")}))
            if (!QFile::copy(examples.filePath(name), Path(name))) return false;
        return OpenIndex(Path(QStringLiteral("BIOLOGY.idx")), noSplash);
    }
    bool OpenIndex(const QString& path, bool noSplash = false)
    {
        return StartApp(noSplash) && OpenInApp(path);
    }
    bool StartApp(bool noSplash)
    {
        app = Start({}, noSplash);
        if (app && noSplash) app->MainFrame()->showNormal();
        return app != nullptr;
    }
    // Opens a test in the running program; its section list becomes `index`.
    bool OpenInApp(const QString& path)
    {
        if (!app->OpenDocumentFile(path.toStdString())) return false;
        index = qobject_cast<CQdIdxView*>(app->MainFrame()->ActiveView());
        app->MainFrame()->activateWindow();
        return index && QTest::qWaitForWindowActive(app->MainFrame());
    }
    // Opens line `line` of the section list as the teacher does.
    CSectionView* OpenSection(int line)
    {
        app->DocManager().ActivateDocument(*index->GetDocument());
        index->ListBox()->setCurrentRow(line);
        app->MainFrame()->RouteCommand(Cmd::ViewSection);
        return dynamic_cast<CSectionView*>(app->MainFrame()->ActiveView());
    }
    bool Route(int id) { return app->MainFrame()->RouteCommand(id); }
    bool Enabled(int id) { return app->MainFrame()->QueryCommand(id).m_bEnabled; }
    // The main window back in front after a modal dialog, as the window
    // manager would put it.
    bool Reactivate()
    {
        app->MainFrame()->activateWindow();
        return QTest::qWaitForWindowActive(app->MainFrame());
    }
};

// `n` Essay questions "Qi" with answers "Ai".
inline QByteArray EssayFile(int n)
{
    QByteArray bytes;
    for (int i = 1; i <= n; ++i) bytes += "Q" + QByteArray::number(i) + "\r\nA" + QByteArray::number(i) + "\r\n";
    return bytes;
}

// Header (Producer, Consumer), Grass, Rabbit, header (Solid, Liquid), Ice.
inline const QByteArray kGroupFile = "[~ANSWER~]\r\nProducer\r\nConsumer\r\n\r\n\r\n\r\n0\r\n"
                                     "Grass\r\n\r\n\r\n\r\n\r\n\r\n0\r\n"
                                     "Rabbit\r\n\r\n\r\n\r\n\r\n\r\n1\r\n"
                                     "[~ANSWER~]\r\nSolid\r\nLiquid\r\n\r\n\r\n\r\n0\r\n"
                                     "Ice\r\n\r\n\r\n\r\n\r\n\r\n0\r\n";

inline QString Text(const QPlainTextEdit* edit) { return edit->toPlainText(); }

inline QStringList Numbers(const CSectionView* view)
{
    QStringList numbers;
    for (int i = 0; i < view->FormInfo().nRows; ++i) numbers << view->NumberField(i)->text();
    return numbers;
}

// The question rows of the window; a row with no question shows "(empty)".
inline QStringList Rows(const CSectionView* view)
{
    QStringList rows;
    for (int i = 0; i < view->FormInfo().nRows; ++i)
        rows << (view->QuestionField(i)->isEnabled() ? Text(view->QuestionField(i)) : QStringLiteral("(empty)"));
    return rows;
}

// The question texts of the section, in order.
inline QStringList Questions(CQdSectionDoc* doc)
{
    QStringList questions;
    for (CQuestionPos pos = doc->GetFirstQuestionPosition(); pos;)
        questions << QString::fromStdString(doc->GetNextQuestion(pos)->GetQuestionText());
    return questions;
}

inline std::string Question(CQdSectionDoc* doc, int number)
{
    return doc->GetQuestionAt(doc->FindIndex(number - 1))->GetQuestionText();
}

// Gives a field the focus as a click would.
inline bool Focus(QWidget* field)
{
    field->window()->activateWindow();
    if (!QTest::qWaitForWindowActive(field->window())) return false;
    field->setFocus(Qt::MouseFocusReason);
    return QTest::qWaitFor([field] { return field->hasFocus(); }, 1000);
}

inline void Type(QWidget* field, const QString& text)
{
    QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}
