#pragma once

#include "core/StartupConfig.h"

#include <QString>

// Where a report may not be written: into the client directories (data,
// system, shared, network) or onto the program's own configuration files
// (startup.ini, OHYEA.INI, Disclaim.txt, email.ini, the user's TULMW.INI).
// Paths are compared after resolving symbolic links, so a link pointing into
// a client directory is refused too.
//
// Returns why path must not be written, or "" when it may. A directory target
// (PNG pages) is refused when it is or lies in a client directory.
QString outputRefusal(const QString& path, const Directories& dirs);
