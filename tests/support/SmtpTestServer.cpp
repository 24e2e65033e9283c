/*
 * Runs a loopback SMTP server as a python3 aiosmtpd child process and reads back what it stored.
 * start() picks a free port, writes the handler module into the temporary directory, launches
 * aiosmtpd with that directory on PYTHONPATH, and polls the port until it accepts connections.
 * stop() and the destructor end the process. messages() reads the maildir's "new" folder oldest
 * first, and ReceivedMail::parse splits one raw message into headers, decoded content and, when a
 * boundary is declared, its parts.
 */
#include "support/SmtpTestServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <algorithm>

namespace {

// Mailbox handlers: one records the greeting name in the stored message, the
// other refuses both greetings.
const char* const kHandlerModule = R"(from aiosmtpd.handlers import Mailbox


class HeloMailbox(Mailbox):
    def prepare_message(self, session, envelope):
        message = super().prepare_message(session, envelope)
        message["X-Helo"] = str(session.host_name)
        return message


class SlowGreeting(HeloMailbox):
    # Answers each greeting after two seconds, so runs started together are
    # all connected at once before any of them sends.
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        import asyncio
        await asyncio.sleep(2)
        session.host_name = hostname
        return responses


class RejectGreeting(Mailbox):
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        return ["554 Greeting refused"]

    async def handle_HELO(self, server, session, envelope, hostname):
        return "554 Greeting refused"
)";

} // namespace

SmtpTestServer::SmtpTestServer(Mode mode)
    : mode_(mode)
{
}

SmtpTestServer::~SmtpTestServer()
{
    stop();
}

int SmtpTestServer::freePort()
{
    // Listening on port 0 lets the system choose an unused loopback port; the probe is released on
    // return so the server process can bind that number.
    QTcpServer probe;
    // Zero means no port could be had, and start() treats it as failure.
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

bool SmtpTestServer::writeHandler() const
{
    // The file name must match the "merivane_smtp_handlers." prefix given with -c in start(),
    // because Python finds the module through PYTHONPATH set to this directory.
    QFile file(QDir(dir_.path()).filePath(QStringLiteral("merivane_smtp_handlers.py")));
    return file.open(QIODevice::WriteOnly) && file.write(kHandlerModule) > 0;
}

bool SmtpTestServer::start()
{
    // Chosen before launch so the same number goes to aiosmtpd's -l option and to port() and
    // hostName().
    port_ = freePort();
    if (!dir_.isValid() || port_ == 0 || !writeHandler()) {
        error_ = QStringLiteral("no temporary directory or free port");
        return false;
    }
    // Accept runs HeloMailbox, SlowGreeting runs SlowGreeting, and any other mode runs
    // RejectGreeting.
    const QString handler = mode_ == Mode::Accept ? QStringLiteral("HeloMailbox")
        : mode_ == Mode::SlowGreeting             ? QStringLiteral("SlowGreeting")
                                                  : QStringLiteral("RejectGreeting");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // insert overrides an inherited PYTHONPATH so the module written by writeHandler() is
    // importable.
    env.insert(QStringLiteral("PYTHONPATH"), dir_.path());
    process_.setProcessEnvironment(env);
    // Merging stderr into stdout lets the failure text below carry whatever Python printed.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    // The last argument goes to the handler class as its maildir path, the same folder messages()
    // reads.
    process_.start(QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
            QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(port_), QStringLiteral("-c"),
            QStringLiteral("merivane_smtp_handlers.") + handler,
            QDir(dir_.path()).filePath(QStringLiteral("maildir"))});
    // waitForStarted only means the interpreter launched; the port poll confirms aiosmtpd accepts
    // connections, for up to ten seconds.
    if (!process_.waitForStarted(5000) || !waitUntilListening(10000)) {
        error_ = QStringLiteral("aiosmtpd did not start: ") + process_.errorString() + ' '
            + QString::fromUtf8(process_.readAll());
        // Ends a process that started but never listened, so a failed start leaves nothing
        // running.
        stop();
        return false;
    }
    return true;
}

bool SmtpTestServer::waitUntilListening(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The loop also ends when the process exits, for instance on an import error, instead of
    // waiting out the deadline.
    while (!deadline.hasExpired() && process_.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, quint16(port_));
        // Each attempt waits up to 200 ms and a refused one is followed by a 50 ms pause; the
        // probe connection is dropped at once.
        if (socket.waitForConnected(200)) {
            socket.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

void SmtpTestServer::stop()
{
    // Returning early when nothing runs makes the calls from a failed start() and from the
    // destructor harmless.
    if (process_.state() == QProcess::NotRunning)
        return;
    // Asks the process to end, and kills it only if it has not finished within three seconds.
    process_.terminate();
    if (!process_.waitForFinished(3000)) {
        process_.kill();
        process_.waitForFinished(3000);
    }
}

QList<QByteArray> SmtpTestServer::messages() const
{
    // The Mailbox handler files delivered messages under maildir/new; before any delivery the
    // listing is empty.
    QDir newDir(QDir(dir_.path()).filePath(QStringLiteral("maildir/new")));
    QFileInfoList files = newDir.entryInfoList(QDir::Files);
    std::sort(files.begin(), files.end(),
        [](const QFileInfo& a, const QFileInfo& b) { return a.lastModified() < b.lastModified(); });
    QList<QByteArray> out;
    for (const QFileInfo& info : files) {
        QFile file(info.absoluteFilePath());
        if (file.open(QIODevice::ReadOnly))
            out << file.readAll();
    }
    return out;
}

namespace {

// Headers up to the first blank line; folded lines are joined.
ReceivedPart splitPart(const QByteArray& raw)
{
    ReceivedPart part;
    QByteArray text = raw;
    // Normalising CRLF lets one "\n\n" search find the header/body split.
    text.replace("\r\n", "\n");
    const qsizetype end = text.indexOf("\n\n");
    // Without a blank line the whole text counts as headers and content is empty.
    const QByteArray head = end < 0 ? text : text.left(end);
    const QByteArray body = end < 0 ? QByteArray() : text.mid(end + 2);
    for (const QByteArray& line : head.split('\n')) {
        // A folded line joins the previous value with one space; with no header before it, the
        // line is handled as an ordinary one.
        if ((line.startsWith(' ') || line.startsWith('\t')) && !part.headers.isEmpty()) {
            part.headers.last().second += ' ' + line.trimmed();
            continue;
        }
        const qsizetype colon = line.indexOf(':');
        // colon > 0 skips lines without a colon or starting with one; "Subject: Hi" gives
        // ("Subject", "Hi").
        if (colon > 0)
            part.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    part.content = body;
    return part;
}

QByteArray decodeQuotedPrintable(const QByteArray& in)
{
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '=') {
            out += in[i];
        } else if (i + 1 < in.size() && in[i + 1] == '\n') {
            ++i; // soft line break
        } else if (i + 2 < in.size()) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        }
    }
    return out;
}

void decodeContent(ReceivedPart& part)
{
    // Lower-cased, so "Base64" matches too; any other encoding leaves content as it is.
    const QByteArray encoding = part.header("Content-Transfer-Encoding").toLower();
    if (encoding == "base64")
        part.content = QByteArray::fromBase64(part.content);
    else if (encoding == "quoted-printable")
        part.content = decodeQuotedPrintable(part.content);
}

QByteArray boundaryOf(const QByteArray& contentType)
{
    // Case-sensitive search; a Content-Type without "boundary=" means a single-part message.
    const qsizetype at = contentType.indexOf("boundary=");
    if (at < 0)
        return {};
    // For 'multipart/mixed; boundary="abc"; x=y' the text after the 9-character key is '"abc";
    // x=y', cut at ';' to '"abc"', then trimmed and unquoted to abc.
    QByteArray b = contentType.mid(at + 9);
    if (const qsizetype semi = b.indexOf(';'); semi >= 0)
        b = b.left(semi);
    return b.trimmed().replace("\"", "");
}

} // namespace

QByteArray ReceivedPart::header(const QByteArray& name) const
{
    // Linear scan over headers in their stored order.
    for (const auto& [key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

ReceivedMail ReceivedMail::parse(const QByteArray& raw)
{
    ReceivedMail mail;
    // Fills the base part, so top-level headers and body land in mail itself.
    static_cast<ReceivedPart&>(mail) = splitPart(raw);
    const QByteArray boundary = boundaryOf(mail.header("Content-Type"));
    // A single-part message only gets its own body decoded, and parts stays empty.
    if (boundary.isEmpty()) {
        decodeContent(mail);
        return mail;
    }
    const QList<QByteArray> chunks = mail.content.split('\n');
    QByteArray current;
    bool inPart = false;
    for (const QByteArray& line : chunks) {
        // startsWith also catches the closing "--boundary--" line.
        if (line.startsWith("--" + boundary)) {
            if (inPart) {
                // Every stored line carries a '\n'; for lines "H: v", "", "x" the part is "H:
                // v\n\nx\n", and chopping gives "H: v\n\nx".
                current.chop(1); // the line break before the boundary
                // A nested multipart part is not divided further; its lines stay in its content.
                ReceivedPart part = splitPart(current);
                decodeContent(part);
                mail.parts << part;
            }
            // The closing delimiter ends collection, so epilogue lines are skipped, as are
            // preamble lines before the first boundary.
            inPart = !line.startsWith("--" + boundary + "--");
            current.clear();
            continue;
        }
        if (inPart)
            current += line + '\n';
    }
    return mail;
}
