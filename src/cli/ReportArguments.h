#pragma once

#include "data/ClientKey.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class ClientDatabase;
class CliOptions;

// Values of the flags the client report commands share.

// "ID" or "ID/DEP" (DEP 0 when left out), as --client and the items of
// --clients give a person; nullopt for any other text.
std::optional<ClientKey> parseClientKey(const QString& text);

// The items of a --clients list, untrimmed, empty ones dropped. Both ';' and ','
// separate them, so a list typed for one command works for every other.
QStringList clientListItems(const QString& text);

// Whether LClient holds the person.
bool clientExists(ClientDatabase& db, const ClientKey& key);

// The option's date as MM/DD/YYYY, today when it is not given (as the windows
// start). Throws CliError for anything else.
QDate periodDate(const CliOptions& args, const QString& name);
