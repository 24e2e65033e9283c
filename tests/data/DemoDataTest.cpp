/*
 * Builds one demo database per test suite in a temporary directory with a fixed seed and as-of
 * date, then checks the generated Paradox tables and configuration files. Tables are read back
 * through paradox::Table: either directly, for field names and record counts, or via Rows, which
 * loads every record into name-to-value maps. The tests check that every listed table and field
 * exists with the summary's row counts, and that generation repeats for the same seed. They also
 * check that clients, agents and holdings refer to each other, that balances follow from deposits
 * and daily prices, that history ends at the last complete month, and that the startup
 * configuration points at the generated folders.
 */
#include "data/demo/DemoData.h"
#include "core/StartupConfig.h"
#include "data/paradox/ParadoxTable.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>

#include <cmath>

using paradox::Table;

namespace {

// The generation date is passed into makeDemoDatabase so output is fixed; 18 June 2025 makes 31
// May 2025 the last complete month the history test expects.
const QDate kAsOf(2025, 6, 18);

// Every table and the fields the reports read, as they must be named.
const std::vector<std::pair<QString, QStringList>> kTables = {
    {"data/LClient.DB",
        {"ClientID", "DependentID", "SearchName", "FirstName", "MI", "LastName", "Address1",
            "Address2", "City", "State", "ZipCode", "PlusFour", "AgentName", "AgentNo", "Tag",
            "SSN", "DOB", "Home", "PreferredPhone", "PreferredPhoneName", "Relationship"}},
    {"data/Stock.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "Company", "ProductType", "IClass",
            "CurrentValue", "AsOf", "TxDate", "CostBasis", "InitialPrice", "CurrentPrice", "CUSIP",
            "FundCode", "IsDST", "IRAType", "IRAQStatus", "AgentName", "Status"}},
    {"data/SDeposit.DB",
        {"ClientID", "DependentID", "SequenceNo", "DepositDate", "Shares", "InitialSharePrice",
            "InitialContribution", "CostBasis", "TxType", "DTypeCode", "DividendAmt",
            "DividendCGAmt"}},
    {"data/Annuity.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "Company", "ProductType", "IClass",
            "CurrentValue", "AsOf", "IRAType", "IRAQStatus", "AgentName", "Status"}},
    {"data/adeposit.DB", {"ClientID", "DependentID", "SequenceNo", "Amount"}},
    {"data/Vann.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "Company", "ProductType", "IRAType",
            "IRAQStatus", "AcctOpen", "Owner", "Bene", "CurrentSV", "SVAsOf", "AgentName",
            "Status"}},
    {"data/VannSA.DB",
        {"Number", "ProductType", "CUSIP", "FundCode", "Allocation", "UnitBalance", "UnitValue",
            "CurrentValue", "UVAsOf", "AsOf", "FixedRate", "IClass"}},
    {"data/VannTx.DB",
        {"Number", "TxDate", "Units", "UnitPrice", "Amount", "TxType", "CUSIP", "FundCode"}},
    {"data/VLife.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "Company", "ProductType", "Owner",
            "SVAsOf", "IssueDate", "AnnualAmount", "DeathBenefit", "AgentName", "Status"}},
    {"data/VLifeSA.DB",
        {"Number", "Allocation", "UnitBalance", "UnitValue", "CurrentValue", "AsOf", "IClass"}},
    {"data/VLifeTx.DB",
        {"Number", "TxDate", "Units", "UnitPrice", "Amount", "TxType", "CUSIP", "FundCode"}},
    {"data/Policy.DB",
        {"ClientID", "DependentID", "SequenceNo", "Company", "ProductType", "PlanName", "Owner",
            "Beneficiary", "AnnualPremium", "CurrentValue", "AsOf", "AgentName"}},
    {"data/OAssets.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "DateAcquired", "AssetType",
            "Ownership", "CurrentValue", "AsOf", "MaturityDate", "Mode", "ModalAmount",
            "AnnualAmount", "AmountOwed", "TermLength", "BankName", "InterestRate", "Bene1",
            "Bene2", "Address", "City", "State", "ZipCode", "Plus4", "CommPropState", "Status",
            "Notes", "IClass"}},
    {"data/PrBalHst.DB",
        {"ClientID", "DependentID", "SequenceNo", "Number", "CUSIP", "FundCode", "FileType",
            "YearNo", "MonthNo", "DayNo", "Balance"}},
    {"data/DSTSPHST.DB", {"CUSIP", "FundCode", "PriceDate", "Nav"}},
    {"data/pcrd.db",
        {"ClientID", "DependentID", "SequenceNo", "Number", "CheckNo", "SentTo", "SendMethod",
            "Amount", "CommissionAmt", "DateRecv", "DateSent", "FileType"}},
    {"data/ComAgent.DB", {"Name", "Phone1", "AgentNo"}},
    {"data/COMPANY.DB", {"Name"}},
    {"data/PTYPE.DB", {"Name"}},
    {"system/BROKERS.DB",
        {"Name", "Contact", "Address1", "Address2", "City", "State", "ZipCode", "Phone1"}},
    {"shared/RECCODE.DB", {"RecordCode"}},
    {"shared/CUSIP.DB", {"CUSIP", "FundCode"}},
};

QMap<QString, QByteArray> fileHashes(const QString& root)
{
    // Hashes are keyed by path relative to root, so databases generated in different directories
    // compare file by file. A file that fails to open is left out of the map.
    QMap<QString, QByteArray> hashes;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            hashes[QDir(root).relativeFilePath(path)]
                = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    return hashes;
}

// Reads every row of a table into column-name -> values.
struct Rows {
    // One map per record, in the order Table::next returns them, keyed by the table's field names.
    std::vector<QMap<QString, QVariant>> rows;
    explicit Rows(const QString& path)
    {
        auto t = Table::open(path);
        while (t->next()) {
            QMap<QString, QVariant> row;
            for (size_t i = 0; i < t->fields().size(); ++i)
                row[t->fields()[i].name] = t->value(int(i));
            rows.push_back(row);
        }
    }
};

class DemoDataTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The database is generated once and only read by every test in the suite. The raw pointer
        // is deleted in TearDownTestSuite, and QTemporaryDir removes the directory when destroyed.
        root = new QTemporaryDir;
        // Seed 42 is the one the repeatability test regenerates with; summary keeps the per-file
        // row counts the first test compares against.
        summary = demo::makeDemoDatabase(root->path(), 6, 42, {}, kAsOf);
    }
    static void TearDownTestSuite() { delete root; }
    static QString file(const QString& relative) { return root->filePath(relative); }

    static inline QTemporaryDir* root = nullptr;
    static inline demo::DemoSummary summary;
};

TEST_F(DemoDataTest, EveryTableHasItsFieldsAndRows)
{
    for (const auto& [relative, fields] : kTables) {
        SCOPED_TRACE(relative.toStdString());
        auto t = Table::open(file(relative));
        for (const QString& f : fields)
            EXPECT_GE(t->fieldIndex(f), 0) << f.toStdString();
        EXPECT_GT(t->info().recordCount, 0);
        // rowCounts is keyed by bare file name such as LClient.DB, so the folder part of the
        // relative path is dropped before the lookup.
        EXPECT_EQ(t->info().recordCount, summary.rowCounts[QFileInfo(relative).fileName()]);
    }
    // The brokers table is the one expected to hold exactly one record.
    EXPECT_EQ(Table::open(file("system/BROKERS.DB"))->info().recordCount, 1);
}

TEST_F(DemoDataTest, SameSeedGivesTheSameFilesAndAnotherSeedOtherClients)
{
    QTemporaryDir again, other;
    // The same arguments in a fresh directory must reproduce every file byte for byte, while seed
    // 43 must at least change the client table.
    demo::makeDemoDatabase(again.path(), 6, 42, {}, kAsOf);
    demo::makeDemoDatabase(other.path(), 6, 43, {}, kAsOf);
    QMap<QString, QByteArray> expected = fileHashes(root->path());
    QMap<QString, QByteArray> actual = fileHashes(again.path());
    // The configuration files name their own directory.
    for (const char* config : {"startup.ini", "users/TULMW.INI"})
        expected.remove(config), actual.remove(config);
    EXPECT_EQ(actual, expected);
    EXPECT_NE(fileHashes(other.path())["data/LClient.DB"], expected["data/LClient.DB"]);
}

TEST_F(DemoDataTest, ClientsAgentsAndHoldingsFitTogether)
{
    QSet<QString> agentNames;
    for (const auto& a : Rows(file("data/ComAgent.DB")).rows)
        agentNames << a["Name"].toString();
    // Clients are identified by the (ClientID, DependentID) pair, so each holding below must match
    // a client or dependent row exactly.
    QSet<QPair<qint64, qint64>> clients;
    int dependents = 0, tagged = 0;
    for (const auto& c : Rows(file("data/LClient.DB")).rows) {
        EXPECT_TRUE(agentNames.contains(c["AgentName"].toString()));
        clients << qMakePair(c["ClientID"].toLongLong(), c["DependentID"].toLongLong());
        // The bools add as 0 or 1, counting dependents (DependentID above 0) and tags that contain
        // a comma.
        dependents += c["DependentID"].toInt() > 0;
        tagged += c["Tag"].toString().contains(',');
    }
    EXPECT_GT(dependents, 0);
    EXPECT_GT(tagged, 0);
    int active = 0, total = 0;
    for (const char* table : {"data/Stock.DB", "data/Vann.DB", "data/Annuity.DB", "data/Policy.DB"})
        for (const auto& h : Rows(file(table)).rows) {
            EXPECT_TRUE(clients.contains(
                qMakePair(h["ClientID"].toLongLong(), h["DependentID"].toLongLong())));
            EXPECT_TRUE(agentNames.contains(h["AgentName"].toString()));
            active += h["Status"] == "A";
            ++total;
        }
    // Integer division sets the bar: with 40 holdings, 40 * 3 / 4 = 30, so at least 31 must have
    // Status A.
    EXPECT_GT(active, total * 3 / 4);
}

// A fund holding's value, its transactions, the daily prices and the
// month-end history all agree.
TEST_F(DemoDataTest, BalancesFollowFromSharesAndPrices)
{
    // Daily net asset values are keyed by CUSIP and price date and looked up later for each
    // month-end balance.
    QMap<QPair<QString, QDate>, double> nav;
    for (const auto& p : Rows(file("data/DSTSPHST.DB")).rows)
        nav[qMakePair(p["CUSIP"].toString(), p["PriceDate"].toDate())] = p["Nav"].toDouble();
    const Rows deposits(file("data/SDeposit.DB"));
    const Rows history(file("data/PrBalHst.DB"));
    int checked = 0;
    for (const auto& s : Rows(file("data/Stock.DB")).rows) {
        // A deposit or history row belongs to this holding when ClientID, DependentID and
        // SequenceNo all match.
        auto same = [&](const QMap<QString, QVariant>& r) {
            return r["ClientID"] == s["ClientID"] && r["DependentID"] == s["DependentID"]
                && r["SequenceNo"] == s["SequenceNo"];
        };
        double shares = 0;
        for (const auto& d : deposits.rows)
            if (same(d))
                shares += d["Shares"].toDouble();
        // Current value must equal all deposited shares times the current price, within a cent.
        EXPECT_NEAR(s["CurrentValue"].toDouble(), shares * s["CurrentPrice"].toDouble(), 0.01);
        // Only holdings flagged IsDST are checked against the month-end history, and only history
        // rows of FileType 3 for that holding.
        if (!s["IsDST"].toBool())
            continue;
        for (const auto& h : history.rows) {
            if (!same(h) || h["FileType"] != 3)
                continue;
            QDate day(h["YearNo"].toInt(), h["MonthNo"].toInt(), h["DayNo"].toInt());
            // Checks that the date is the last day of its month. For 31 May the next day is 1
            // June, and subtracting its day number 1 gives 31 May back. For 30 May the next day is
            // 31 May, and subtracting 31 gives 30 April, so the check fails.
            EXPECT_EQ(day, day.addDays(1).addDays(-day.addDays(1).day()));
            double held = 0;
            // Shares held on that day count only deposits dated on or before it.
            for (const auto& d : deposits.rows)
                if (same(d) && d["DepositDate"].toDate() <= day)
                    held += d["Shares"].toDouble();
            // The price looked up is a weekday's, so a weekend month end steps back to Friday: 31
            // May 2025 is a Saturday (dayOfWeek 6) and is priced at 30 May.
            while (day.dayOfWeek() > 5)
                day = day.addDays(-1);
            EXPECT_NEAR(h["Balance"].toDouble(),
                held * nav.value(qMakePair(s["CUSIP"].toString(), day)), 0.011);
            ++checked;
        }
    }
    // Requiring more than ten comparisons keeps the test from passing when no history row matched.
    EXPECT_GT(checked, 10);
}

TEST_F(DemoDataTest, HistoryRunsOverSeveralYearsToTheLastCompleteMonth)
{
    QSet<int> years;
    QDate last;
    for (const auto& h : Rows(file("data/PrBalHst.DB")).rows) {
        years << h["YearNo"].toInt();
        const QDate d(h["YearNo"].toInt(), h["MonthNo"].toInt(), h["DayNo"].toInt());
        // Dates are rebuilt from YearNo, MonthNo and DayNo, and the latest one is kept.
        last = std::max(last, d);
    }
    EXPECT_GE(years.size(), 3);
    EXPECT_EQ(last, QDate(2025, 5, 31));
    QDate latestTx;
    // Deposits and both transaction tables must end no later than the as-of date but within its
    // year.
    for (const auto& [table, field] : {std::pair {"data/SDeposit.DB", "DepositDate"},
             std::pair {"data/VannTx.DB", "TxDate"}, std::pair {"data/VLifeTx.DB", "TxDate"}})
        for (const auto& t : Rows(file(table)).rows)
            latestTx = std::max(latestTx, t[field].toDate());
    EXPECT_LE(latestTx, kAsOf);
    EXPECT_EQ(latestTx.year(), kAsOf.year());
}

TEST_F(DemoDataTest, ConfigurationFilesPointAtTheFolders)
{
    // Loads the configuration written into the demo root under the name demo. Comparing as QDir
    // rather than as strings lets equivalent spellings of a path match.
    const StartupConfig config = StartupConfig::load(root->path(), QStringLiteral("demo"));
    EXPECT_EQ(QDir(config.dirs.DataDir), QDir(file("data")));
    EXPECT_EQ(QDir(config.dirs.SystemDir), QDir(file("system")));
    EXPECT_EQ(QDir(config.dirs.SharedDir), QDir(file("shared")));
    EXPECT_EQ(QDir(config.dirs.PrivateDir), QDir(file("private")));
    // The network folder only has to exist; its location is not checked.
    EXPECT_TRUE(QDir(config.dirs.NetworkDir).exists());
    QFile disclaimer(file("Disclaim.txt"));
    ASSERT_TRUE(disclaimer.open(QIODevice::ReadOnly));
    EXPECT_GE(disclaimer.readAll().count('\n'), 3);
}

} // namespace
