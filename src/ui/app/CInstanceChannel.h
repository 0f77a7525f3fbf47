#pragma once
#include <QObject>

#include <functional>

class QLocalServer;

// Hands a test path from a second start of the program to the one already
// running, which opens it as if it came from its own command line.
class CInstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit CInstanceChannel(QString name = ServerName(), QObject* parent = nullptr);
    // Per user, display and settings file: a second start hands its test
    // only to a program the teacher can see, working with the same settings.
    static QString ServerName();
    static QString ServerName(const QString& display, const QString& profilePath);
    // True when a running program took the path.
    static bool SendToRunning(const QString& path, const QString& name = ServerName());
    // Starts listening; `onPath` runs for every path received. False when
    // another running program already listens under the name.
    bool Listen(std::function<void(const QString&)> onPath);

private:
    QString m_strName;
    QLocalServer* m_pServer = nullptr;
    std::function<void(const QString&)> m_onPath;
};
