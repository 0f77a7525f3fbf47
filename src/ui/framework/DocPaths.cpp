#include "ui/framework/DocPaths.h"

#include <QDir>
#include <QFileInfo>

std::string DocPaths::NormalisePath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical).toStdString();
}

bool DocPaths::SamePath(const std::string& a, const std::string& b)
{
    return !a.empty() && NormalisePath(a) == NormalisePath(b);
}

bool DocPaths::IsReadOnlyFile(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    return !path.empty() && info.exists() && !info.isWritable();
}
