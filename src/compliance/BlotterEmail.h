#pragma once

#include "mail/EmailSettings.h"
#include "output/ReportCanvas.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClientDatabase;

// The blotters' HTML edition and its mail: the edition is written as
// "report.html" in the user's private directory (replacing the last one),
// listed as the one attachment, and sent or handed to the "Email To" dialog.

// Runs print on an HTML canvas and writes the document to path. Throws
// std::runtime_error naming the file when it cannot be written.
void writeHtmlEdition(
    const std::function<void(ReportCanvas&)>& print, const QString& title, const QString& path);

// PrivateDir + "/report.html".
QString htmlEditionPath(const QString& privateDir);

// Every SearchName of LClient in name order, and every Name of PTYPE: what
// the windows' grids select when they open.
QStringList allClientNames(ClientDatabase& db);
QStringList allProductTypes(ClientDatabase& db);

// Sends the files with the e-mail settings; an empty answer means sent,
// otherwise it is the reason it was not.
QString sendBlotterMail(const EmailSettings& settings, const QString& to, const QString& subject,
    const QString& message, const QStringList& attachments);
