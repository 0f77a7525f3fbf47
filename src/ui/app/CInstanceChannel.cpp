#include "ui/app/CInstanceChannel.h"

#include "ui/app/CQdApp.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace {
constexpr int kTimeoutMs = 1000;
}

CInstanceChannel::CInstanceChannel(QString name, QObject* parent) : QObject(parent), m_strName(std::move(name)) {}

QString CInstanceChannel::ServerName()
{
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("DISPLAY");
    if (display.isEmpty()) display = qEnvironmentVariable("QT_QPA_PLATFORM");
    return ServerName(display, QString::fromStdString(CQdApp::DefaultProfilePath()));
}

QString CInstanceChannel::ServerName(const QString& display, const QString& profilePath)
{
    // The settings file by its real path, so that two spellings of one file
    // meet; a hash keeps the socket's name short.
    const QFileInfo profile(profilePath);
    const QString settings = profile.exists() ? profile.canonicalFilePath() : QDir::cleanPath(profile.absoluteFilePath());
    const QByteArray key = (display + QLatin1Char('\n') + settings).toUtf8();
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
    return QStringLiteral("quindale-%1-%2").arg(::getuid()).arg(hash);
}

bool CInstanceChannel::SendToRunning(const QString& path, const QString& name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kTimeoutMs)) return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kTimeoutMs)) return false;
    // The running program answers once it has the whole path.
    return socket.waitForReadyRead(kTimeoutMs) && socket.readAll().startsWith("ok");
}

bool CInstanceChannel::Listen(std::function<void(const QString&)> onPath)
{
    // A program that still answers keeps the name: listening would take
    // it over silently (the socket file is replaced), and the running one
    // would never hear of a test opened from the desktop again.
    QLocalSocket probe;
    probe.connectToServer(m_strName);
    if (probe.waitForConnected(kTimeoutMs)) return false;
    m_onPath = std::move(onPath);
    m_pServer = new QLocalServer(this);
    m_pServer->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_pServer->listen(m_strName)) {
        // The name is still taken after a crashed run.
        QLocalServer::removeServer(m_strName);
        if (!m_pServer->listen(m_strName)) return false;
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
