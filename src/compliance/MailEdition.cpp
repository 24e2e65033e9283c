/*
 * Makes a private directory for each e-mail run and names the attachment file inside it.
 */
#include "compliance/MailEdition.h"

#include <QDir>

#include <stdexcept>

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
    return dir_.filePath(QStringLiteral("report.html"));
}
