/*
 * Builds the run-log record of a command-line run and writes it to the run log, turning every log
 * error into a CliError of kind Failure so that it sets the exit code to 1. A caller is expected
 * to take the record from commandLineRun first, call checkRunLog before writing any output, and
 * then finish with logCommandLineRun or logFailedCommandLineRun.
 */
#include "cli/CliRunLog.h"

#include "cli/CliOptions.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QSet>

RunRecord commandLineRun(const QString& report, const QCommandLineParser& parser)
{
    RunRecord record = RunRecord::start(QStringLiteral("command line"), report);
    // The parser names an option once per time it is given; it is recorded once.
    QSet<QString> seen;
    for (const QString& name : parser.optionNames()) {
        // A plain flag has no values and is recorded as "yes"; a repeated option such as two
        // --fund values is recorded once, as "a/b; c/d".
        if (name == QLatin1String("help") || name == QLatin1String("h") || seen.contains(name))
            continue;
        seen.insert(name);
        const QStringList values = parser.values(name);
        record.addOption(
            name, values.isEmpty() ? QStringLiteral("yes") : values.join(QStringLiteral("; ")));
    }
    return record;
}

void checkRunLog()
{
    try {
        RunLog().checkWritable();
    } catch (const std::exception& e) {
        throw CliError(QString::fromUtf8(e.what()), CliError::Failure);
    }
}

void logCommandLineRun(RunRecord& record, const QString& destination, const QStringList& written)
{
    record.destination = destination;
    // Paths that are not an existing regular file are left off the record.
    for (const QString& path : written)
        if (QFileInfo(path).isFile())
            record.addFile(path);
    // An outcome already set, such as "failed" from logFailedCommandLineRun, is kept.
    if (record.outcome.isEmpty())
        record.outcome = QStringLiteral("done");
    try {
        RunLog().append(record);
    } catch (const std::exception& e) {
        throw CliError(QString::fromUtf8(e.what()), CliError::Failure);
    }
}

void logFailedCommandLineRun(RunRecord& record, const QString& destination, const QString& message)
{
    record.outcome = QStringLiteral("failed");
    record.message = message;
    logCommandLineRun(record, destination, {});
}
