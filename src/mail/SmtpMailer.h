#pragma once

#include "mail/MailMessage.h"

#include <QString>

#include <functional>

// Sends one MailMessage through an SMTP server with libcurl: MIME with the
// HTML body and base64 attachments, STARTTLS when the server offers it.
class SmtpMailer {
public:
    // Bytes of the message sent so far against its total size.
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    struct Result {
        bool ok = false;
        // The SMTP layer's message, or "Authentication failed", followed by
        // the server's own last reply when there was one.
        QString error;
    };

    // hostName is "host" (port 25) or "host:port"; greetingName is the name
    // sent with EHLO/HELO (the local host name when empty).
    SmtpMailer(QString hostName, QString greetingName);

    void setProgress(Progress progress) { progress_ = std::move(progress); }
    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

    Result send(const MailMessage& message) const;

    // "smtp://host:port/greeting" as libcurl takes it: the path is the name
    // the client greets the server with.
    QString url() const;

    // Empty when hostName is "host" or "host:port" with a port from 1 to
    // 65535; otherwise what is wrong with it.
    static QString checkHostName(const QString& hostName);

private:
    QString hostName_;
    QString greetingName_;
    Progress progress_;
    int timeoutSeconds_ = 60;
};
