/*
 * Entry point that parses the command line into Args, prints the usage text when help was asked
 * for, reports a parse error with the Usage code, and otherwise lets run pick a command by its
 * name and number of positional words. Option values stay as text until run checks them for
 * make-demo.
 */
#include "DbCommands.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

namespace {

// The defaults named here must agree with the initial values in Args.
const char* const kUsage
    = "Usage: merivane-dbtool COMMAND ...\n"
      "\n"
      "Commands:\n"
      "  make-demo DIR [--clients N] [--seed S] [--force]\n"
      "      Write a demo client database (Paradox tables) and its startup.ini,\n"
      "      users/TULMW.INI and Disclaim.txt into DIR. Defaults: 200 clients, seed 1.\n"
      "      DIR must be empty or new; --force writes over what is there.\n"
      "  list DIR [--password P]\n"
      "      Show every table under DIR (and its data, system, shared folders)\n"
      "      with its fields, types and row count.\n"
      "  dump DIR TABLE [--csv] [--password P]\n"
      "      Show the rows of one table as stored; --csv writes CSV with a header.\n"
      "\n"
      "Options:\n"
      "  --help  Show this help.\n";

struct Args {
    QStringList positional;
    // Kept as text so a bad value is reported only when make-demo uses it.
    QString clients = QStringLiteral("200");
    QString seed = QStringLiteral("1");
    QString password;
    bool csv = false;
    bool force = false;
    bool help = false;
    // Each new problem overwrites the last one, so only the last is reported.
    QString error;
};

Args parse(const QStringList& argv)
{
    Args a;
    // Starts at 1 to skip the program name. Options may come before, between or after positional
    // words.
    for (int i = 1; i < argv.size(); ++i) {
        const QString& arg = argv[i];
        // The next argument is taken as the value even if it looks like an option: "--password
        // --csv" sets the password to "--csv".
        auto value = [&](QString& target) {
            if (i + 1 >= argv.size())
                a.error = QStringLiteral("%1 needs a value").arg(arg);
            else
                target = argv[++i];
        };
        if (arg == "--help" || arg == "-h")
            a.help = true;
        else if (arg == "--csv")
            a.csv = true;
        else if (arg == "--force")
            a.force = true;
        else if (arg == "--clients")
            value(a.clients);
        else if (arg == "--seed")
            value(a.seed);
        else if (arg == "--password")
            value(a.password);
        else if (arg.startsWith("--"))
            a.error = QStringLiteral("unknown option %1").arg(arg);
        else
            a.positional << arg;
    }
    return a;
}

int usageError(const QString& message)
{
    std::fprintf(
        stderr, "merivane-dbtool: %s\nTry 'merivane-dbtool --help'.\n", qPrintable(message));
    return dbtool::Usage;
}

int run(const Args& a)
{
    // A missing command gives empty text, which is handled below once no command has matched.
    const QString command = a.positional.value(0);
    const qsizetype n = a.positional.size();
    // A known command with the wrong count, such as "list DIR extra", falls through to the final
    // error.
    if (command == "make-demo" && n == 2) {
        bool okClients = false, okSeed = false;
        const int clients = a.clients.toInt(&okClients);
        const quint64 seed = a.seed.toULongLong(&okSeed);
        // Text that is not a number, or one too large for an int, fails toInt; zero and negative
        // counts are refused as well.
        if (!okClients || clients < 1)
            return usageError(QStringLiteral("--clients needs a positive whole number"));
        if (!okSeed)
            return usageError(QStringLiteral("--seed needs a whole number"));
        return dbtool::makeDemo(a.positional[1], clients, seed, a.force, stdout, stderr);
    }
    if (command == "list" && n == 2)
        return dbtool::listTables(a.positional[1], a.password, stdout, stderr);
    if (command == "dump" && n == 3)
        return dbtool::dumpTable(
            a.positional[1], a.positional[2], a.csv, a.password, stdout, stderr);
    if (command.isEmpty())
        return usageError(QStringLiteral("no command given"));
    if (command != "make-demo" && command != "list" && command != "dump")
        return usageError(QStringLiteral("unknown command %1").arg(command));
    return usageError(QStringLiteral("wrong arguments for %1").arg(command));
}

} // namespace

int main(int argc, char** argv)
{
    // QCoreApplication must exist before QCoreApplication::arguments can be read.
    QCoreApplication app(argc, argv);
    const Args args = parse(QCoreApplication::arguments());
    // Help is checked before parse errors, so --help wins even next to an unknown option.
    if (args.help) {
        std::fputs(kUsage, stdout);
        return dbtool::Ok;
    }
    if (!args.error.isEmpty())
        return usageError(args.error);
    return run(args);
}
