#pragma once

#include "mail/EmailSettings.h"
#include "output/ReportCanvas.h"

#include <QString>
#include <QStringList>

#include <functional>

// The blotters' HTML edition and its mail: the edition is written as
// "report.html" in a directory of its own under the user's private
// directory (a MailEdition), listed as the one attachment, and sent or
// handed to the "Email To" dialog.

// Runs print on an HTML canvas writing the document to path as it goes; the
// file is replaced only when complete. Throws std::runtime_error naming the
// file when it cannot be written (found before anything is printed).
void writeHtmlEdition(
    const std::function<void(ReportCanvas&)>& print, const QString& title, const QString& path);

// Sends the files with the e-mail settings; an empty answer means sent,
// otherwise it is the reason it was not.
QString sendBlotterMail(const EmailSettings& settings, const QString& to, const QString& subject,
    const QString& message, const QStringList& attachments);
