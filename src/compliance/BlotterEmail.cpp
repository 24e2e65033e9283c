/*
 * Writes the blotters' HTML edition through an OutputFile and keeps a temporary directory for each
 * mail run. It also reads the name lists the windows' grids start from and sends the mail over
 * SMTP. A MailEdition's path is where the edition is written before it is attached.
 */
#include "compliance/BlotterEmail.h"

#include "compliance/ComplianceFrame.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "mail/MailMessage.h"
#include "mail/SmtpMailer.h"
#include "output/HtmlCanvas.h"
#include "output/OutputFile.h"

#include <QDir>

#include <stdexcept>

void writeHtmlEdition(
    const std::function<void(ReportCanvas&)>& print, const QString& title, const QString& path)
{
    OutputFile file(path);
    // The file is opened before anything is printed, so a file that cannot be written fails before
    // any report work.
    file.open();
    HtmlCanvas canvas(title);
    canvas.setOutput(file.device());
    canvas.setStyleSheet(blotterHtmlStyle());
    canvas.beginReport();
    print(canvas);
    canvas.endReport();
    // Commit comes only after endReport; if print throws, commit is not reached.
    file.commit();
}

MailEdition::MailEdition(const QString& privateDir)
    : dir_((QDir().mkpath(privateDir), QDir(privateDir).filePath(QStringLiteral("mail-XXXXXX"))))
{
    if (!dir_.isValid())
        throw std::runtime_error(
            QStringLiteral("Cannot create a directory for the e-mail in %1: %2")
                .arg(QDir::toNativeSeparators(privateDir), dir_.errorString())
                .toStdString());
}

QString MailEdition::path() const
{
    // Only names the file; nothing is created here.
    return dir_.filePath(QStringLiteral("report.html"));
}

namespace {

QStringList column(ClientDatabase& db, const QString& sql)
{
    Query q(db, sql);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(0);
    return names;
}

} // namespace

QStringList allClientNames(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT SearchName FROM LClient ORDER BY SearchName"));
}

QStringList allProductTypes(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT Name FROM PTYPE ORDER BY Name"));
}

QStringList allCompanies(ClientDatabase& db)
{
    return column(db, QStringLiteral("SELECT Name FROM COMPANY ORDER BY Name"));
}

QString sendBlotterMail(const EmailSettings& settings, const QString& to, const QString& subject,
    const QString& message, const QStringList& attachments)
{
    MailMessage mail;
    mail.from = settings.Address;
    mail.to = to;
    mail.subject = subject;
    // An empty message gives no body lines rather than one empty line.
    mail.bodyLines = message.isEmpty() ? QStringList() : message.split(u'\n');
    mail.attachments = attachments;
    const QString invalid = mail.validate();
    // Validation errors are returned before any SMTP connection is made.
    if (!invalid.isEmpty())
        return invalid;
    const SmtpMailer::Result result = SmtpMailer(settings.HostName, settings.UserName).send(mail);
    return result.ok ? QString() : result.error;
}
