#pragma once

#include "core/StartupConfig.h"

#include <QString>

// Where a report may not be written: into the client directories (data,
// system, shared, network), onto the program's configuration files
// (startup.ini, OHYEA.INI, Disclaim.txt, email.ini, the user's TULMW.INI, the
// report definition files beside the program), onto the files the program
// keeps for itself (settings, run log, cache, scratch stores; see
// ProgramFiles.h), or over anything that is not a regular file (a device, a
// pipe). Paths are compared after resolving symbolic links, so a link
// pointing into a client directory is refused too.
//
// Returns why path must not be written, or "" when it may. A directory target
// (PNG pages) is refused when it is or lies in a client directory.
QString outputRefusal(const QString& path, const Directories& dirs);
