/*
 * Checks the one-line messages the report tool prints when it refuses a command line, and that a
 * refused run writes no file. The fixture supplies the program path and the shared program-dir and
 * today arguments, appended after each case's own arguments. lookUp reads one value from the demo
 * database so that cases can be built from real data. The tests cover --where parsing, date ranges
 * on every blotter command, fund-compare lookups against a price history table written for the
 * test, and non-UTF-8 arguments passed through a shell.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/DemoTables.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// What merivane-report says about a command line it cannot take as meant:
// each is refused with one line naming the problem, before anything is written.
namespace {

class CommandLineMessages : public DemoAgencySuite {
protected:
    // These helpers are static because they use only the suite-wide demo agency.
    static QString program() { return toolsDir() + "/merivane-report"; }
    static QStringList common()
    {
        return {"--program-dir", s_demo->path(), "--today", "2026-12-12"};
    }
    static ProgramRun report(const QStringList& args)
    {
        return runProgram(program(), args + common());
    }
    // One value of the demo agency (first row, first column).
    static QString lookUp(const QString& sql)
    {
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        Query q(db, sql);
        q.exec();
        // No row gives an empty string, which callers treat as a failed lookup.
        return q.next() ? q.text(0) : QString();
    }

    QTemporaryDir out;
};

TEST_F(CommandLineMessages, WhereTakesOneCharacterOperatorsAndQuotedValues)
{
    ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
    // Picks the most common non-empty city, with ties broken alphabetically, so the expected count
    // is the number of clients living there.
    Query q(db,
        "SELECT City, COUNT(*) FROM LClient WHERE City <> '' GROUP BY City "
        "ORDER BY 2 DESC, 1 LIMIT 1");
    q.exec();
    ASSERT_TRUE(q.next());
    const QString city = q.text(0);
    const qint64 inCity = q.integer(1);
    ASSERT_GT(inCity, 0);
    // Unquoted, double-quoted and single-quoted values all match, and neither field-name case nor
    // spaces around = matter. Every two-character or swapped operator is refused, with or without
    // spaces.
    const struct {
        QString where;
        qint64 listed; // -1: refused as a bad --where
    } cases[] = {
        {"City = " + city, inCity},
        {"City = \"" + city + "\"", inCity},
        {"City = '" + city + "'", inCity},
        {"city='" + city + "'", inCity},
        // Only a matching pair is taken off.
        {"City = \"" + city + "'", 0},
        {"City = \"" + city, 0},
        {"LastName >= A", -1},
        {"LastName <= A", -1},
        {"LastName <> A", -1},
        {"LastName == A", -1},
        {"LastName => A", -1},
        {"LastName =< A", -1},
        {"LastName>=A", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where.toStdString());
        const QString pdf = out.filePath("list.pdf");
        // Removing the file first lets a refused case show that it wrote nothing.
        QFile::remove(pdf);
        const ProgramRun r = report({"client-list", "--where", c.where, "--pdf", pdf});
        if (c.listed < 0) {
            EXPECT_EQ(r.exitCode, 2);
            EXPECT_TRUE(r.err.contains("merivane-report: error: bad --where \"" + c.where
                + "\": FIELD OP VALUE with FIELD one of "))
                << r.err.toStdString();
            // A refusal exits with 2 and names both the allowed fields and the one-character
            // operators.
            EXPECT_TRUE(r.err.contains("OP one of =, >, <")) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        } else {
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(pdfText(pdf).contains(QString("Clients listed: %1").arg(c.listed)))
                << pdfText(pdf).toStdString();
        }
    }
}

TEST_F(CommandLineMessages, EveryBlotterRefusesARangeThatEndsBeforeItStarts)
{
    const QString agent = lookUp("SELECT Name FROM ComAgent ORDER BY Name");
    ASSERT_FALSE(agent.isEmpty());
    const QStringList reports
        = {"trade-blotter", "brokers-book", "cross-posting", "checks", "transaction-blotter"};
    // A range ending one day early is refused like a year-long reversed one, while a range with
    // equal ends is accepted.
    const struct {
        QString from, to;
        int exitCode;
    } ranges[] = {
        {"12/31/2026", "01/01/2026", 2},
        {"01/02/2026", "01/01/2026", 2},
        {"01/01/2026", "01/01/2026", 0},
    };
    for (const QString& name : reports)
        for (const auto& range : ranges) {
            SCOPED_TRACE((name + " " + range.from + " " + range.to).toStdString());
            const QString pdf = out.filePath(name + ".pdf");
            QFile::remove(pdf);
            // The transaction blotter takes no --agent, so only the other commands get the
            // alphabetically first agent.
            const QStringList agentFlag
                = name == "transaction-blotter" ? QStringList() : QStringList {"--agent", agent};
            const ProgramRun r = report(QStringList {name, "--from", range.from, "--to", range.to}
                + agentFlag + QStringList {"--pdf", pdf});
            EXPECT_EQ(r.exitCode, range.exitCode) << r.err.toStdString();
            if (range.exitCode == 0) {
                EXPECT_TRUE(QFile::exists(pdf));
                continue;
            }
            // endsWith requires the refusal to be the last line on stderr.
            EXPECT_TRUE(r.err.endsWith("merivane-report: error: --from " + range.from
                + " is after --to " + range.to + ": the range must not end before it starts\n"))
                << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        }
}

// Fund A has prices in January 2026, fund B only in December 2025.
TEST_F(CommandLineMessages, FundCompareRefusesAnUnknownFundAndAnEmptyChart)
{
    // Fund A gets three January 2026 prices with navs 22, 23 and 24. Fund B gets one December 2025
    // price, which lies before the chart range.
    QList<QVariantMap> prices;
    for (int day : {12, 13, 14})
        prices << QVariantMap {{"CUSIP", "AAAAAAAAA"}, {"FundCode", "A1"},
            {"PriceDate", QDate(2026, 1, day)}, {"Nav", 10.0 + day}};
    prices << QVariantMap {{"CUSIP", "BBBBBBBBB"}, {"FundCode", "B1"},
        {"PriceDate", QDate(2025, 12, 1)}, {"Nav", 20.0}};
    // The rows are written as the demo agency's price history table, which fund-compare then
    // reads.
    writeDemoTable(StartupConfig::load(s_demo->path()).dirs, demo::DemoTable::DstSpHst, prices);
    const struct {
        QString funds;
        int exitCode;
        QString message; // on stderr
    } cases[] = {
        {"AAAAAAAAA/A1;BBBBBBBBB/B1", 0,
            "merivane-report: warning: BBBBBBBBB(B1): No price history data available for this "
            "fund."},
        {"AAAAAAAAA/A1;NOSUCH/X;ZZZ/A1", 1,
            "merivane-report: error: no fund NOSUCH(X), ZZZ(A1) in DSTSPHST (the price "
            "history)\n"},
        // The code is part of the fund's name.
        {"AAAAAAAAA/B1", 1,
            "merivane-report: error: no fund AAAAAAAAA(B1) in DSTSPHST (the price history)\n"},
        {"BBBBBBBBB/B1", 1,
            "merivane-report: error: no fund named has a price after 01/01/2026 and before "
            "02/01/2026: there is nothing to draw\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.funds.toStdString());
        const QString pdf = out.filePath("funds.pdf");
        QFile::remove(pdf);
        // The range 01/01/2026 to 02/01/2026 holds all of fund A's prices and none of fund B's.
        const ProgramRun r = report({"fund-compare", "--fund", c.funds, "--from", "01/01/2026",
            "--to", "02/01/2026", "--pdf", pdf});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        if (c.exitCode == 0) {
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
            EXPECT_TRUE(QFile::exists(pdf));
        } else {
            EXPECT_TRUE(r.err.endsWith(c.message)) << r.err.toStdString();
            EXPECT_FALSE(QFile::exists(pdf));
        }
    }
}

// An argument that is not UTF-8 cannot be passed on as the user meant it (a
// file name would change), so the run stops before anything is read or
// written. The shell's printf makes the bytes, which no QString can carry.
TEST_F(CommandLineMessages, AnArgumentThatIsNotUtf8IsRefused)
{
    const QString pdf = out.filePath("x.pdf");
    const struct {
        QStringList args; // "@" marks where the raw argument goes
        const char* bytes; // printf format: octal escapes
        int position; // 0: the argument is good UTF-8
    } cases[] = {
        {{"sample", "--pdf", "@"}, "\\377.pdf", 3},
        {{"sample", "--pdf", "@"}, "bad\\300\\257.pdf", 3}, // an overlong '/'
        {{"sample", "--pdf", "@"}, "bad\\355\\240\\200.pdf", 3}, // a surrogate
        {{"sample", "--pdf", "@"}, "bad\\364\\220\\200\\200.pdf", 3}, // past U+10FFFF
        {{"sample", "--pdf", "@"}, "bad\\303", 3}, // cut short
        {{"@", "--pdf", pdf}, "sampl\\351", 1},
        {{"client-list", "--where", "@", "--pdf", pdf}, "City = Qu\\351bec", 3},
        {{"sample", "--pdf", "@"}, "caf\\303\\251.pdf", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        // $0 is the output directory and $1 the program, so the child runs inside the output
        // folder and a relative PDF name lands there.
        QString script = "cd \"$0\" && exec \"$1\"";
        QStringList shellArgs = {out.path(), program()};
        for (const QString& a : c.args + common()) {
            // The raw argument is made by printf inside the script, so its bytes reach the program
            // without passing through a QString. Every other argument is passed positionally as
            // ${n}, where n is its index in shellArgs, starting at 2 after the directory and
            // program.
            if (a == "@") {
                script += QString(" \"$(printf '%1')\"").arg(c.bytes);
            } else {
                shellArgs << a;
                script += QString(" \"${%1}\"").arg(shellArgs.size() - 1);
            }
        }
        const ProgramRun r = runProgram("/bin/sh", QStringList {"-c", script} + shellArgs);
        // position counts the program's arguments from 1. In the first case the bad name is third,
        // after sample and --pdf.
        if (c.position == 0) {
            EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_TRUE(QFile::exists(out.filePath(QString::fromUtf8("café.pdf"))));
            continue;
        }
        // A bad argument gives exit 2 and a message naming its position. The output directory must
        // stay empty, showing the check ran before anything was written.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.err.toStdString(),
            QString("merivane-report: error: argument %1 is not valid UTF-8 text: give file names "
                    "and values in UTF-8\n")
                .arg(c.position)
                .toStdString());
        EXPECT_EQ(
            QDir(out.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(' '), "");
    }
}

} // namespace
