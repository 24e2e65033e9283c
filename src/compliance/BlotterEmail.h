#pragma once

#include "mail/EmailSettings.h"
#include "output/ReportCanvas.h"

#include <QString>
#include <QStringList>

#include <functional>

class ClientDatabase;

#include <QTemporaryDir>

// The blotters' HTML edition and its mail: the edition is written as
// "report.html" in a directory of its own under the user's private
// directory, listed as the one attachment, and sent or handed to the "Email
// To" dialog.

// Runs print on an HTML canvas writing the document to path as it goes; the
// file is replaced only when complete. Throws std::runtime_error naming the
// file when it cannot be written (found before anything is printed).
void writeHtmlEdition(
    const std::function<void(ReportCanvas&)>& print, const QString& title, const QString& path);

// Where one e-mail run keeps its attachment: "report.html" (the name the
// recipient sees) in a directory made for this run alone, readable by the user
// only and removed with the object. Two runs at once (scheduled blotters,
// two windows) each send their own report.
class MailEdition {
public:
    // Throws std::runtime_error when the directory cannot be made.
    explicit MailEdition(const QString& privateDir);
    QString path() const;

private:
    QTemporaryDir dir_;
};

// Every SearchName of LClient in name order, and every Name of PTYPE: what
// the windows' grids select when they open.
QStringList allClientNames(ClientDatabase& db);
QStringList allProductTypes(ClientDatabase& db);
QStringList allCompanies(ClientDatabase& db); // every Name of COMPANY

// Sends the files with the e-mail settings; an empty answer means sent,
// otherwise it is the reason it was not.
QString sendBlotterMail(const EmailSettings& settings, const QString& to, const QString& subject,
    const QString& message, const QStringList& attachments);
