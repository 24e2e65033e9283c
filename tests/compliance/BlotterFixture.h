/*
 * Builds a throwaway agency on disk for the blotter tests. It sets up a temporary root with data,
 * system, shared and private directories and fills them with Paradox tables through
 * demo::writeTable. SetUp writes the standard tables, and writeClients, writeStocks, writeDeposits
 * and writeBroker can be called again by a test to rewrite a single table. db() opens one
 * ClientDatabase over these directories on first use and keeps it. context() hands that database
 * out with the compliance fonts, a fixed today and the shared status. record prints the trade
 * blotter in landscape through ReportSystem, and allLines flattens the resulting pages to text.
 */
#pragma once

#include "compliance/TradeBlotterReport.h"
#include "data/ClientDatabase.h"
#include "data/demo/FixtureWriter.h"
#include "output/PageCanvas.h"
#include "output/ReportStatus.h"
#include "support/TestStatus.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using paradox::FieldType;

// A small agency: two agents, a handful of clients and trades in each of
// the three sections, written as Paradox tables by our own writer.
class BlotterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        // Every directory the ClientDatabase is pointed at is created before any table is written
        // into it.
        for (const char* sub : {"data", "system", "shared", "private"})
            QDir(root.path()).mkpath(QString::fromLatin1(sub));
        dirs.ProgramDir = root.path();
        dirs.DataDir = root.filePath("data");
        dirs.SystemDir = root.filePath("system");
        dirs.SharedDir = root.filePath("shared");
        dirs.PrivateDir = root.filePath("private");
        // Empty lists mean the standard rows only. The variable annuity and variable life sections
        // each get a contract table, a sub-account table and a transaction table.
        writeClients({});
        writeStocks({});
        writeDeposits({});
        writeContracts("Vann", "VannSA", "VannTx");
        writeContracts("VLife", "VLifeSA", "VLifeTx");
        demo::writeTable(dirs.DataDir + "/PTYPE.DB", {{"Name", FieldType::Alpha, 25}},
            {{"Growth"}, {"Income"}, {"Bond"}});
        demo::writeTable(dirs.DataDir + "/COMPANY.DB", {{"Name", FieldType::Alpha, 40}},
            {{"Fidelity"}, {"Odd & Co"}, {"Other Co"}, {"VLife Life Insurance Company"},
                {"Vann Life Insurance Company"}, {"Vanguard"}});
        demo::writeTable(dirs.DataDir + "/ComAgent.DB",
            {{"Name", FieldType::Alpha, 30}, {"Phone1", FieldType::Alpha, 12},
                {"AgentNo", FieldType::Alpha, 15}},
            {{"Mary Jones", "555-0100", "A17"}, {"Tom Reed", "555-0101", ""}});
        // Checks and the holdings only they read, empty; their tests write rows.
        demo::writeTable(dirs.DataDir + "/pcrd.db",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Long},
                {"SequenceNo", FieldType::Long}, {"Number", FieldType::Alpha, 20},
                {"CheckNo", FieldType::Alpha, 10}, {"SentTo", FieldType::Alpha, 40},
                {"SendMethod", FieldType::Alpha, 20}, {"Amount", FieldType::Money},
                {"CommissionAmt", FieldType::Money}, {"DateRecv", FieldType::Date},
                {"DateSent", FieldType::Date}, {"FileType", FieldType::Long}},
            {});
        const std::vector<paradox::FieldInfo> holding
            = {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30}};
        demo::writeTable(dirs.DataDir + "/Annuity.DB", holding, {});
        demo::writeTable(dirs.DataDir + "/Policy.DB", holding, {});
        // The broker's own table goes in the system directory, not with the client data.
        writeBroker({"First Securities", "Ann Lee", "1 Main St", "", "Columbus", "OH", "43004",
            "614-555-0100"});
    }

    // Extra rows follow the three standard clients. A row with only four fields, such as {4, 0,
    // "Cole, Dee", "444-44-4444"}, gets Mary Jones appended as its agent. Rows with five fields
    // keep their own.
    void writeClients(const QList<QVariantList>& extra)
    {
        // The client's own agent is Mary Jones unless a row names another.
        QList<QVariantList> rows = {
            {1, 0, "Adams, Ann", "111-11-1111"},
            {2, 0, "Baker, Carl", "222-22-2222", "Tom Reed"},
            {3, 0, "A&B <Co>", "333-33-3333"},
        };
        rows += extra;
        for (QVariantList& row : rows)
            if (row.size() < 5)
                row.append("Mary Jones");
        demo::writeTable(dirs.DataDir + "/LClient.DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SearchName", FieldType::Alpha, 40}, {"SSN", FieldType::Alpha, 20},
                {"AgentName", FieldType::Alpha, 30}},
            rows);
    }

    // ClientID, DependentID, SequenceNo, Number, Company, ProductType, AgentName.
    void writeStocks(const QList<QVariantList>& extra)
    {
        // Beyond the columns listed above, each row also carries CUSIP and FundCode. S-201's agent
        // is MARY JONES in upper case, the row the export test expects to be refused.
        QList<QVariantList> rows = {
            {1, 0, 1, "S-100", "Vanguard", "GROWTH", "Mary Jones", "922908108", "VFIAX"},
            {2, 0, 1, "S-200", "Fidelity", "Income", "Mary Jones", "316071109", "FCNTX"},
            {2, 0, 2, "S-201", "Fidelity", "Income", "MARY JONES", "316071110", "FCNTY"},
            {3, 0, 1, "S-300", "Odd & Co", "Bond", "Mary Jones", "123456789", "ODD"},
        };
        demo::writeTable(dirs.DataDir + "/Stock.DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"ProductType", FieldType::Alpha, 25},
                {"AgentName", FieldType::Alpha, 30}, {"CUSIP", FieldType::Alpha, 9},
                {"FundCode", FieldType::Alpha, 10}},
            rows + extra);
    }

    // ClientID, DependentID, SequenceNo, DepositDate, Shares, price, contribution.
    void writeDeposits(const QList<QVariantList>& rows)
    {
        // A non-empty list replaces these standard rows entirely rather than adding to them. The
        // standard rows sit on both edges of 2026: 2026-12-31 is the last day of the options'
        // range and 2027-01-01 the first day past it.
        const QList<QVariantList> standard = {
            {1, 0, 1, QDate(2026, 1, 1), 10.0, 25.5, 255.0},
            {2, 0, 1, QDate(2026, 3, 15), -12.5, 12345.6, -12345.6},
            {2, 0, 2, QDate(2026, 4, 1), 1.0, 1.0, 1.0}, // agent in upper case
            {1, 0, 9, QDate(2026, 5, 1), 1.0, 1.0, 1.0}, // no holding row
            {3, 0, 1, QDate(2026, 7, 1), 2.0, 3.0, 6.0},
            {1, 0, 1, QDate(2026, 12, 31), 0.0, 1.0, 0.0},
            {1, 0, 1, QDate(2027, 1, 1), 5.0, 1.0, 5.0}, // after the range
        };
        demo::writeTable(dirs.DataDir + "/SDeposit.DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"DepositDate", FieldType::Date},
                {"Shares", FieldType::Number}, {"InitialSharePrice", FieldType::Number},
                {"InitialContribution", FieldType::Money}},
            rows.isEmpty() ? standard : rows);
    }

    void writeContracts(const QString& contract, const QString& sub, const QString& tx)
    {
        // Any contract other than Vann gets VL- numbers.
        const QString prefix = contract == "Vann" ? "VA-" : "VL-";
        // Two holdings per section: number 1 belongs to Mary Jones at the section's own company,
        // number 2 to Tom Reed at Other Co.
        demo::writeTable(dirs.DataDir + "/" + contract + ".DB",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30},
                {"ProductType", FieldType::Alpha, 25}},
            {{1, 0, 1, prefix + "1", contract + " Life Insurance Company", "Mary Jones",
                 contract + " Plan"},
                {2, 0, 1, prefix + "2", "Other Co", "Tom Reed", contract + " Plan"}});
        // The sub-account table keys product type, CUSIP and FundCode by holding number. The first
        // holding's type is the lower-case growth.
        demo::writeTable(dirs.DataDir + "/" + sub + ".DB",
            {{"Number", FieldType::Alpha, 20}, {"ProductType", FieldType::Alpha, 25},
                {"CUSIP", FieldType::Alpha, 9}, {"FundCode", FieldType::Alpha, 10}},
            {{prefix + "1", "growth", "C1", "F1"}, {prefix + "2", "Growth", "C2", "F2"}});
        demo::writeTable(dirs.DataDir + "/" + tx + ".DB",
            {{"Number", FieldType::Alpha, 20}, {"TxDate", FieldType::Date},
                {"Units", FieldType::Number}, {"UnitPrice", FieldType::Number},
                {"Amount", FieldType::Money}, {"CUSIP", FieldType::Alpha, 9},
                {"FundCode", FieldType::Alpha, 10}},
            {{prefix + "1", QDate(2026, 2, 2), 3.0, 10.0, 30.0, "C1", "F1"},
                {prefix + "1", QDate(2026, 2, 3), 1.0, 10.0, 10.0, "C1", "XX"}, // no sub-account
                {prefix + "2", QDate(2026, 2, 4), 1.0, 10.0, 10.0, "C2", "F2"}}); // other agent
    }

    void writeBroker(const QVariantList& row)
    {
        const std::vector<paradox::FieldInfo> fields
            = {{"Name", FieldType::Alpha, 40}, {"Contact", FieldType::Alpha, 30},
                {"Address1", FieldType::Alpha, 40}, {"Address2", FieldType::Alpha, 40},
                {"City", FieldType::Alpha, 25}, {"State", FieldType::Alpha, 2},
                {"ZipCode", FieldType::Alpha, 10}, {"Phone1", FieldType::Alpha, 14}};
        // An empty row writes the broker table with no rows at all.
        demo::writeTable(dirs.SystemDir + "/BROKERS.DB", fields,
            row.isEmpty() ? QList<QVariantList> {} : QList<QVariantList> {row});
    }

    ClientDatabase& db()
    {
        // Created on first use and then reused, so every context handed out shares one database.
        if (!database)
            database = std::make_unique<ClientDatabase>(dirs);
        return *database;
    }

    ReportContext context()
    {
        ReportContext ctx;
        ctx.database = &db();
        ctx.fonts = FontRoles::compliance();
        // A fixed today after every date the fixture writes.
        ctx.today = QDate(2027, 1, 15);
        ctx.status = &status;
        return ctx;
    }

    static TradeBlotterOptions allOptions()
    {
        TradeBlotterOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        o.SelectedProductTypes = {"Growth", "Income", "Bond"};
        return o;
    }

    std::optional<PageDocument> record(const TradeBlotterOptions& options)
    {
        ReportContext ctx = context();
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        // The context is captured by reference, so it must outlive the recording call made here.
        return ReportSystem::record(
            [&](ReportCanvas& canvas) { printTransactions(canvas, ctx, options); }, rec);
    }

    // Every text line of every page.
    static QStringList allLines(const PageDocument& doc)
    {
        QStringList lines;
        // Pages are numbered from 1 through pageCount().
        for (int p = 1; p <= doc.pageCount(); ++p)
            lines += doc.textLines(p);
        return lines;
    }

    QTemporaryDir root;
    Directories dirs;
    TestStatus status;
    // Declared last, so it is destroyed first and the database closes before the temporary root is
    // removed.
    std::unique_ptr<ClientDatabase> database;
};
