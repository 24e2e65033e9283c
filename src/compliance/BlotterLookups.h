#pragma once

#include <QStringList>

class ClientDatabase;

// Every SearchName of LClient in name order, and every Name of PTYPE: what
// the windows' grids select when they open.
QStringList allClientNames(ClientDatabase& db);
QStringList allProductTypes(ClientDatabase& db);
QStringList allCompanies(ClientDatabase& db); // every Name of COMPANY
