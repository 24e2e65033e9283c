#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// One message: sender, one recipient, subject, the message lines as an HTML
// body, and files sent as base64 attachments named after the files.
struct MailMessage {
    QString from;
    QString to;
    QString subject;
    QStringList bodyLines;
    QStringList attachments; // full file names, in order

    // Empty when the message can be sent; otherwise why not. Both addresses
    // are needed (an empty one would be sent as "<>"). A line break in
    // an address or the subject would let the text write its own headers or
    // SMTP commands, so it is refused.
    QString validate() const;

    // The body as us-ascii HTML: the lines escaped and joined by <br>,
    // characters outside ASCII written as character references.
    QByteArray htmlBody() const;
    // The subject as a header value (RFC 2047 encoded words if not ASCII).
    QByteArray encodedSubject() const;
};
