/*
 * Writes the blotters' HTML edition and sends it by mail. The edition is opened through OutputFile
 * before printing and committed only after endReport. The mail function returns an empty string on
 * success, or the validation or SMTP error text.
 */
#include "compliance/BlotterHtmlEdition.h"

#include "compliance/ComplianceFrame.h"
#include "mail/MailMessage.h"
#include "mail/SmtpMailer.h"
#include "output/HtmlCanvas.h"
#include "output/OutputFile.h"

void writeHtmlEdition(
    const std::function<void(ReportCanvas&)>& print, const QString& title, const QString& path)
{
    OutputFile file(path);
    file.open();
    HtmlCanvas canvas(title);
    canvas.setOutput(file.device());
    canvas.setStyleSheet(blotterHtmlStyle());
    canvas.beginReport();
    // If print throws, commit is skipped.
    print(canvas);
    canvas.endReport();
    file.commit();
}

QString sendBlotterMail(const EmailSettings& settings, const QString& to, const QString& subject,
    const QString& message, const QStringList& attachments)
{
    MailMessage mail;
    mail.from = settings.Address;
    mail.to = to;
    mail.subject = subject;
    // An empty message yields no body lines at all.
    mail.bodyLines = message.isEmpty() ? QStringList() : message.split(u'\n');
    mail.attachments = attachments;
    const QString invalid = mail.validate();
    if (!invalid.isEmpty())
        return invalid;
    const SmtpMailer::Result result = SmtpMailer(settings.HostName, settings.UserName).send(mail);
    return result.ok ? QString() : result.error;
}
