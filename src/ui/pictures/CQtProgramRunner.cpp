/*
 * Checks for and launches external programs through Qt.
 */
#include "ui/pictures/CQtProgramRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

bool CQtProgramRunner::IsInstalled(const std::string& program) const
{
    const QString name = QString::fromStdString(program);
    // A name with a slash is tested as a path, without a search; a bare name is looked up on the
    // search path.
    if (name.contains(QLatin1Char('/'))) return QFileInfo(name).isExecutable();
    return !QStandardPaths::findExecutable(name).isEmpty();
}

bool CQtProgramRunner::StartDetached(const std::string& program, const std::vector<std::string>& args)
{
    QStringList list;
    for (const std::string& arg : args) list << QString::fromStdString(arg);
    return QProcess::startDetached(QString::fromStdString(program), list);
}
