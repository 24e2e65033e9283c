/*
 * Checks a message before it is sent and builds its HTML body and a subject fit for a header line.
 */
#include "mail/MailMessage.h"

#include "core/HtmlEscape.h"

#include <QFileInfo>

namespace {

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Only tab and 0x20 to 0x7e count as plain. Any other character, a line break included, sends the
// subject through encoded words.
bool isAscii(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0x7e || (c.unicode() < 0x20 && c != QLatin1Char('\t')))
            return false;
    return true;
}

} // namespace

QString MailMessage::validate() const
{
    if (to.trimmed().isEmpty())
        return QStringLiteral("The recipient's address is empty.");
    if (from.trimmed().isEmpty())
        return QStringLiteral("The sender's address is empty.");
    if (hasLineBreak(to))
        return QStringLiteral("The recipient's address must not contain a line break.");
    if (hasLineBreak(subject))
        return QStringLiteral("The subject must not contain a line break.");
    if (hasLineBreak(from))
        return QStringLiteral("The sender's address must not contain a line break.");
    // Each attachment must name an existing regular file; the error names the first one that does
    // not.
    for (const QString& file : attachments)
        if (!QFileInfo(file).isFile())
            return QStringLiteral("Cannot open file %1").arg(file);
    return {};
}

QByteArray MailMessage::htmlBody() const
{
    QStringList lines;
    for (const QString& line : bodyLines)
        lines << htmlEscape(line);
    // Escaped lines are joined with <br> and CRLF; an empty bodyLines gives an empty line between
    // the tags.
    return QStringLiteral("<html><body>\r\n%1\r\n</body></html>\r\n")
        .arg(lines.join(QStringLiteral("<br>\r\n")))
        .toLatin1();
}

QByteArray MailMessage::encodedSubject() const
{
    if (isAscii(subject))
        return subject.toLatin1();
    // Encoded words are limited to 75 characters; split between characters.
    QByteArrayList words;
    QString chunk;
    for (QChar c : subject) {
        chunk += c;
        // A chunk is cut once its UTF-8 reaches 39 bytes, but never right after a high surrogate,
        // so a surrogate pair stays in one word. Example: two-byte letters are cut after 20
        // letters, 40 bytes, which base64 makes 56 characters, 68 with the wrapper.
        if (chunk.toUtf8().size() >= 39 && !c.isHighSurrogate()) {
            words << "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
            chunk.clear();
        }
    }
    if (!chunk.isEmpty())
        words << "=?UTF-8?B?" + chunk.toUtf8().toBase64() + "?=";
    return words.join(" ");
}
