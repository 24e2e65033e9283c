#pragma once

#include "output/RunLog.h"

#include <QStringList>

class QCommandLineParser;

// The run log's record of a command-line run: every option the user gave,
// as given (names that speak of a password are never kept).
RunRecord commandLineRun(const QString& report, const QCommandLineParser& parser);

// Throws CliError (a failed run) when the run log cannot be written: checked
// before a run writes anything.
void checkRunLog();

// Finishes the record with what was written and appends it to the run log.
// A log that cannot be written fails the run: a kept report must be on record.
void logCommandLineRun(RunRecord& record, const QString& destination, const QStringList& written);
// The same for a run that failed with message.
void logFailedCommandLineRun(RunRecord& record, const QString& destination, const QString& message);
