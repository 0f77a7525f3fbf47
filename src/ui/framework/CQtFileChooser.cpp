#include "ui/framework/IFileChooser.h"

#include <QFileDialog>

QString CQtFileChooser::GetSavePath(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& defaultExt, const QString& initialPath)
{
    QFileDialog dlg(parent, title, initialPath, filter);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(defaultExt.startsWith('.') ? defaultExt.mid(1) : defaultExt);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return {};
    return dlg.selectedFiles().front();
}

QString CQtFileChooser::GetOpenPath(QWidget* parent, const QString& title, const QString& filter,
                                    const QString& initialPath)
{
    return QFileDialog::getOpenFileName(parent, title, initialPath, filter);
}

QString CQtFileChooser::GetDirectoryPath(QWidget* parent, const QString& title)
{
    return QFileDialog::getExistingDirectory(parent, title);
}

QStringList CQtFileChooser::GetOpenPaths(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileNames(parent, title, QString(), filter);
}
