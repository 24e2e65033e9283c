/*
 * Runs the vann-update and vlife-update commands of merivane-report against the shared demo agency
 * with --today fixed at 2026-12-12, reading the PDF text with pdftotext -layout and the page count
 * with pdfinfo. people() lists every LClient row in SearchName order, each with its contract
 * numbers from the Vann or VLife table, so a test can expect one report per person and a heading
 * for each contract. The invalid-argument cases run through both commands and must get the same
 * exit code and message from each.
 */
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

// The vann-update and vlife-update commands on the five-client demo agency,
// checked through pdftotext.
class VariableUpdateCli : public DemoAgencySuite {
protected:
    ProgramRun report(const QString& name, const QStringList& more)
    {
        return runProgram(toolsDir() + "/merivane-report",
            QStringList {name, "--program-dir", s_demo->path(), "--today", "2026-12-12"} + more);
    }
    // -layout keeps the columns in place, so a heading stays on one line with its contract number;
    // "-" sends the text to stdout.
    QString text(const QString& pdf) { return runProgram("pdftotext", {"-layout", pdf, "-"}).out; }
    int pages(const QString& pdf)
    {
        // pdfinfo prints a "Pages:" line, and mid(6) skips those six characters; -1 means no such
        // line was found, which fails the page-count checks.
        const QString info = runProgram("pdfinfo", {pdf}).out;
        for (const QString& l : info.split('\n'))
            if (l.startsWith("Pages:"))
                return l.mid(6).trimmed().toInt();
        return -1;
    }
    // Every person of the agency in grid (name) order, with the contract
    // numbers each holds in `table`.
    QList<std::pair<QString, QStringList>> people(const QString& table)
    {
        ClientDatabase db(StartupConfig::load(s_demo->path()).dirs);
        Query q(db, "SELECT ClientID, DependentID FROM LClient ORDER BY SearchName");
        q.exec();
        QList<std::pair<QString, QStringList>> found;
        while (q.next()) {
            // The table name is pasted into the SQL because a name cannot be bound; the callers
            // pass only Vann or VLife.
            Query c(db,
                "SELECT Number FROM " + table
                    + " WHERE ClientID = :P1 AND DependentID = :P2 ORDER BY rowid");
            c.bind("P1", int(q.integer(0)));
            c.bind("P2", int(q.integer(1)));
            c.exec();
            QStringList numbers;
            while (c.next())
                numbers << c.text(0).trimmed();
            // The key has the ClientID/DependentID form that ChosenPeopleAndTags passes to
            // --clients.
            found.append({QString("%1/%2").arg(q.integer(0)).arg(q.integer(1)), numbers});
        }
        return found;
    }

    QTemporaryDir out;
};

TEST_F(VariableUpdateCli, EveryPersonOnPagesOfTheirOwnWithTheirContracts)
{
    struct Case {
        const char* command;
        const char* table;
        const char* title;
        const char* heading;
        const char* total;
    };
    for (const Case& c :
        {Case {"vann-update", "Vann", "Variable Annuity Update", "Account# ", "Accounts total:"},
            Case {"vlife-update", "VLife", "Variable Life Update", "Account # ",
                "Policies Total:"}}) {
        const auto all = people(c.table);
        ASSERT_GE(all.size(), 5);
        const QString pdf = out.filePath(QString(c.command) + ".pdf");
        const ProgramRun r = report(c.command, {"--clients", "all", "--pdf", pdf});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QString t = text(pdf);
        // The list includes people who hold no contract, and each title and total must still
        // appear once per person, so everyone gets a report.
        EXPECT_EQ(t.count(c.title), all.size()) << c.command;
        EXPECT_EQ(t.count(c.total), all.size()) << c.command;
        EXPECT_GE(pages(pdf), all.size());
        for (const auto& [key, numbers] : all)
            for (const QString& n : numbers)
                EXPECT_TRUE(t.contains(c.heading + n)) << c.command << " " << n.toStdString();
        EXPECT_TRUE(t.contains("12/12/2026"));
    }
}

TEST_F(VariableUpdateCli, ChosenPeopleAndTags)
{
    const auto all = people("Vann");
    const QString pdf = out.filePath("two.pdf");
    const ProgramRun r = report("vann-update",
        {"--clients", all[0].first + "," + all[1].first, "--exclude", "no-such-tag", "--pdf", pdf});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(pages(pdf), 2);
    // Nobody carries an unknown include tag: an error, not an empty document.
    const ProgramRun none = report("vlife-update",
        {"--clients", "all", "--include", "no-such-tag", "--pdf", out.filePath("none.pdf")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.contains("None of the selected clients passes the tag filter"))
        << none.err.toStdString();
}

TEST_F(VariableUpdateCli, BadCommandLinesFailWithOneClearLine)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* message;
    };
    const QString pdf = out.filePath("x.pdf");
    // A bare ID such as 987654 is reported as 987654/0, and "," yields an empty selection, which
    // fails with 1 rather than as a usage error.
    for (const Case& c : {Case {{"--pdf", pdf}, 2, "--clients"},
             Case {{"--clients", "1:2", "--pdf", pdf}, 2, "--clients"},
             Case {{"--clients", "all", "--order", "age", "--pdf", pdf}, 2, "--order"},
             Case {{"--clients", "987654", "--pdf", pdf}, 1, "no client 987654/0 in LClient"},
             Case {{"--clients", ",", "--pdf", pdf}, 1,
                 "Please select at least one client to report on"}}) {
        for (const char* command : {"vann-update", "vlife-update"}) {
            const ProgramRun r = report(command, c.args);
            EXPECT_EQ(r.exitCode, c.exitCode) << command << " " << c.args.join(' ').toStdString();
            EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        }
    }
}
