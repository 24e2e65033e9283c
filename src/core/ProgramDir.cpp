/*
 * Keeps the process-wide program directory in a function-local static, filled on first read or set
 * from the command line. Every stored value passes through normalizeDir, so it has "/" separators
 * and no trailing slash.
 */
#include "ProgramDir.h"

#include "TextFile.h"

#include <QCoreApplication>

namespace {

QString& programDirValue()
{
    static QString dir;
    return dir;
}

QString defaultProgramDir()
{
    const QString env = qEnvironmentVariable("MERIVANE_PROGRAM_DIR");
    if (!env.isEmpty())
        return env;
    // Without a QCoreApplication the result is empty, and programDir() then tries again on its
    // next call, because an empty value counts as not yet chosen.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

} // namespace

QString programDir()
{
    if (programDirValue().isEmpty())
        programDirValue() = normalizeDir(defaultProgramDir());
    return programDirValue();
}

void setProgramDir(const QString& dir)
{
    programDirValue() = normalizeDir(dir);
}

QStringList applyProgramDirArguments(const QStringList& arguments)
{
    const QString option = QStringLiteral("--program-dir");
    QStringList rest;
    QString chosen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        // A bare "--program-dir" as the last argument has no value, so it stays in rest. When the
        // option appears more than once, the last one wins.
        if (arg == option && i + 1 < arguments.size())
            chosen = arguments.at(++i);
        else if (arg.startsWith(option + QLatin1Char('=')))
            chosen = arg.mid(option.size() + 1);
        else
            rest.append(arg);
    }
    setProgramDir(chosen.isEmpty() ? defaultProgramDir() : chosen);
    return rest;
}
