/*
 * keyFor derives a local socket name from the user and the home folder. askRunningCopy connects to
 * that name and sends one "raise" line. listen claims the name for this copy, taking over a name
 * left behind by a copy that no longer answers. Each incoming "raise" line brings the modal dialog
 * in front, or else the set window, to the front.
 */
#include "ui/platform/SingleInstance.h"

#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QWidget>

namespace quorint {

namespace {

const QByteArray kRaise = "raise\n";
constexpr int kTimeoutMs = 1000;

}  // namespace

QString SingleInstance::keyFor(const std::filesystem::path& home) {
    std::error_code ec;
    // A path that cannot be resolved is hashed as given.
    std::filesystem::path canonical = std::filesystem::weakly_canonical(home, ec);
    if (ec) {
        canonical = home;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(static_cast<qulonglong>(::getuid())));
    // A single zero byte keeps the user number and the path apart in the hashed input.
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArray::fromStdString(canonical.string()));
    // The name is "quorint-" followed by the first 32 hex digits of the hash.
    return QStringLiteral("quorint-") + QString::fromLatin1(hash.result().toHex().left(32));
}

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent), key_(std::move(key)) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

bool SingleInstance::askRunningCopy() const {
    QLocalSocket socket;
    socket.connectToServer(key_);
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    socket.write(kRaise);
    // True only when the line was written out within the second allowed.
    const bool sent = socket.waitForBytesWritten(kTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

bool SingleInstance::listen() {
    if (server_.listen(key_)) {
        return true;
    }
    // Any other listen failure gives false, and so does a copy that answered; in the second case
    // that copy has already been asked to come to the front.
    if (server_.serverError() != QAbstractSocket::AddressInUseError || askRunningCopy()) {
        return false;
    }
    // Nobody answers on the name: a copy that ended without cleaning up left it behind.
    QLocalServer::removeServer(key_);
    return server_.listen(key_);
}

void SingleInstance::setWindow(QWidget* window) { window_ = window; }

void SingleInstance::onConnection() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        // Each socket deletes itself once the other side disconnects.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto readRequests = [this, socket] {
            while (socket->canReadLine()) {
                // canReadLine holds back an incomplete line, so a line split over two reads is
                // handled on the later readyRead.
                if (socket->readLine() == kRaise) {
                    bringToFront();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, readRequests);
        // The request may have arrived with the connection itself.
        readRequests();
    }
}

void SingleInstance::bringToFront() {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr) {
        window = window_;
    }
    if (window == nullptr) {
        return;
    }
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

}  // namespace quorint
