/*
 * Checks that TradeRows, which picks one agent's trade rows for a date range in SQL, gives the
 * same rows in the same order as a reference query. The reference query reads every transaction in
 * the range with its first matching looked-up rows and tests the agent in code. everyRowSql builds
 * that query from firstRow joins, expectedRows runs and filters it, and describe flattens each row
 * to a pipe-joined string so both sides compare as string lists. agentRows drives TradeRows and
 * checks that its count() matches the rows it fetched. One test uses the fixture's small tables;
 * the other uses a generated demo agency.
 */
#include "BlotterFixture.h"

#include "core/StartupConfig.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"

namespace {

// The rows as the report read them before the agent was tested in SQL:
// every transaction in the range with its first client, holding or
// sub-account and contract row, the agent compared in code afterwards.
QString firstRow(const QString& table, const QString& alias, const QString& where)
{
    // A transaction row is kept even when nothing matches: the subquery then gives NULL, the
    // alias's rowid is NULL and the completeness column reads false. Taking the lowest rowid
    // decides which row counts when a key repeats, as it does for two holdings 1/0/1 with
    // different agents.
    return QStringLiteral("LEFT JOIN %1 %2 ON %2.rowid = (SELECT k.rowid FROM %1 k WHERE %3 "
                          "ORDER BY k.rowid LIMIT 1)\n")
        .arg(table, alias, where);
}

QString everyRowSql(TradeSection section)
{
    // Stocks joins deposits to client and holding by client, dependent and sequence. The other
    // sections read the product's transaction table, find the sub-account by number, CUSIP and
    // fund code and the contract by number, and reach the client through the contract's keys, not
    // the transaction's.
    if (section == TradeSection::Stocks)
        return QStringLiteral("SELECT t.DepositDate, t.Shares, t.InitialSharePrice, "
                              "t.InitialContribution, c.SearchName, c.SSN, s.Number, s.Company, "
                              "s.ProductType, s.AgentName, s.CUSIP, s.FundCode,\n"
                              "  c.rowid IS NOT NULL AND s.rowid IS NOT NULL\nFROM SDeposit t\n")
            + firstRow("LClient", "c", "k.ClientID = t.ClientID AND k.DependentID = t.DependentID")
            + firstRow("Stock", "s",
                "k.ClientID = t.ClientID AND k.DependentID = t.DependentID AND "
                "k.SequenceNo = t.SequenceNo")
            + "WHERE t.DepositDate >= :P1 AND t.DepositDate <= :P2\nORDER BY t.DepositDate, "
              "t.rowid";
    // Vann and VLife share one query shape that differs only in its table prefix: VannTx, VannSA
    // and Vann, or the VLife equivalents. The unary plus on k.CUSIP and k.FundCode keeps SQLite
    // from using an index on those columns, so only k.Number can select through one.
    const QString v = section == TradeSection::Vann ? "Vann" : "VLife";
    return QStringLiteral("SELECT t.TxDate, t.Units, t.UnitPrice, t.Amount, c.SearchName, c.SSN, "
                          "t.Number, v.Company, sa.ProductType, v.AgentName, t.CUSIP, t.FundCode,\n"
                          "  sa.rowid IS NOT NULL AND v.rowid IS NOT NULL AND c.rowid IS NOT NULL\n"
                          "FROM %1Tx t\n")
               .arg(v)
        + firstRow(v + "SA", "sa",
            "k.Number = t.Number AND +k.CUSIP = t.CUSIP AND +k.FundCode = t.FundCode")
        + firstRow(v, "v", "k.Number = t.Number")
        + firstRow("LClient", "c", "k.ClientID = v.ClientID AND k.DependentID = v.DependentID")
        + "WHERE t.TxDate >= :P1 AND t.TxDate <= :P2\nORDER BY t.TxDate, t.rowid";
}

// The numbers are printed with 17 significant digits so that distinct double values print
// distinctly. The complete flag is part of the string as well.
QString describe(const TradeRow& r)
{
    return QStringList {r.date.toString(Qt::ISODate), r.client, r.ssn, r.account, r.company,
        r.productType, r.agentName, r.cusip, r.fundCode, QString::number(r.units, 'g', 17),
        QString::number(r.price, 'g', 17), QString::number(r.amount, 'g', 17),
        r.complete ? "complete" : "incomplete"}
        .join('|');
}

QStringList expectedRows(
    ClientDatabase& db, TradeSection section, QDate from, QDate to, const QString& agent)
{
    Query q(db, everyRowSql(section));
    q.bind("P1", from);
    q.bind("P2", to);
    q.exec();
    QStringList rows;
    while (q.next()) {
        TradeRow r;
        r.date = q.date(0);
        r.units = q.number(1);
        r.price = q.number(2);
        r.amount = q.number(3);
        r.client = q.text(4);
        r.ssn = q.text(5);
        r.account = q.text(6);
        r.company = q.text(7);
        r.productType = q.text(8);
        r.agentName = q.text(9);
        r.cusip = q.text(10);
        r.fundCode = q.text(11);
        r.complete = q.integer(12) != 0;
        // The agent test is exact string equality, so "MARY JONES" does not match "Mary Jones". An
        // empty agent matches rows whose agent name reads as empty text, such as the Stocks row
        // written with no name. Incomplete rows are dropped, as the selection cannot print them.
        if (r.agentName == agent && r.complete)
            rows << describe(r);
    }
    return rows;
}

// Incomplete rows are dropped here as well, so both sides hold only printable rows. count() must
// still equal every fetched row, incomplete ones included.
QStringList agentRows(
    ClientDatabase& db, TradeSection section, QDate from, QDate to, const QString& agent)
{
    TradeRows rows(db, section, from, to, agent);
    QStringList out;
    qint64 fetched = 0;
    while (rows.next()) {
        ++fetched;
        if (rows.row().complete)
            out << describe(rows.row());
    }
    EXPECT_EQ(rows.count(), fetched);
    return out;
}

using TradeRowsTest = BlotterFixture;

// Reading only the agent's rows in SQL gives exactly the rows, in the order,
// that reading every row and testing the agent in code gave (the rows the
// selection can print: those whose looked-up rows all exist).
TEST_F(TradeRowsTest, TheAgentsRowsAreThoseEveryRowGaveTestedInCode)
{
    // A holding and a contract whose key repeats with another agent (the
    // first row counts), and an empty agent name.
    writeStocks({{1, 0, 1, "S-101", "Dup", "Growth", "Tom Reed", "1", "D"},
        {3, 0, 2, "S-302", "Blank", "Bond", QVariant(), "2", "E"}});
    // Three deposits share one date, so their order rests on the rowid tie-break that both queries
    // use.
    writeDeposits({{1, 0, 1, QDate(2026, 1, 1), 10.0, 25.5, 255.0},
        {3, 0, 2, QDate(2026, 2, 1), 1.0, 1.0, 1.0}, {2, 0, 2, QDate(2026, 2, 1), 2.0, 1.0, 2.0},
        {2, 0, 1, QDate(2026, 2, 1), 3.0, 1.0, 3.0}, {1, 0, 9, QDate(2026, 5, 1), 1.0, 1.0, 1.0}});
    const QDate from(2026, 1, 1), to(2026, 12, 31);
    for (TradeSection section : {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife}) {
        // The case variant and the empty name check that TradeRows compares agents exactly as
        // expectedRows does. "Nobody" checks that a name with no rows gives an empty list on both
        // sides.
        for (const QString agent : {"Mary Jones", "MARY JONES", "Tom Reed", "", "Nobody"}) {
            const QStringList expected = expectedRows(db(), section, from, to, agent);
            EXPECT_EQ(agentRows(db(), section, from, to, agent), expected)
                << int(section) << " " << agent.toStdString();
        }
    }
    // These guards stop the comparison from passing on empty lists: the empty agent must pick up
    // the Stocks row with no agent name, and the fixture's Vann data must give Tom Reed rows.
    EXPECT_FALSE(expectedRows(db(), TradeSection::Stocks, from, to, "").isEmpty());
    EXPECT_FALSE(expectedRows(db(), TradeSection::Vann, from, to, "Tom Reed").isEmpty());
}

TEST(TradeRowsDemo, EveryAgentOfADemoAgencyGetsTheSameRows)
{
    QTemporaryDir dir;
    // The demo agency is built into a temporary directory up to a fixed day; the range below is
    // the year that ends on that day.
    demo::makeDemoDatabase(dir.path(), 30, 7, {}, QDate(2026, 6, 30));
    ClientDatabase db(StartupConfig::load(dir.path()).dirs);
    // Agents are drawn from the Stock and Vann names only, and UNION removes repeats. Each agent
    // is still compared in all three sections.
    Query agents(db, "SELECT DISTINCT AgentName FROM Stock UNION SELECT AgentName FROM Vann");
    agents.exec();
    int compared = 0;
    while (agents.next()) {
        const QString agent = agents.text(0);
        for (TradeSection section :
            {TradeSection::Stocks, TradeSection::Vann, TradeSection::VLife}) {
            const QDate from(2025, 7, 1), to(2026, 6, 30);
            const QStringList expected = expectedRows(db, section, from, to, agent);
            EXPECT_EQ(agentRows(db, section, from, to, agent), expected) << agent.toStdString();
            compared += int(expected.size());
        }
    }
    // The comparison must have covered more than a hundred rows, so a demo database that yields
    // almost nothing fails rather than passing.
    EXPECT_GT(compared, 100);
}

} // namespace
