/*
 * Lets one copy of the program run per user and display. claim() takes a lock file named after the
 * key in the temp directory and, on success, listens on a local socket of the same name. A copy
 * that fails the lock sends "raise" over that socket and reports false. The primary turns each
 * received raise into activationRequested, which the caller connects to bringToFront.
 */
#include "SingleInstance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>
#include <QWidget>

namespace {

constexpr int kConnectWaitMs = 2000;
constexpr QByteArrayView kRaise = "raise\n";

} // namespace

SingleInstance::SingleInstance(const QString& key, QObject* parent)
    : QObject(parent)
    , key_(key)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultKey()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty())
        user = qEnvironmentVariable("USERNAME");
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qEnvironmentVariable("DISPLAY");
    // The key is the first 16 hex digits of the SHA-1 of "user|display", so the same user on two
    // displays gets two keys.
    const QByteArray hash = QCryptographicHash::hash(
        (user + QLatin1Char('|') + display).toUtf8(), QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    return QStringLiteral("merivane-") + QString::fromLatin1(hash);
}

bool SingleInstance::claim()
{
    // The lock decides who is first; the socket only carries the request.
    // A lock left by a crashed copy is recognised as stale and taken over.
    lock_ = std::make_unique<QLockFile>(
        QDir::tempPath() + QLatin1Char('/') + key_ + QStringLiteral(".lock"));
    lock_->setStaleLockTime(0);
    // A zero timeout makes this a single attempt; whatever notifyPrimary returns, claim() still
    // returns false.
    if (!lock_->tryLock(0)) {
        lock_.reset();
        notifyPrimary();
        return false;
    }
    // Left in place, a socket file from an earlier run would make listen() fail.
    QLocalServer::removeServer(key_); // a socket file left by a crashed copy
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_.get(), &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection; each socket deletes itself when the sending copy
        // disconnects.
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (socket->readAll().contains(kRaise.data()))
                    emit activationRequested();
            });
        }
    });
    server_->listen(key_);
    return true;
}

bool SingleInstance::notifyPrimary() const
{
    // The running copy may have taken the lock but not be listening yet.
    QLocalSocket socket;
    QDeadlineTimer deadline(kConnectWaitMs);
    for (;;) {
        socket.connectToServer(key_);
        // Each attempt waits at most what is left of the 2000 ms budget, with 50 ms between
        // attempts.
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(kRaise.data(), kRaise.size());
    socket.waitForBytesWritten(kConnectWaitMs);
    socket.disconnectFromServer();
    return true;
}

void bringToFront(QWidget* window)
{
    if (!window)
        return;
    // showNormal restores a minimised window; raise alone would leave it minimised.
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
}
