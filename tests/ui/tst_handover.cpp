// A test opened from the desktop while the program runs reaches the
// running program.
#include "ui/app/CInstanceChannel.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QUuid>
#include <QtTest>

#include <atomic>
#include <thread>

class TestHandOver : public QObject {
    Q_OBJECT
private slots:
    void pathReachesTheRunningProgram_data();
    void pathReachesTheRunningProgram();
    void nobodyListening();
    void nameCarriesDisplayAndSettings();
};

namespace {
// Each test its own name, so that a real program running meanwhile is never met.
QString UniqueName() { return QStringLiteral("quindale-test-") + QUuid::createUuid().toString(QUuid::Id128); }
} // namespace

void TestHandOver::pathReachesTheRunningProgram_data()
{
    QTest::addColumn<bool>("leftBehind");
    QTest::newRow("name free") << false;
    QTest::newRow("name left behind by a crashed run") << true;
}

void TestHandOver::pathReachesTheRunningProgram()
{
    QFETCH(bool, leftBehind);
    const QString name = UniqueName();
    if (leftBehind) {
        QFile stale(QDir::tempPath() + QLatin1Char('/') + name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    QStringList received;
    CInstanceChannel running(name);
    QVERIFY(running.Listen([&received](const QString& path) { received << path; }));

    // A second program started without a test must not take the name over.
    CInstanceChannel second(name);
    QVERIFY(!second.Listen([](const QString&) {}));

    std::atomic<bool> taken{false};
    std::thread starter([&taken, name] { taken = CInstanceChannel::SendToRunning("/home/t/BIO LOGY.idx", name); });
    QTRY_COMPARE(received, QStringList{QStringLiteral("/home/t/BIO LOGY.idx")});
    starter.join();
    QVERIFY(taken);
    QLocalServer::removeServer(name);
}

void TestHandOver::nobodyListening()
{
    QVERIFY(!CInstanceChannel::SendToRunning(QStringLiteral("/home/t/BIO.idx"), UniqueName()));
}

// A start on another display, or with another settings file, never hands
// its test to this program; the same display and file always meet.
void TestHandOver::nameCarriesDisplayAndSettings()
{
    const QString here = CInstanceChannel::ServerName(QStringLiteral(":0"), QStringLiteral("/home/t/.config/quindale/quindale.ini"));
    QCOMPARE(CInstanceChannel::ServerName(QStringLiteral(":0"), QStringLiteral("/home/t/.config/quindale/../quindale/quindale.ini")), here);
    QVERIFY(CInstanceChannel::ServerName(QStringLiteral(":1"), QStringLiteral("/home/t/.config/quindale/quindale.ini")) != here);
    QVERIFY(CInstanceChannel::ServerName(QStringLiteral(":0"), QStringLiteral("/tmp/other.ini")) != here);
    QVERIFY(here.startsWith(QStringLiteral("quindale-")));

    // A program listening under this display's name is not reached from
    // another display.
    QStringList received;
    CInstanceChannel running(here);
    QVERIFY(running.Listen([&received](const QString& path) { received << path; }));
    const QString elsewhere = CInstanceChannel::ServerName(QStringLiteral(":1"), QStringLiteral("/home/t/.config/quindale/quindale.ini"));
    QVERIFY(!CInstanceChannel::SendToRunning(QStringLiteral("/home/t/BIO.idx"), elsewhere));
    QVERIFY(received.isEmpty());
    QLocalServer::removeServer(here);
}

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
