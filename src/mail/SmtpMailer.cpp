/*
 * Sends one MailMessage over SMTP with libcurl. send checks the message and server name, then
 * builds the envelope, the Date, From, To and Subject headers and a MIME body of one base64 HTML
 * part plus one part per attachment. It then runs a single blocking transfer. One callback passes
 * upload progress to the caller, another keeps the server's last reply line, which failure adds to
 * the error text.
 */
#include "mail/SmtpMailer.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kSmtpPort = 25;

// One overload per libcurl handle type, so the three unique_ptr aliases each free their handle
// with its own cleanup call.
struct CurlDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
    void operator()(curl_mime* m) const { curl_mime_free(m); }
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using MimeHandle = std::unique_ptr<curl_mime, CurlDeleter>;
using ListHandle = std::unique_ptr<curl_slist, CurlDeleter>;

void initCurlOnce()
{
    // A function-local static is initialized once even with concurrent callers, so
    // curl_global_init runs on the first send only.
    static const bool done = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)done;
}

void append(ListHandle& list, const QByteArray& line)
{
    // curl_slist_append returns the list head, or null on failure. The holder releases its old
    // pointer before taking the result, so the list is not freed while still in use. On failure
    // the old list is kept and the line is dropped.
    curl_slist* grown = curl_slist_append(list.get(), line.constData());
    if (grown) {
        (void)list.release();
        list.reset(grown);
    }
}

QByteArray angle(const QString& address)
{
    return "<" + address.trimmed().toUtf8() + ">";
}

QByteArray dateHeader()
{
    return "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
}

ListHandle headers(const MailMessage& m)
{
    ListHandle list;
    append(list, dateHeader());
    append(list, "From: " + angle(m.from));
    append(list, "To: " + angle(m.to));
    append(list, "Subject: " + m.encodedSubject());
    return list;
}

MimeHandle buildMime(CURL* curl, const MailMessage& m)
{
    MimeHandle mime(curl_mime_init(curl));
    curl_mimepart* body = curl_mime_addpart(mime.get());
    const QByteArray html = m.htmlBody();
    curl_mime_data(body, html.constData(), size_t(html.size()));
    curl_mime_type(body, "text/html; charset=us-ascii");
    // Base64 keeps the size known for the progress bar (quoted-printable does
    // not) and any line length within what SMTP allows.
    curl_mime_encoder(body, "base64");
    const QMimeDatabase types;
    for (const QString& file : m.attachments) {
        curl_mimepart* part = curl_mime_addpart(mime.get());
        // The attachment's bytes are read from the file during the transfer. The part is named
        // after the file's base name and typed by QMimeDatabase.
        curl_mime_filedata(part, QFile::encodeName(file).constData());
        curl_mime_filename(part, QFileInfo(file).fileName().toUtf8().constData());
        curl_mime_type(part, types.mimeTypeForFile(file).name().toLatin1().constData());
        curl_mime_encoder(part, "base64");
    }
    return mime;
}

struct ProgressContext {
    const SmtpMailer::Progress* progress;
};

// The server's replies as libcurl sees them; the last one explains a failure.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user)
{
    // For SMTP, incoming header data holds the server's reply lines. Each one overwrites the last,
    // capped at 300 characters.
    if (type != CURLINFO_HEADER_IN)
        return 0;
    const QString line = QString::fromUtf8(data, qsizetype(size)).trimmed();
    if (!line.isEmpty())
        *static_cast<QString*>(user) = line.left(300);
    return 0;
}

struct HostPort {
    QString host;
    int port = kSmtpPort;
    bool ok = true;
};

// Splits at the last colon; with no colon the port is 25. "mail:587" gives port 587 and ok.
// "mail:", "mail:+25" and "mail:70000" all set ok to false.
HostPort splitHostName(const QString& hostName)
{
    const QString text = hostName.trimmed();
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, kSmtpPort, true};
    bool ok = false;
    const QString portText = text.mid(colon + 1);
    const int port = portText.toInt(&ok);
    const bool digits = !portText.isEmpty()
        && std::all_of(portText.begin(), portText.end(), [](QChar c) { return c.isDigit(); });
    return {text.left(colon), port, ok && digits && port >= 1 && port <= 65535};
}

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t ulTotal, curl_off_t ulNow)
{
    auto* ctx = static_cast<ProgressContext*>(user);
    // Reports only when the progress object is set and libcurl knows the upload total. Returning 0
    // lets the transfer go on.
    if (*ctx->progress && ulTotal > 0)
        (*ctx->progress)(qint64(ulNow), qint64(ulTotal));
    return 0;
}

QString failure(CURLcode code, const char* errorBuffer, const QString& serverReply)
{
    QString text;
    // A server that refuses our EHLO and HELO greeting.
    if (code == CURLE_REMOTE_ACCESS_DENIED || code == CURLE_LOGIN_DENIED) {
        text = QStringLiteral("Authentication failed");
    } else {
        // Otherwise libcurl's detailed message is used, or the generic text for the code when the
        // buffer is empty.
        const QString detail = QString::fromUtf8(errorBuffer).trimmed();
        text = detail.isEmpty() ? QString::fromUtf8(curl_easy_strerror(code)) : detail;
    }
    if (!serverReply.isEmpty())
        text += QStringLiteral(" (the server said: %1)").arg(serverReply);
    return text;
}

} // namespace

// Both names are trimmed once here, so url() and send work on the trimmed text.
SmtpMailer::SmtpMailer(QString hostName, QString greetingName)
    : hostName_(std::move(hostName).trimmed())
    , greetingName_(std::move(greetingName).trimmed())
{
}

QString SmtpMailer::checkHostName(const QString& hostName)
{
    const HostPort hp = splitHostName(hostName);
    if (hp.host.isEmpty())
        return QStringLiteral("No outgoing mail server (SMTP) is set.");
    if (!hp.ok)
        return QStringLiteral("The outgoing mail server \"%1\" has a bad port: a number from 1 to "
                              "65535 is expected.")
            .arg(hostName.trimmed());
    return {};
}

QString SmtpMailer::url() const
{
    QUrl url;
    url.setScheme(QStringLiteral("smtp"));
    const HostPort hp = splitHostName(hostName_);
    url.setHost(hp.host);
    url.setPort(hp.port);
    // libcurl sends the URL path as the EHLO or HELO domain, so an empty greeting name leaves the
    // path empty.
    if (!greetingName_.isEmpty())
        url.setPath(QLatin1Char('/') + greetingName_);
    return url.toString(QUrl::FullyEncoded);
}

SmtpMailer::Result SmtpMailer::send(const MailMessage& message) const
{
    // The message and server name are checked before any libcurl work, so those problems come back
    // as plain text without a connection attempt.
    if (const QString problem = message.validate(); !problem.isEmpty())
        return {false, problem};
    if (const QString bad = checkHostName(hostName_); !bad.isEmpty())
        return {false, bad};
    initCurlOnce();
    CurlHandle curl(curl_easy_init());
    // The buffer, lists, MIME tree, context and reply string all live until curl_easy_perform
    // returns, which libcurl needs for the pointers it keeps.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    const QByteArray urlText = url().toUtf8();
    const QByteArray from = angle(message.from);
    ListHandle recipients;
    append(recipients, angle(message.to));
    ListHandle head = headers(message);
    MimeHandle mime = buildMime(curl.get(), message);
    ProgressContext ctx {&progress_};
    QString serverReply;

    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(h, CURLOPT_URL, urlText.constData());
    // Uses STARTTLS when the server offers it and sends in plain text when it does not.
    curl_easy_setopt(h, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(h, CURLOPT_MAIL_FROM, from.constData());
    curl_easy_setopt(h, CURLOPT_MAIL_RCPT, recipients.get());
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, head.get());
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &ctx);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, long(timeoutSeconds_));
    // Together with LOW_SPEED_TIME, this aborts a transfer that runs slower than 1 byte per second
    // for timeoutSeconds_.
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, long(timeoutSeconds_));
    // Keeps libcurl from using signals for its timeouts.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(h, CURLOPT_DEBUGDATA, &serverReply);
    // libcurl calls the debug callback only in verbose mode, so onDebug sees the server's replies
    // only because of this option.
    curl_easy_setopt(h, CURLOPT_VERBOSE, 1L);
    const CURLcode code = curl_easy_perform(h);
    // A failed transfer reports libcurl's reason plus the last server reply; success carries no
    // text.
    if (code != CURLE_OK)
        return {false, failure(code, errorBuffer, serverReply)};
    return {true, {}};
}
