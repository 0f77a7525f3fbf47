#pragma once
// Shared set-up for the shell tests: a temporary directory with its own
// profile, a scripted file chooser and a fixed clock.
#include "ui/app/CQdApp.h"
#include "core/common/IClock.h"
#include "ui/framework/IFileChooser.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <memory>
#include <string>

class FakeClock : public IClock {
public:
    int64_t Now() const override { return 0; }
    uint32_t TickCount() const override { return ticks; }
    uint32_t ticks = 1000;
};

class ScriptedChooser : public IFileChooser {
public:
    QString GetSavePath(QWidget*, const QString& title, const QString& filter, const QString& defaultExt,
                        const QString&) override
    {
        lastTitle = title;
        lastFilter = filter;
        lastExt = defaultExt;
        return Next();
    }
    QString GetOpenPath(QWidget*, const QString& title, const QString& filter, const QString& initialPath) override
    {
        lastTitle = title;
        lastFilter = filter;
        lastInitialPath = initialPath;
        return Next();
    }
    QString GetDirectoryPath(QWidget*, const QString& title) override
    {
        lastTitle = title;
        return Next();
    }
    QString Next()
    {
        if (answers.empty()) return {};
        const QString a = answers.front();
        answers.pop_front();
        return a;
    }
    std::deque<QString> answers;
    QString lastTitle, lastFilter, lastExt, lastInitialPath;
};

struct ShellFixture {
    QTemporaryDir dir;
    FakeClock clock;
    ScriptedChooser chooser;

    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    std::string IniPath() const { return Path(QStringLiteral("quindale.ini")).toStdString(); }

    void WriteFile(const QString& name, const QByteArray& bytes) const
    {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile f(Path(name));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    // An index file with a title and the given section lines (type, count,
    // title, extension), laid out as the program writes it.
    void WriteIndex(const QString& name, const QByteArray& title,
                    const std::vector<std::tuple<int, int, QByteArray, QByteArray>>& sections) const
    {
        QByteArray bytes = title.leftJustified(52, '\0', true);
        for (const auto& [type, count, stitle, ext] : sections) {
            bytes.append(char(type & 0xff)).append(char(type >> 8));
            bytes.append(char(count & 0xff)).append(char(count >> 8));
            bytes.append(stitle.leftJustified(51, '\0', true));
            bytes.append(ext.leftJustified(5, '\0', true));
        }
        WriteFile(name, bytes);
    }

    std::unique_ptr<CQdApp> Start(const QStringList& args = {}, bool minimised = false)
    {
        auto app = std::make_unique<CQdApp>(args, IniPath(), &clock);
        app->SetFileChooser(&chooser);
        app->SetStartMinimised(minimised);
        if (!app->InitInstance()) return nullptr;
        return app;
    }
};
