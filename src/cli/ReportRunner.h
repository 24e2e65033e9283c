#pragma once

#include <QStringList>

#include <cstdio>

// merivane-report: runs a report headless.
//
//   merivane-report --list
//   merivane-report REPORT [options] --pdf FILE | --png DIR | --html FILE | --print [PRINTER]
//
// arguments[0] is the program. Help, the report list and the paths of the
// files written go to out; progress, warnings and errors go to err, an error
// as one line. Returns the exit code: 0 done, 1 the run failed, 2 the command
// line was wrong.
int runReportCli(const QStringList& arguments, std::FILE* out = stdout, std::FILE* err = stderr);
