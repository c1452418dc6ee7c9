/*
 * Serves scripted HTTP replies on the loopback interface for tests. onNewConnection parents and
 * wires each accepted socket, and onReadyRead gathers that socket's bytes, parses each complete
 * request, records it and emits requestReceived. scriptFor then picks the reply: a queued one-time
 * script for the path comes first, then the standing one, then the default. The chosen script
 * either aborts the connection, parks it in m_held until answerHeld, answers after a timer, or
 * answers at once. answer writes the status line and headers, then sends the body whole or hands
 * it to trickle byte by byte before disconnecting.
 */
#include "support/httpserver.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <utility>

namespace qv::test {

// Port 0 lets the system pick a free port, which is read and then released, so this server no
// longer listens on it.
int closedLocalPort()
{
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    const int port = s.serverPort();
    s.close();
    return port;
}

QByteArray HttpRequestRecord::header(const QByteArray &name) const
{
    // The first header with the name wins if it appears twice; an absent header gives an empty
    // array.
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return QByteArray();
}

HttpServer::HttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    // Stands until setDefaultReply replaces it.
    m_default.status = 404;
    m_default.body = "not found";
    connect(m_server, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() { m_server->close(); }

bool HttpServer::listen() { return m_server->listen(QHostAddress::LocalHost, 0); }

quint16 HttpServer::port() const { return m_server->serverPort(); }

QString HttpServer::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

void HttpServer::setReply(const QByteArray &path, const HttpScript &script) { m_replies.insert(path, script); }

void HttpServer::queueReply(const QByteArray &path, const HttpScript &script) { m_queued[path].enqueue(script); }

void HttpServer::setDefaultReply(const HttpScript &script) { m_default = script; }

HttpScript HttpServer::scriptFor(const QByteArray &path)
{
    // Queued scripts for a path are used once each, oldest first; once the queue is empty the
    // standing reply or the default is used.
    auto q = m_queued.find(path);
    if (q != m_queued.end() && !q->isEmpty())
        return q->dequeue();
    return m_replies.value(path, m_default);
}

void HttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        // Parenting ties each socket's lifetime to the server even if the peer never disconnects.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // Dropping the buffer here keeps m_buffers from holding a pointer to a deleted socket.
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpServer::onReadyRead(QTcpSocket *socket)
{
    // The buffer outlives this call because a request can arrive over several readyRead signals.
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    // Loops so that several requests read in one go are each answered.
    for (;;) {
        const int headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Splitting on '\n' leaves a trailing '\r' on each line, which the trimmed() calls below
        // remove.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        HttpRequestRecord request;
        // For "GET /a?b=1 HTTP/1.1" this gives method "GET", target "/a?b=1", path "/a" and query
        // "b=1".
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.target = first.value(1);
        const int q = request.target.indexOf('?');
        request.path = q < 0 ? request.target : request.target.left(q);
        request.query = q < 0 ? QByteArray() : request.target.mid(q + 1);
        qsizetype length = 0;
        for (int i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines.at(i).trimmed();
            const int colon = line.indexOf(':');
            // Skips lines with no colon or an empty name.
            if (colon <= 0)
                continue;
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
        // A missing or non-numeric Content-Length converts to 0, so the body is empty.
        length = request.header("Content-Length").toLongLong();
        // With the blank line starting at 100 and a length of 10, 114 bytes are needed; until then
        // the partial request stays buffered.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Removes exactly this request so the loop can parse the next one.
        buffer.remove(0, headerEnd + 4 + length);
        m_requests.append(request);
        emit requestReceived(request);
        const HttpScript script = scriptFor(request.path);
        if (script.drop) {
            // The socket is closed, so nothing more is read from it.
            socket->abort();
            return;
        }
        if (script.hang) {
            // Returning here leaves any further requests on this socket unread until its next
            // readyRead.
            m_held.append(socket);
            return;
        }
        if (script.delayMs > 0) {
            // The guard covers a socket deleted after a disconnect before the timer fires.
            QPointer<QTcpSocket> guard(socket);
            QTimer::singleShot(script.delayMs, this, [this, guard, script] {
                if (guard)
                    answer(guard, script);
            });
        } else {
            answer(socket, script);
        }
    }
}

void HttpServer::answerHeld(const HttpScript &script)
{
    // Emptying m_held first means each held socket is answered only once.
    const QList<QPointer<QTcpSocket>> held = std::exchange(m_held, {});
    for (const QPointer<QTcpSocket> &socket : held) {
        if (socket)
            answer(socket, script);
    }
}

void HttpServer::answer(QTcpSocket *socket, const HttpScript &script)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(script.status) + " Scripted\r\n";
    bool hasType = false;
    for (const auto &h : script.headers) {
        out += h.first + ": " + h.second + "\r\n";
        hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    // A default Content-Type is added only when the script's headers name none, matched
    // case-insensitively.
    if (!hasType)
        out += "Content-Type: text/html\r\n";
    // The length covers the whole body, even when the body is trickled.
    out += "Content-Length: " + QByteArray::number(script.body.size()) + "\r\n";
    out += "Connection: close\r\n\r\n";
    if (script.trickleMs > 0) {
        socket->write(out);
        trickle(socket, script.body, script.trickleMs);
        return;
    }
    out += script.body;
    socket->write(out);
    socket->disconnectFromHost();
}

void HttpServer::trickle(QTcpSocket *socket, const QByteArray &rest, int everyMs)
{
    // Once every byte has been sent, the connection closes.
    if (rest.isEmpty()) {
        socket->disconnectFromHost();
        return;
    }
    QPointer<QTcpSocket> guard(socket);
    QTimer::singleShot(everyMs, this, [this, guard, rest, everyMs] {
        // Trickling stops quietly if the socket has been deleted or is no longer connected.
        if (!guard || guard->state() != QAbstractSocket::ConnectedState)
            return;
        guard->write(rest.left(1));
        guard->flush();
        trickle(guard, rest.mid(1), everyMs);
    });
}

} // namespace qv::test
