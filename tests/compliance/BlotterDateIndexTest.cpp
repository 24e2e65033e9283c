// Transaction dates are indexed when a blotter first selects a date range
// over every client, not when a client report reads the tables.

#include "compliance/BrokersBookReport.h"
#include "compliance/CrossPostingReport.h"
#include "compliance/TradeBlotterReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"
#include "output/PageCanvas.h"
#include "output/ReportContext.h"
#include "reports/transaction-blotter/TransactionBlotterReport.h"
#include "reports/ytd/YtdReport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

namespace {

// The range every case asks its blotter for, 2025-07-01 through 2026-06-30. It ends on the date
// the demo database is built to in SetUp. everyColumn also binds these two dates to :P1 and :P2
// when a statement is rerun by hand.
const QDate kFrom(2025, 7, 1), kTo(2026, 6, 30);

// The tables of the cache with an index leading with a transaction date.
QStringList dateIndexed(ClientDatabase& db)
{
    // Rows with a NULL sql are the indexes SQLite makes itself for keys, so only CREATE INDEX
    // statements are examined. Ordering by table lets the result be compared to an expected list
    // as it stands.
    Query q(db,
        "SELECT tbl_name, sql FROM DbMain.sqlite_master WHERE type = 'index' "
        "AND sql IS NOT NULL ORDER BY tbl_name");
    q.exec();
    QStringList tables;
    while (q.next()) {
        const QString sql = q.text(1);
        // Keeps the first column of the index's column list. Trace: from CREATE INDEX ix ON
        // VLifeTx("TxDate","Number"), the text after the last '(' is "TxDate","Number") and
        // chopping the ')' leaves "TxDate","Number". Its first comma section is "TxDate", quotes
        // included.
        const QString first
            = sql.mid(sql.lastIndexOf('(') + 1).chopped(1).section(',', 0, 0).trimmed();
        // The comparison includes the double quotes, so a date column named without quotes in the
        // statement is not counted.
        if (first.compare("\"DepositDate\"", Qt::CaseInsensitive) == 0
            || first.compare("\"TxDate\"", Qt::CaseInsensitive) == 0)
            tables << q.text(0);
    }
    return tables;
}

// Returns the first index on the table whose name begins with the literal text ixq_, or an empty
// string if there is none. The ESCAPE clause makes the underscore literal instead of LIKE's
// any-one-character wildcard.
QString onDemandIndex(ClientDatabase& db, const QString& table)
{
    Query q(db,
        "SELECT name FROM DbMain.sqlite_master WHERE type = 'index' AND name LIKE 'ixq\\_%' "
        "ESCAPE '\\' AND tbl_name = :P1");
    q.bind("P1", table);
    q.exec();
    return q.next() ? q.text(0) : QString();
}

void execSql(ClientDatabase& db, const char* sql)
{
    char* error = nullptr;
    // Goes straight to the sqlite3 handle rather than through Query, and streams the message
    // sqlite3_exec wrote. A failed ASSERT here ends only this helper, not the calling test.
    ASSERT_EQ(sqlite3_exec(db.handle(), sql, nullptr, nullptr, &error), SQLITE_OK) << error;
}

// With the overload below, this lets rowsOf read trade and broker's book rows, which are TradeRow,
// and cross-posting rows, which carry one in their trade member.
const TradeRow& tradeOf(const TradeRow& r)
{
    return r;
}

const TradeRow& tradeOf(const CrossPostingRow& r)
{
    return r.trade;
}

QStringList describe(const TradeRow& r)
{
    // Numbers use 17 significant digits with 'g', which reproduces a double exactly. Two runs then
    // compare equal only if every stored value is identical.
    return {r.date.toString(Qt::ISODate), r.client, r.ssn, r.account, r.company, r.productType,
        r.agentName, r.cusip, r.fundCode, QString::number(r.units, 'g', 17),
        QString::number(r.price, 'g', 17), QString::number(r.amount, 'g', 17),
        r.complete ? "complete" : "incomplete"};
}

// The statement's rows, every column as stored.
QStringList everyColumn(ClientDatabase& db, const QString& sql)
{
    // The statement must name its range parameters :P1 and :P2. A NULL field becomes <null>, so it
    // cannot be mistaken for empty text.
    Query q(db, sql);
    q.bind("P1", kFrom);
    q.bind("P2", kTo);
    q.exec();
    QStringList rows;
    while (q.next()) {
        QStringList fields;
        for (int f = 0; f < q.fieldCount(); ++f)
            fields << (q.isEmpty(f) ? "<null>" : q.storedText(f));
        rows << fields.join('|');
    }
    return rows;
}

// Every row the blotter reads, each as one line, in its order.
using Run = std::function<QStringList(ClientDatabase&)>;

// Drains the reader through next() and row(), turning each row into one pipe-joined line in the
// order the reader yields it.
template <typename Rows> QStringList rowsOf(Rows& rows)
{
    QStringList out;
    while (rows.next())
        out << describe(tradeOf(rows.row())).join('|');
    return out;
}

struct Case {
    const char* blotter;
    // The expected result of dateIndexed after a run; an empty list means the run must build no
    // date index.
    QStringList indexed; // the tables whose date index it builds
    Run run;
    // Left empty for cases that expect no index, since those cases stop before the statement is
    // used.
    QString sql; // its statement, run again without the index
};

std::vector<Case> cases()
{
    const auto trade = [](TradeSection s) {
        return [s](ClientDatabase& db) {
            // Takes the agent of the first Stock or Vann holding by rowid, so the blotter is run
            // for an agent who has holdings. The name is empty if the table has no rows.
            Query agent(db,
                s == TradeSection::Stocks ? "SELECT AgentName FROM Stock ORDER BY rowid LIMIT 1"
                                          : "SELECT AgentName FROM Vann ORDER BY rowid LIMIT 1");
            agent.exec();
            TradeRows rows(db, s, kFrom, kTo, agent.next() ? agent.text(0) : QString());
            return rowsOf(rows);
        };
    };
    const auto book = [](TradeSection s) {
        return [s](ClientDatabase& db) {
            BrokersBookRows rows(db, s, kFrom, kTo);
            return rowsOf(rows);
        };
    };
    const auto cross = [](TradeSection s) {
        return [s](ClientDatabase& db) {
            CrossPostingRows rows(db, s, kFrom, kTo);
            return rowsOf(rows);
        };
    };
    // Lists each variable-life client with a transaction in the range as ClientID/DependentID
    // followed by the search name.
    const auto clients = [](ClientDatabase& db) {
        QStringList out;
        for (const TransactionClient& c :
            uniqueClientList(db, TransactionFamily::VLife, kFrom, kTo))
            out << QString("%1/%2 %3").arg(c.key.ClientID).arg(c.key.DependentID).arg(c.searchName);
        return out;
    };
    return {
        // The agent's holdings lead: their transactions come by key.
        {"trade blotter, stocks", {}, trade(TradeSection::Stocks), {}},
        {"trade blotter, variable annuities", {}, trade(TradeSection::Vann), {}},
        {"broker's book, variable life", {"VLifeTx"}, book(TradeSection::VLife),
            BrokersBookRows::sql(TradeSection::VLife)},
        {"cross posting, stocks", {"SDeposit"}, cross(TradeSection::Stocks),
            CrossPostingRows::sql(TradeSection::Stocks)},
        {"transaction blotter, every client", {"VLifeTx"}, clients,
            "SELECT DISTINCT c.ClientID, c.DependentID FROM VLifeTx t JOIN VLife c "
            "ON t.Number = c.Number WHERE t.TxDate >= :P1 AND t.TxDate <= :P2 "
            "ORDER BY c.ClientID, c.DependentID"},
    };
}

class BlotterDateIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A temporary directory that failed to be created stops the test here, before any demo
        // data is written.
        ASSERT_TRUE(dir.isValid());
        demo::makeDemoDatabase(dir.path(), 30, 7, {}, QDate(2026, 6, 30));
        dirs = StartupConfig::load(dir.path()).dirs;
    }

    // A client report on an empty cache: the tables it reads, no date index.
    void runClientReports(ClientDatabase& db)
    {
        // Prints year-to-date reports for mutual funds and then variable annuities, for June 2026.
        // They are printed for the first client in Stock, and the output pages are discarded. Only
        // their effect on the cache matters.
        ReportContext ctx;
        ctx.database = &db;
        ctx.today = QDate(2026, 6, 30);
        Query client(db, "SELECT ClientID, DependentID FROM Stock ORDER BY rowid LIMIT 1");
        client.exec();
        ASSERT_TRUE(client.next());
        for (ProductFamily family :
            {ProductFamily::MutualFunds, ProductFamily::VariableAnnuities}) {
            YtdOptions options;
            options.client = {int(client.integer(0)), int(client.integer(1))};
            options.family = family;
            options.month = 6;
            options.year = 2026;
            PageCanvas canvas;
            canvas.beginReport();
            printYtd(canvas, ctx, options);
            canvas.endReport();
        }
    }

    QTemporaryDir dir;
    Directories dirs;
};

} // namespace

TEST_F(BlotterDateIndexTest, ClientReportsLeaveThemUnbuiltBlottersBuildThem)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.blotter);
        QTemporaryDir privateDir;
        // Each case gets its own private directory before its ClientDatabase is opened, so an
        // index built by an earlier case is not seen by this one.
        dirs.PrivateDir = privateDir.path();
        ClientDatabase db(dirs);
        runClientReports(db);
        // Every transaction table read, as the client reports read them.
        for (const char* table : {"SDeposit", "VannTx", "VLifeTx"})
            db.ensureTable(table);
        EXPECT_EQ(dateIndexed(db), QStringList());

        const QStringList rows = c.run(db);
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_EQ(dateIndexed(db), c.indexed);
        // Cases that expect no date index end here.
        if (c.indexed.isEmpty())
            continue;
        const QString table = c.indexed.front();
        const QString index = onDemandIndex(db, table);
        ASSERT_FALSE(index.isEmpty());

        // Asked again, by this run or another, nothing is built twice.
        EXPECT_EQ(c.run(db), rows);
        // A second ClientDatabase over the same directories must find the same index under the
        // same name. This shows the index lives in the shared cache and was not rebuilt.
        ClientDatabase other(dirs);
        EXPECT_EQ(c.run(other), rows);
        EXPECT_EQ(dateIndexed(other), c.indexed);
        EXPECT_EQ(onDemandIndex(other, table), index);

        // The same rows in the same order without the index.
        const QStringList indexed = everyColumn(db, c.sql);
        // Drops the on-demand index. The same statement must still return identical rows, and the
        // next blotter run must build the index again.
        execSql(db, QStringLiteral("DROP INDEX DbMain.\"%1\"").arg(index).toUtf8().constData());
        EXPECT_EQ(dateIndexed(db), QStringList());
        EXPECT_EQ(everyColumn(db, c.sql), indexed);
        EXPECT_EQ(c.run(db), rows);
        EXPECT_EQ(dateIndexed(db), c.indexed);
    }
}
