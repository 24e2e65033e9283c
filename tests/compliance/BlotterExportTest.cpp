/*
 * Checks that each compliance blotter's table export matches its printout built from the same
 * fixture. Each blotter is printed into a PageDocument and also exported into CapturedExport,
 * which records the sections and rows it is handed. printedRows groups the printed lines that
 * start with a date under their section titles. expectRowPrinted then confirms that each exported
 * cell's date, formatted amount or whole text appears in the matching printed line in column
 * order, and the two paths' run records must give the same per-section row counts. A second test
 * checks that rows the selection refuses are absent and that check cells keep their types.
 */
#include "BlotterFixture.h"

#include "compliance/BrokersBookReport.h"
#include "compliance/ChecksReport.h"
#include "compliance/ComplianceFrame.h"
#include "compliance/CrossPostingReport.h"
#include "core/Format.h"
#include "output/RunLog.h"
#include "output/TableExport.h"

#include <QRegularExpression>

#include <functional>

namespace {

// What an export was handed, section by section.
class CapturedExport : public TableExport {
public:
    struct Section {
        QString name;
        QList<ExportColumn> columns;
        QList<QVariantList> rows;
    };
    void beginSection(const QString& name, const QList<ExportColumn>& columns) override
    {
        // Each call opens a new section, and row() appends to the most recent one, so the capture
        // keeps the exporter's section order.
        sections.append({name, columns, {}});
    }
    void row(const QVariantList& cells) override { sections.last().rows.append(cells); }
    // Writes no files, so there are no paths to return.
    QStringList finish() override { return {}; }

    QList<Section> sections;
};

class BlotterExport : public BlotterFixture {
protected:
    void SetUp() override
    {
        // Rewrites the fixture's empty Annuity and check tables with rows. The check rows reuse
        // the holding numbers the fixture writes: stocks S-100 to S-300, VA-1, and the AN-1
        // annuity written just above.
        BlotterFixture::SetUp();
        const std::vector<paradox::FieldInfo> holding
            = {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Short},
                {"SequenceNo", FieldType::Short}, {"Number", FieldType::Alpha, 20},
                {"Company", FieldType::Alpha, 40}, {"AgentName", FieldType::Alpha, 30}};
        demo::writeTable(
            dirs.DataDir + "/Annuity.DB", holding, {{1, 0, 1, "AN-1", "Other Co", "Mary Jones"}});
        demo::writeTable(dirs.DataDir + "/pcrd.db",
            {{"ClientID", FieldType::Long}, {"DependentID", FieldType::Long},
                {"SequenceNo", FieldType::Long}, {"Number", FieldType::Alpha, 20},
                {"CheckNo", FieldType::Alpha, 10}, {"SentTo", FieldType::Alpha, 40},
                {"SendMethod", FieldType::Alpha, 20}, {"Amount", FieldType::Money},
                {"CommissionAmt", FieldType::Money}, {"DateRecv", FieldType::Date},
                {"DateSent", FieldType::Date}, {"FileType", FieldType::Long}},
            {
                {1, 0, 1, "S-100", "C-1001", "Zeta Fund", "Wire", 1234.5, 12.5, QDate(2025, 12, 30),
                    QDate(2026, 1, 1), 3},
                {2, 0, 1, "S-200", "C-1002", "Alpha Fund", "Mail", -50.0, 0.0, QDate(2026, 3, 1),
                    QDate(2026, 3, 2), 3},
                {2, 0, 2, "S-201", "C-1003", "Other", "Mail", 1.0, 0.0, QDate(2026, 4, 1),
                    QDate(2026, 4, 2), 3}, // agent in upper case: not reported
                {3, 0, 1, "S-300", "C-1006", "Beta", "Courier", 9.0, 0.0, QDate(2026, 5, 31),
                    QDate(2026, 6, 1), 3},
                {1, 0, 1, "VA-1", "C-2001", "Insurer", "Wire", 100.0, 5.0, QDate(2026, 2, 1),
                    QDate(2026, 2, 2), 4},
                {1, 0, 1, "AN-1", "C-3001", "Annuity Co", "Wire", 10.0, 1.0, QDate(2026, 2, 1),
                    QDate(2026, 2, 2), 2},
            });
    }

    // The printed rows (lines beginning with a date), by the section title
    // above them; rows before any title belong to the first section.
    static QMap<QString, QStringList> printedRows(
        const PageDocument& doc, const QStringList& sections)
    {
        QMap<QString, QStringList> rows;
        // Rows printed before any title fall into the first expected section.
        QString section = sections.value(0);
        const QRegularExpression row("^\\d\\d/\\d\\d/\\d{4} ");
        for (const QString& line : allLines(doc)) {
            // A line whose trimmed text equals a section title switches the section. Other lines
            // count as rows only when they begin with two digits, a slash, two digits, a slash,
            // four digits and a space. Headings and totals are therefore skipped.
            if (sections.contains(line.trimmed()))
                section = line.trimmed();
            else if (row.match(line).hasMatch())
                rows[section] << line;
        }
        return rows;
    }

    // Every date, every amount in its printed pattern and every text printed
    // whole appears in the printed line, in column order.
    static void expectRowPrinted(const QString& line, const QList<ExportColumn>& columns,
        const QVariantList& cells, const QStringList& whole)
    {
        // Each text is searched for from just after the previous match, which enforces column
        // order. If a date is found at 0 with 10 characters, the next amount is searched for from
        // 10 onward.
        qsizetype at = 0;
        for (int c = 0; c < columns.size(); ++c) {
            const ExportColumn& column = columns[c];
            QString text;
            if (column.kind == ExportColumn::Date)
                text = blotterDateText(cells.value(c).toDate());
            else if (column.kind == ExportColumn::Number)
                text = formatNumber(column.pattern, cells.value(c).toDouble());
            else if (whole.contains(column.heading))
                text = cells.value(c).toString();
            if (text.isEmpty())
                continue;
            const qsizetype found = line.indexOf(text, at);
            EXPECT_GE(found, 0) << column.heading.toStdString() << " \"" << text.toStdString()
                                << "\" not in order in: " << line.toStdString();
            if (found >= 0)
                at = found + text.size();
        }
    }

    static BrokersBookOptions bookOptions()
    {
        BrokersBookOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        // Every options builder covers all of 2026 for agent Mary Jones and the fixture's three
        // clients, whose names include a comma, an ampersand and angle brackets.
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        return o;
    }

    static CrossPostingOptions crossOptions(TradeSection kind)
    {
        CrossPostingOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        o.SelectedProductTypes = {"Growth", "Income", "Bond"};
        o.SelectedCompanies = {"Vanguard", "Fidelity", "Odd & Co", "Vann Life Insurance Company",
            "VLife Life Insurance Company", "Other Co"};
        o.kind = kind;
        return o;
    }

    static ChecksOptions checkOptions()
    {
        ChecksOptions o;
        o.agent = {"Mary Jones", "A17", ""};
        o.dateStart = QDate(2026, 1, 1);
        o.dateEnd = QDate(2026, 12, 31);
        o.SelectedClients = {"Adams, Ann", "Baker, Carl", "A&B <Co>"};
        // Unlike the cross-posting companies, the check selection leaves out VLife Life Insurance
        // Company.
        o.SelectedCompanies
            = {"Vanguard", "Fidelity", "Odd & Co", "Vann Life Insurance Company", "Other Co"};
        return o;
    }
};

using Print = std::function<void(ReportCanvas&, ReportContext&)>;
using Export = std::function<void(TableExport&, ReportContext&)>;

struct Case {
    QString name;
    Print print;
    Export exportRows;
    // Also the exact section names the export must produce, in this order.
    QStringList sections; // in the printout's order
    QStringList whole; // text columns the printout never cuts
};

// Each blotter's export holds the printout's rows: per section the same
// count, the same order, the same dates, identifiers and amounts; and the
// run log's row counts are those of the printout.
TEST_F(BlotterExport, EveryBlotterExportsThePrintedRows)
{
    const QStringList trades = {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life"};
    const QStringList checkKinds
        = {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life", "Annuities", "Policies"};
    const TradeBlotterOptions trade = allOptions();
    const BrokersBookOptions book = bookOptions();
    const CrossPostingOptions crossStocks = crossOptions(TradeSection::Stocks);
    const CrossPostingOptions crossVann = crossOptions(TradeSection::Vann);
    const ChecksOptions check = checkOptions();
    // Each case pairs a print call with its export call over the same options object, captured by
    // reference.
    const Case cases[] = {
        {"Trade Blotter",
            [&](ReportCanvas& c, ReportContext& x) { printTransactions(c, x, trade); },
            [&](TableExport& o, ReportContext& x) { exportTransactions(o, x, trade); }, trades,
            {"SSN", "Account Number", "Buy/Sell", "CUSIP", "FundCode"}},
        {"Broker's Book",
            [&](ReportCanvas& c, ReportContext& x) { brokersbook::printTransactions(c, x, book); },
            [&](TableExport& o, ReportContext& x) { brokersbook::exportTransactions(o, x, book); },
            trades, {"SSN", "Account Number", "Buy/Sell"}},
        {"Cross Posting, stocks",
            [&](ReportCanvas& c, ReportContext& x) {
                crossposting::printTransactions(c, x, crossStocks);
            },
            [&](TableExport& o, ReportContext& x) {
                crossposting::exportTransactions(o, x, crossStocks);
            },
            {"Stocks / Mutual Funds"}, {"SSN", "Account Number", "Buy/Sell", "CUSIP", "FundCode"}},
        {"Cross Posting, variable annuities",
            [&](ReportCanvas& c, ReportContext& x) {
                crossposting::printTransactions(c, x, crossVann);
            },
            [&](TableExport& o, ReportContext& x) {
                crossposting::exportTransactions(o, x, crossVann);
            },
            {"Variable Annuities"}, {"SSN", "Account Number", "Buy/Sell", "CUSIP", "FundCode"}},
        {"Check Receipts and Disbursements",
            [&](ReportCanvas& c, ReportContext& x) { checks::printTransactions(c, x, check); },
            [&](TableExport& o, ReportContext& x) { checks::exportTransactions(o, x, check); },
            checkKinds, {"Account #", "Check #"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name.toStdString());
        // The printout and the export each log into their own run record, so the counts can be
        // compared afterwards.
        RunRecord printedRecord, exportedRecord;
        ReportContext ctx = context();
        ctx.runRecord = &printedRecord;
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        // The print runs through ReportSystem in landscape, with its own context.
        const std::optional<PageDocument> doc
            = ReportSystem::record([&](ReportCanvas& canvas) { k.print(canvas, ctx); }, rec);
        ASSERT_TRUE(doc.has_value());
        const QMap<QString, QStringList> printed = printedRows(*doc, k.sections);

        CapturedExport data;
        ReportContext exportCtx = context();
        exportCtx.runRecord = &exportedRecord;
        k.exportRows(data, exportCtx);

        QStringList names;
        for (const CapturedExport::Section& s : data.sections)
            names << s.name;
        // The export must produce exactly the expected sections in printout order, even ones that
        // are empty.
        EXPECT_EQ(names, k.sections);
        int total = 0;
        for (const CapturedExport::Section& s : data.sections) {
            SCOPED_TRACE(s.name.toStdString());
            const QStringList& paper = printed.value(s.name);
            // A count mismatch ends the whole test, so later cases are not run.
            ASSERT_EQ(s.rows.size(), paper.size());
            for (int i = 0; i < paper.size(); ++i)
                expectRowPrinted(paper[i], s.columns, s.rows[i], k.whole);
            total += int(s.rows.size());
        }
        // Guards against passing vacuously when neither path produced any rows.
        EXPECT_GT(total, 0) << "the fixture shows nothing";
        // The run log counts what was printed, section by section.
        EXPECT_EQ(printedRecord.rows, exportedRecord.rows);
        // Each run-record entry's second member is a section's row count, and their sum must equal
        // the rows exported.
        qint64 counted = 0;
        for (const auto& section : printedRecord.rows)
            counted += section.second;
        EXPECT_EQ(counted, total);
    }
}

// A printout that skips rows for its selection leaves them out of the data
// too: the upper-case agent's trade and check are in neither.
TEST_F(BlotterExport, RowsTheSelectionRefusesAreNotExported)
{
    CapturedExport book, check;
    ReportContext ctx = context();
    brokersbook::exportTransactions(book, ctx, bookOptions());
    checks::exportTransactions(check, ctx, checkOptions());
    for (const CapturedExport::Section& s : book.sections)
        for (const QVariantList& row : s.rows)
            EXPECT_NE(row.value(3).toString(), "S-201") << s.name.toStdString();
    for (const CapturedExport::Section& s : check.sections)
        for (const QVariantList& row : s.rows)
            EXPECT_NE(row.value(6).toString(), "C-1003") << s.name.toStdString();
    ASSERT_FALSE(check.sections.isEmpty());
    ASSERT_FALSE(check.sections[0].rows.isEmpty());
    // A check's own figures, typed: dates as dates, amounts as numbers.
    const QVariantList first = check.sections[0].rows[0];
    EXPECT_EQ(first.value(0).toDate(), QDate(2025, 12, 30));
    EXPECT_EQ(first.value(5).toDate(), QDate(2026, 1, 1));
    EXPECT_DOUBLE_EQ(first.value(3).toDouble(), 1234.5);
    EXPECT_DOUBLE_EQ(first.value(8).toDouble(), 12.5);
}

} // namespace
