/*
 * Waits for the browser's redirect on a local port while a modal wait window is up, and reports
 * how the wait ended: received with the target, cancelled, or paste. An IPv4 listener is required,
 * and an IPv6 one is tried on the same port. Each connection's request head is collected up to its
 * blank line and passed to LoopbackRedirect, which checks the path and builds the reply. The first
 * accepted target closes the window.
 */
#include "ui/efactura/QtRedirectReceiver.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QVBoxLayout>
#include <memory>

#include "core/efactura/spv/LoopbackRedirect.h"

namespace quorint {

namespace {

// The wait window's answer when the user would rather paste the address.
constexpr int kPaste = 2;

}  // namespace

RedirectReceiver::Outcome QtRedirectReceiver::receive(std::uint16_t port, const std::string& path,
                                                      const std::function<void()>& listening) {
    QTcpServer v4;
    // If the IPv4 port cannot be bound, no window is shown and the caller is told to paste the
    // address.
    if (!v4.listen(QHostAddress::LocalHost, port)) return {Result::Paste, {}};
    // A browser may try ::1 first for "localhost"; without IPv6 the IPv4 one serves.
    QTcpServer v6;
    v6.listen(QHostAddress::LocalHostIPv6, port);

    QDialog wait(QApplication::activeWindow());
    wait.setObjectName(QStringLiteral("frmAsteptareAutorizare"));
    wait.setWindowTitle(QStringLiteral("e-Factura SPV"));
    auto* layout = new QVBoxLayout(&wait);
    auto* text = new QLabel(
        QStringLiteral("Alegeti certificatul digital in browser si permiteti accesul programului. "
                       "Raspunsul ANAF ajunge aici singur.\n\nDaca browserul nu se deschide sau "
                       "arata o eroare, copiati adresa la care a ajuns si apasati \"Lipeste "
                       "adresa\"."),
        &wait);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(&wait);
    QPushButton* paste =
        buttons->addButton(QStringLiteral("&Lipeste adresa..."), QDialogButtonBox::ActionRole);
    paste->setObjectName(QStringLiteral("cmdLipesteAdresa"));
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("&Renunta"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdRenunta"));
    paste->setDefault(true);
    layout->addWidget(buttons);
    // kPaste lies outside Rejected (0) and Accepted (1), so the exec result can tell all three
    // endings apart.
    QObject::connect(paste, &QPushButton::clicked, &wait, [&wait] { wait.done(kPaste); });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &wait, &QDialog::reject);

    // The outcome stays Cancelled unless a valid target arrives, so Renunta or closing the window
    // leaves it unchanged.
    Outcome outcome{Result::Cancelled, {}};
    const auto serve = [&](QTcpServer& server) {
        QObject::connect(&server, &QTcpServer::newConnection, &wait, [&] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                // The head is shared by the copies of the read handler and lives as long as the
                // connection. A request may arrive over several reads.
                auto head = std::make_shared<std::string>();
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket, head] {
                    const QByteArray bytes = socket->readAll();
                    head->append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
                    if (head->find("\r\n\r\n") == std::string::npos) {
                        // A head that grows past the limit without its terminator is dropped.
                        if (head->size() > LoopbackRedirect::kLongestHead) socket->abort();
                        return;
                    }
                    const auto target = LoopbackRedirect::targetOf(*head, path);
                    const std::string answer = LoopbackRedirect::answer(target.has_value());
                    socket->write(answer.data(), static_cast<qint64>(answer.size()));
                    // Out before the wait ends and the listeners close with their sockets.
                    socket->flush();
                    if (socket->bytesToWrite() > 0) socket->waitForBytesWritten(1000);
                    socket->disconnectFromHost();
                    // Only the first valid target is kept, so a later connection that finishes
                    // after it changes nothing.
                    if (target && outcome.result != Result::Received) {
                        outcome = {Result::Received, *target};
                        wait.accept();
                    }
                });
            }
        });
    };
    serve(v4);
    serve(v6);
    // Called only after both listeners are set up, so whatever the caller does next finds the port
    // already bound.
    listening();
    // The listeners, and the sockets they own, live in this frame and are closed when receive
    // returns.
    const int closed = wait.exec();
    if (closed == kPaste) return {Result::Paste, {}};
    return outcome;
}

}  // namespace quorint
