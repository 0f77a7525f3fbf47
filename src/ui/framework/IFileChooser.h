#pragma once
#include <QString>
#include <QStringList>

class QWidget;

// The file dialogs the program asks a user to fill in; tests script them.
class IFileChooser {
public:
    virtual ~IFileChooser() = default;
    // A save-style dialog that asks before replacing an existing file and
    // requires an existing directory; "" on Cancel.
    virtual QString GetSavePath(QWidget* parent, const QString& title, const QString& filter,
                                const QString& defaultExt, const QString& initialPath) = 0;
    // An open dialog for an existing file, starting at `initialPath` when
    // given; "" on Cancel.
    virtual QString GetOpenPath(QWidget* parent, const QString& title, const QString& filter,
                                const QString& initialPath = QString()) = 0;
    // An existing directory; "" on Cancel.
    virtual QString GetDirectoryPath(QWidget* parent, const QString& title) = 0;
    // Several existing files at once; empty on Cancel. Unless a chooser
    // offers more, one file.
    virtual QStringList GetOpenPaths(QWidget* parent, const QString& title, const QString& filter)
    {
        const QString path = GetOpenPath(parent, title, filter);
        return path.isEmpty() ? QStringList() : QStringList{path};
    }
};

// QFileDialog behind the interface.
class CQtFileChooser : public IFileChooser {
public:
    QString GetSavePath(QWidget* parent, const QString& title, const QString& filter, const QString& defaultExt,
                        const QString& initialPath) override;
    QString GetOpenPath(QWidget* parent, const QString& title, const QString& filter,
                        const QString& initialPath = QString()) override;
    QString GetDirectoryPath(QWidget* parent, const QString& title) override;
    QStringList GetOpenPaths(QWidget* parent, const QString& title, const QString& filter) override;
};
