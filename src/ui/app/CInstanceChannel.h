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
    // Per user, so that two users on one machine never meet.
    static QString ServerName();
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
