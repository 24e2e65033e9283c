#pragma once

#include <QString>
#include <QStringList>

// The program directory: where startup.ini, OHYEA.INI and Disclaim.txt live.
// By default the directory of the running program file; "--program-dir DIR"
// (or "--program-dir=DIR") on the command line, or the environment variable
// MERIVANE_PROGRAM_DIR, points it elsewhere (packaged install, demo set, tests).
QString programDir();
void setProgramDir(const QString& dir);

// Takes "--program-dir" out of the arguments (so the rest can be parsed as
// usual) and sets programDir(): argument first, then the environment, then
// the program file's directory. Returns the remaining arguments.
QStringList applyProgramDirArguments(const QStringList& arguments);
