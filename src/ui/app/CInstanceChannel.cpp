#include "app/CInstanceChannel.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr int kTimeoutMs = 1000;
}

CInstanceChannel::CInstanceChannel(QObject* parent) : QObject(parent) {}

QString CInstanceChannel::ServerName() { return QStringLiteral("quindale-%1").arg(::getuid()); }

bool CInstanceChannel::SendToRunning(const QString& path)
{
    QLocalSocket socket;
    socket.connectToServer(ServerName());
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
    // The running program answers once it has the whole path.
    return socket.waitForReadyRead(kTimeoutMs) && socket.readAll().startsWith("ok");
}

bool CInstanceChannel::Listen(std::function<void(const QString&)> onPath)
{
    m_onPath = std::move(onPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(ServerName())) {
        // A server left behind by a crashed run blocks the name.
        QLocalServer::removeServer(ServerName());
        if (!m_pServer->listen(ServerName())) return false;
    }
    connect(m_pServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_pServer->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) return;
                const QString path = QString::fromUtf8(socket->readLine()).trimmed();
                socket->write("ok\n");
                socket->flush();
                if (m_onPath && !path.isEmpty()) m_onPath(path);
            });
        }
    });
    return true;
}
