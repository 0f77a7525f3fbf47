#pragma once
#include <QObject>

#include <functional>

class QLocalServer;

// Hands a test path from a second start of the program to the one already
// running, which opens it as if it came from its own command line.
class CInstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit CInstanceChannel(QObject* parent = nullptr);
    // Per user, so that two users on one machine never meet.
    static QString ServerName();
    // True when a running program took the path.
    static bool SendToRunning(const QString& path);
    // Starts listening; `onPath` runs for every path received.
    bool Listen(std::function<void(const QString&)> onPath);

private:
    QLocalServer* m_pServer = nullptr;
    std::function<void(const QString&)> m_onPath;
};
