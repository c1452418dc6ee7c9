/*
 * Sends GET and form POST requests through one QNetworkAccessManager and turns each reply into an
 * HttpReply. get and post build the request and hand run a lambda that sends it; run records a
 * Wait on its own stack in m_wait and spins a local event loop until the reply finishes, the
 * deadline aborts it, or abort() quits the loop. m_wait is the state that run, abort, busy and the
 * destructor share: while it is set, any further request is refused. The free functions turn
 * network errors into words and pick a body's charset from the header, a <meta> tag, a UTF-8 check
 * or windows-1251.
 */
#include "core/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>

namespace qv::core {

// Lives on run's stack for one request; abort and the destructor reach it only through m_wait. The
// QPointer becomes null if the reply object is destroyed during the wait, so it is tested before
// each use.
struct HttpClient::Wait {
    QEventLoop loop;
    QPointer<QNetworkReply> reply;
    bool cancelled = false;
    bool clientGone = false;
};

// The cookie jar is a child of the manager, so cookies last across this client's requests and go
// with it. With the manual policy a 3xx reply comes back as it is, and run reports it as a
// failure.
HttpClient::HttpClient(QObject *parent) : QObject(parent), m_nam(new QNetworkAccessManager(this))
{
    m_nam->setCookieJar(new QNetworkCookieJar(m_nam));
    m_nam->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

HttpClient::~HttpClient()
{
    // Flagged before the abort so that run, once its loop returns, leaves m_wait of the destroyed
    // client alone.
    if (m_wait)
        m_wait->clientGone = true;
    abort();
}

QByteArray HttpClient::userAgent() { return QByteArrayLiteral("Quorvantile/3.1"); }

void HttpClient::abort()
{
    if (!m_wait)
        return;
    // Set before the reply is aborted: aborting also emits finished, and the flag is what sends
    // run down its cancelled branch instead of reading the reply.
    m_wait->cancelled = true;
    if (m_wait->reply)
        m_wait->reply->abort();
    m_wait->loop.quit();
}

HttpReply HttpClient::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setRawHeader("Accept", "text/html, */*");
    // The lambda captures the local request by reference; run calls it at once, while the request
    // still exists.
    return run([&] { return m_nam->get(request); });
}

HttpReply HttpClient::post(const QUrl &url, const QByteArray &body, const QByteArray &contentType)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    request.setRawHeader("Accept", "text/html, */*");
    return run([&] { return m_nam->post(request, body); });
}

HttpReply HttpClient::run(const std::function<QNetworkReply *()> &start)
{
    HttpReply result;
    // The refusal comes before start(), so nothing goes out on the wire.
    if (m_wait) {
        // One request at a time per client: a second one is not even sent
        // (a request started and aborted may already have reached the server).
        result.error = QStringLiteral("Запрос уже выполняется");
        return result;
    }
    QNetworkReply *reply = start();
    Wait wait;
    wait.reply = reply;
    m_wait = &wait;
    bool timedOut = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // One deadline for the whole exchange, counted from the request's start:
    // a server that trickles a byte now and then cannot hold the caller past it.
    QObject::connect(&deadline, &QTimer::timeout, &wait.loop, [&] {
        timedOut = true;
        if (wait.reply)
            wait.reply->abort();
    });
    // Every way out ends here or in abort(): a reply aborted by the deadline also emits finished,
    // which quits the loop.
    QObject::connect(reply, &QNetworkReply::finished, &wait.loop, &QEventLoop::quit);
    // Kept so the message names the deadline this request ran with.
    const int timeoutMs = m_timeoutMs;
    deadline.start(timeoutMs);
    // A reply already finished would not signal again, so the loop is entered only for one still
    // running.
    if (!reply->isFinished())
        wait.loop.exec();
    deadline.stop();

    // A cancelled reply is not read; its status, body and text stay empty.
    if (wait.cancelled) {
        result.cancelled = true;
        result.error = QStringLiteral("Запрос прерван");
        if (wait.reply)
            wait.reply->deleteLater();
        // A destroyed client is not touched again.
        if (!wait.clientGone)
            m_wait = nullptr;
        return result;
    }
    // Cleared before the reply is read, so the client is free again whatever the outcome.
    m_wait = nullptr;
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.contentType = reply->rawHeader("Content-Type");
    // An aborted reply is closed, so the body is read only while it is open.
    if (reply->isOpen())
        result.body = reply->readAll();
    result.text = DecodeBody(result.body, result.contentType, m_defaultCharset);
    // Order matters: a timed-out reply was aborted and may carry any status, and a 4xx/5xx reply
    // also carries a QNetworkReply error, so the HTTP status is tested before the network error to
    // name the status. A reply with no error and a status below 200 (0 when none arrived) is still
    // a failure.
    if (timedOut) {
        result.timedOut = true;
        // Rounded up to whole seconds: 30000 ms gives 30, 1500 ms gives 2.
        result.error = QStringLiteral("время ожидания ответа сервера (%1 с) истекло").arg((timeoutMs + 999) / 1000);
    } else if (result.status >= 300 && result.status < 400) {
        result.error = QStringLiteral("сервер ответил перенаправлением (HTTP %1), оно не выполняется").arg(result.status);
    } else if (result.status >= 400) {
        result.error = QStringLiteral("сервер ответил ошибкой HTTP %1").arg(result.status);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = NetworkErrorText(reply->error(), reply->url(), reply->errorString());
    } else if (result.status < 200) {
        result.error = QStringLiteral("сервер не прислал ответа");
    } else {
        result.ok = true;
    }
    reply->deleteLater();
    return result;
}

QString NetworkErrorText(int error, const QUrl &url, const QString &fallback)
{
    // The port is named only when the URL gives one (port() is -1 otherwise): "host:8080", else
    // "host".
    const QString server = url.port() > 0 ? url.host() + QLatin1Char(':') + QString::number(url.port()) : url.host();
    switch (error) {
    case QNetworkReply::ConnectionRefusedError: return QStringLiteral("сервер %1 отказал в соединении").arg(server);
    case QNetworkReply::HostNotFoundError: return QStringLiteral("сервер %1 не найден").arg(server);
    case QNetworkReply::RemoteHostClosedError: return QStringLiteral("сервер %1 закрыл соединение, не ответив").arg(server);
    case QNetworkReply::TimeoutError: return QStringLiteral("сервер %1 не отвечает").arg(server);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("не удалось установить защищённое соединение с %1").arg(server);
    default: return fallback.isEmpty() ? QStringLiteral("ошибка сети") : fallback;
    }
}

QByteArray CharsetOf(const QByteArray &contentType)
{
    // Compiled once. The quote is optional: `text/html; Charset="UTF-8"` and `charset=utf-8` both
    // give "utf-8", as the result is lowercased.
    static const QRegularExpression re(QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromLatin1(contentType));
    return m.hasMatch() ? m.captured(1).toLatin1().toLower() : QByteArray();
}

QString DecodeAs(const QByteArray &bytes, const QByteArray &charset)
{
    // A name QStringDecoder does not know, an empty one included, decodes as windows-1251.
    QStringDecoder decoder(charset.constData());
    if (!decoder.isValid())
        decoder = QStringDecoder("windows-1251");
    return decoder.decode(bytes);
}

QString DecodeBody(const QByteArray &body, const QByteArray &contentType, const QByteArray &fallback)
{
    const QByteArray declared = CharsetOf(contentType);
    return DecodeAs(body, declared.isEmpty() ? fallback : declared);
}

bool IsValidUtf8(const QByteArray &bytes)
{
    // Stateless, so hasError() tells about these bytes alone.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString DecodeHtmlPage(const QByteArray &body, const QByteArray &contentType)
{
    QByteArray charset = CharsetOf(contentType);
    if (charset.isEmpty()) {
        static const QRegularExpression meta(QStringLiteral("<meta[^>]*charset\\s*=\\s*[\"']?([A-Za-z0-9._:-]+)"),
                                             QRegularExpression::CaseInsensitiveOption);
        // Only the first 2048 bytes are searched, read as Latin-1, which keeps the ASCII of the
        // tag readable whatever the page's encoding.
        const auto m = meta.match(QString::fromLatin1(body.left(2048)));
        if (m.hasMatch())
            charset = m.captured(1).toLatin1().toLower();
    }
    // Bytes that are valid UTF-8 (pure ASCII included) are taken as UTF-8; anything else as
    // windows-1251.
    if (charset.isEmpty())
        charset = IsValidUtf8(body) ? QByteArrayLiteral("utf-8") : QByteArrayLiteral("windows-1251");
    return DecodeAs(body, charset);
}

} // namespace qv::core
