/*
 * Lists every report command the command line offers and looks one up by name. allReportCommands
 * builds a new list on each call, calling each command function in --list order, and
 * findReportCommand returns a pointer into the list it is given.
 */
#include "cli/ReportCommand.h"

// An explicit list rather than self-registering objects: a static library
// drops object files nothing refers to, and their registrations with them.
ReportCommand sampleCommand();
ReportCommand ytdCommand();
ReportCommand tradeBlotterCommand();
ReportCommand brokersBookCommand();
ReportCommand crossPostingCommand();
ReportCommand checksCommand();
ReportCommand portfolioPerformanceCommand();
ReportCommand assetReportsCommand();
ReportCommand assetAllocationCommand();
ReportCommand combinedAssetAllocationCommand();
ReportCommand vannUpdateCommand();
ReportCommand vlifeUpdateCommand();
ReportCommand taxQualificationCommand();
ReportCommand transactionBlotterCommand();
ReportCommand insuranceCommand();
ReportCommand clientListCommand();
ReportCommand fundCompareCommand();
ReportCommand customSummaryACommand();

// Adding a report needs both a declaration above and an entry here; the position of the entry sets
// its place in --list.
QList<ReportCommand> allReportCommands()
{
    return {
        sampleCommand(),
        ytdCommand(),
        tradeBlotterCommand(),
        brokersBookCommand(),
        crossPostingCommand(),
        checksCommand(),
        portfolioPerformanceCommand(),
        assetReportsCommand(),
        assetAllocationCommand(),
        combinedAssetAllocationCommand(),
        vannUpdateCommand(),
        vlifeUpdateCommand(),
        taxQualificationCommand(),
        transactionBlotterCommand(),
        insuranceCommand(),
        clientListCommand(),
        fundCompareCommand(),
        customSummaryACommand(),
    };
}

const ReportCommand* findReportCommand(const QList<ReportCommand>& commands, const QString& name)
{
    // Names are compared exactly and the first match wins; the pointer stays valid only while the
    // list passed in is alive and unchanged.
    for (const ReportCommand& c : commands)
        if (c.name == name)
            return &c;
    return nullptr;
}
