#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server on loopback for tests: Debian's aiosmtpd storing each
// message it receives in a maildir. The received messages carry the greeting
// name in an "X-Helo" header.
class SmtpTestServer {
public:
    // SlowGreeting accepts too, answering each greeting two seconds late.
    enum class Mode { Accept, RejectGreeting, SlowGreeting };

    explicit SmtpTestServer(Mode mode = Mode::Accept);
    ~SmtpTestServer();
    SmtpTestServer(const SmtpTestServer&) = delete;
    SmtpTestServer& operator=(const SmtpTestServer&) = delete;

    bool start(); // false (with errorText()) when the server did not come up
    void stop();

    int port() const { return port_; }
    QString hostName() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }
    QString errorText() const { return error_; }

    // The raw messages received so far, oldest first.
    QList<QByteArray> messages() const;

    // A TCP port on loopback that nothing listens on right now.
    static int freePort();

private:
    bool writeHandler() const;
    bool waitUntilListening(int timeoutMs);

    Mode mode_;
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
    QString error_;
};

// A received message taken apart: its headers and, for a multipart message,
// each part's headers and decoded content.
struct ReceivedPart {
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray content; // transfer encoding undone

    QByteArray header(const QByteArray& name) const; // first match, ignoring case
};

struct ReceivedMail : ReceivedPart {
    QList<ReceivedPart> parts;

    static ReceivedMail parse(const QByteArray& raw);
};
