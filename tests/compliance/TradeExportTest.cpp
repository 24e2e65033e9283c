/*
 * Checks that CSV and XLSX exports of the trade blotter carry the same rows as the printed report.
 * `printedRows` renders a report and groups its dated lines under their section headings.
 * `expectSameRow` compares one printed line with the fields read back from an export. Workbooks
 * are read back by running a Python dump script through `runProgram`, which needs python3.
 * Standalone tests cover CSV cell escaping, the rule that unfinished exports leave no files, and
 * file and sheet name cleaning by `exportName`.
 */
#include "BlotterFixture.h"

#include "core/Format.h"
#include "output/TableExport.h"

#include "support/ProgramRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {

// These number formats serve two purposes: they turn expected values into printed text, and they
// must also appear verbatim as the XLSX cell formats.
const QString kUnits = QStringLiteral("0.0000;(0.0000)");
const QString kPrice = QStringLiteral("\"$\"#,##0.00;(\"$\"#,##0.00)");
const QString kAmount = QStringLiteral("\"$\"0.00;(\"$\"0.00)");
// Section headings in output order; the CSV files and the workbook sheets follow this order.
const QStringList kSections = {"Stocks / Mutual Funds", "Variable Annuities", "Variable Life"};

// One exported row in the printout's words.
struct DataRow {
    QDate date;
    QString ssn, buySell;
    double units = 0, price = 0, amount = 0;
};

// Dumps a workbook: "#sheet" lines, then one line per row, cells as "s:text"
// or "n:value|format".
const char* kDumpXlsx = R"(
import sys, zipfile, xml.etree.ElementTree as ET
m = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
z = zipfile.ZipFile(sys.argv[1])
ss = []
if 'xl/sharedStrings.xml' in z.namelist():
    for si in ET.fromstring(z.read('xl/sharedStrings.xml')).iter(m + 'si'):
        ss.append(''.join(t.text or '' for t in si.iter(m + 't')))
st = ET.fromstring(z.read('xl/styles.xml'))
fmts = {n.get('numFmtId'): n.get('formatCode') for n in st.iter(m + 'numFmt')}
xfs = [x.get('numFmtId') for x in st.find(m + 'cellXfs').findall(m + 'xf')]
wb = ET.fromstring(z.read('xl/workbook.xml'))
for i, s in enumerate(wb.find(m + 'sheets').findall(m + 'sheet')):
    print('#' + s.get('name'))
    sh = ET.fromstring(z.read('xl/worksheets/sheet%d.xml' % (i + 1)))
    for row in sh.iter(m + 'row'):
        cells = []
        for c in row.findall(m + 'c'):
            v = c.find(m + 'v')
            if c.get('t') == 's':
                cells.append('s:' + ss[int(v.text)])
            elif c.get('t') == 'inlineStr':
                cells.append('s:' + ''.join(t.text or '' for t in c.iter(m + 't')))
            else:
                cells.append('n:' + v.text + '|' + fmts.get(xfs[int(c.get('s', '0'))], ''))
        print('\t'.join(cells))
)";

class TradeExport : public BlotterFixture {
protected:
    // The printed rows, section by section, as their text lines.
    QMap<QString, QStringList> printedRows(const TradeBlotterOptions& o)
    {
        const std::optional<PageDocument> doc = record(o);
        EXPECT_TRUE(doc.has_value());
        QMap<QString, QStringList> rows;
        QString section;
        // Only lines starting with a date and a space count as data rows, so headers and totals
        // are skipped. A dated line before any heading would land under the empty key.
        const QRegularExpression date("^\\d\\d/\\d\\d/\\d{4} ");
        for (const QString& line : allLines(*doc)) {
            if (kSections.contains(line))
                section = line;
            else if (date.match(line).hasMatch())
                rows[section] << line;
        }
        return rows;
    }

    // The printed line must start with the date as MM/dd/yyyy and contain the SSN and Buy/Sell as
    // separate words. It must end with units, price and amount formatted as on paper and joined by
    // single spaces.
    static void expectSameRow(const QString& printed, const DataRow& r)
    {
        EXPECT_TRUE(printed.startsWith(r.date.toString("MM/dd/yyyy")))
            << printed.toStdString() << " / " << r.date.toString().toStdString();
        EXPECT_TRUE(printed.contains(" " + r.ssn + " ")) << printed.toStdString();
        EXPECT_TRUE(printed.contains(" " + r.buySell + " ")) << printed.toStdString();
        const QString figures = QStringList {formatNumber(kUnits, r.units),
            formatNumber(kPrice, r.price), formatNumber(kAmount, r.amount)}
                                    .join(' ');
        EXPECT_TRUE(printed.endsWith(figures))
            << printed.toStdString() << " / " << figures.toStdString();
    }

    QTemporaryDir out;
};

TEST_F(TradeExport, CsvMatchesThePrintoutRowForRow)
{
    TradeBlotterOptions o = allOptions();
    const QMap<QString, QStringList> printed = printedRows(o);
    ReportContext ctx = context();
    // Writes one file per section, named "Trade Blotter - <section>.csv" after `exportName` cleans
    // the section heading.
    const auto csv = makeCsvExport(out.path(), "Trade Blotter");
    exportTransactions(*csv, ctx, o);
    const QStringList files = csv->finish();
    ASSERT_EQ(files.size(), 3);
    int total = 0;
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ(
            files[s], out.filePath("Trade Blotter - " + exportName(kSections[s], 80) + ".csv"));
        QFile f(files[s]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Rows end in CRLF; SkipEmptyParts drops the empty piece after the final CRLF.
        QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.takeFirst(),
            "Date,Client/Owner,SSN,Account Number,Company,Product Type,Buy/Sell,CUSIP,FundCode,"
            "Units,Share Price,Trade Amount");
        const QStringList& paper = printed.value(kSections[s]);
        ASSERT_EQ(lines.size(), paper.size()) << kSections[s].toStdString();
        for (int i = 0; i < lines.size(); ++i) {
            // Quoted client names hold a comma: split from both ends.
            const QStringList c = lines[i].split(',');
            const int n = int(c.size());
            expectSameRow(paper[i],
                {QDate::fromString(c[0], Qt::ISODate), c[n - 10], c[n - 6], c[n - 3].toDouble(),
                    c[n - 2].toDouble(), c[n - 1].toDouble()});
        }
        total += int(lines.size());
    }
    // More than three rows overall keeps the row-by-row comparison from being trivially empty.
    EXPECT_GT(total, 3);
    // Amounts as plain numbers; the full identifiers, never fitted.
    QFile stocks(files[0]);
    ASSERT_TRUE(stocks.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(stocks.readAll());
    // Figures are plain numbers with a minus sign and fixed decimals, with no currency sign or
    // parentheses.
    EXPECT_TRUE(text.contains("2026-03-15,\"Baker, Carl\",222-22-2222,S-200,Fidelity,Income,Sell,"
                              "316071109,FCNTX,-12.5000,12345.60,-12345.60"))
        << text.toStdString();
}

TEST_F(TradeExport, XlsxHasOneTypedSheetPerSectionMatchingThePrintout)
{
    TradeBlotterOptions o = allOptions();
    // With annuities off, that section gets no sheet at all.
    o.chkvann = false;
    const QMap<QString, QStringList> printed = printedRows(o);
    ReportContext ctx = context();
    const QString file = out.filePath("blotter.xlsx");
    const auto xlsx = makeXlsxExport(file);
    xlsx->setDescription("Trade Blotter", "agent: Mary Jones / A17");
    exportTransactions(*xlsx, ctx, o);
    EXPECT_EQ(xlsx->finish(), QStringList {file});
    // Only the workbook is left in the folder, with no temporary files beside it.
    EXPECT_EQ(QDir(out.path()).entryList(QDir::Files), QStringList {"blotter.xlsx"});

    const ProgramRun dump = runProgram("python3", {"-c", kDumpXlsx, file});
    ASSERT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    QMap<QString, QList<QStringList>> sheets;
    QString sheet;
    // A line starting with '#' opens a sheet, and every later line is one of its rows split on
    // tabs.
    for (const QString& line : dump.out.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith('#'))
            sheet = line.mid(1);
        else
            sheets[sheet] << line.split('\t');
    }
    // Sheet names go through the same cleaning, so "/" becomes "-".
    EXPECT_EQ(sheets.keys(), QStringList({"Stocks - Mutual Funds", "Variable Life"}));
    const QString names[] = {"Stocks - Mutual Funds", "Variable Life"};
    const QString printedNames[] = {"Stocks / Mutual Funds", "Variable Life"};
    for (int s = 0; s < 2; ++s) {
        QList<QStringList> rows = sheets.value(names[s]);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(rows.takeFirst().first(), "s:Date");
        const QStringList& paper = printed.value(printedNames[s]);
        ASSERT_EQ(rows.size(), paper.size());
        for (int i = 0; i < rows.size(); ++i) {
            const QStringList& c = rows[i];
            ASSERT_EQ(c.size(), 12);
            // A date cell: a serial day number shown as mm/dd/yyyy.
            ASSERT_TRUE(c[0].startsWith("n:") && c[0].endsWith("|mm/dd/yyyy"))
                << c[0].toStdString();
            // Takes the value between the "n:" prefix and the "|format" suffix.
            const auto number
                = [](const QString& cell) { return cell.mid(2).section('|', 0, 0).toDouble(); };
            EXPECT_TRUE(c[11].endsWith("|" + kAmount)) << c[11].toStdString();
            EXPECT_TRUE(c[10].endsWith("|" + kPrice));
            EXPECT_TRUE(c[9].endsWith("|" + kUnits));
            // Date cells count days from 1899-12-30, the usual spreadsheet serial base. Columns 2
            // and 6 hold the SSN and Buy/Sell text, with their "s:" prefix removed.
            expectSameRow(paper[i],
                {QDate(1899, 12, 30).addDays(qint64(number(c[0]))), c[2].mid(2), c[6].mid(2),
                    number(c[9]), number(c[10]), number(c[11])});
        }
    }
}

TEST(TableExportCells, CsvCellsAreTypedAndSafe)
{
    struct Case {
        QVariant value;
        ExportColumn::Kind kind;
        int decimals;
        const char* expected;
    };
    // Covers ISO dates, an invalid date becoming empty, fixed decimals with rounding (0.00005 to
    // four places gives 0.0001), and quoting with doubled quotes. Text starting with =, + or @
    // gets a leading apostrophe and is also quoted when it holds quotes. A plain SSN is left
    // untouched.
    const Case cases[] = {
        {QDate(2026, 3, 5), ExportColumn::Date, 0, "2026-03-05"},
        {QDate(), ExportColumn::Date, 0, ""},
        {-12345.6, ExportColumn::Number, 2, "-12345.60"},
        {0.00005, ExportColumn::Number, 4, "0.0001"},
        {QString("Baker, Carl"), ExportColumn::Text, 0, "\"Baker, Carl\""},
        {QString("say \"hi\""), ExportColumn::Text, 0, "\"say \"\"hi\"\"\""},
        {QString("=HYPERLINK(\"x\")"), ExportColumn::Text, 0, "\"'=HYPERLINK(\"\"x\"\")\""},
        {QString("+1"), ExportColumn::Text, 0, "'+1"},
        {QString("@SUM(A1)"), ExportColumn::Text, 0, "'@SUM(A1)"},
        {QString("111-11-1111"), ExportColumn::Text, 0, "111-11-1111"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(csvCell(c.value, {"h", c.kind, {}, c.decimals}), QString::fromUtf8(c.expected))
            << c.expected;
}

// An export that does not reach its end (a failure, a cancel) leaves no file
// behind, CSV or workbook; one that does replaces the old files whole.
TEST(TableExportFiles, UnfinishedExportsWriteNothing)
{
    QTemporaryDir out;
    const QList<ExportColumn> columns = {{"Date", ExportColumn::Date, {}, 0}};
    // Pass 0 uses CSV and pass 1 uses XLSX. Each exporter is destroyed at the end of its pass
    // without `finish`, so no file, hidden or not, may remain.
    for (int kind = 0; kind < 2; ++kind) {
        auto e = kind == 0 ? makeCsvExport(out.path(), "Rows")
                           : makeXlsxExport(out.filePath("rows.xlsx"));
        e->beginSection("One", columns);
        e->row({QDate(2026, 1, 2)});
        e->beginSection("Two", columns);
    }
    EXPECT_TRUE(QDir(out.path()).entryList(QDir::Files | QDir::Hidden).isEmpty())
        << QDir(out.path()).entryList(QDir::Files | QDir::Hidden).join(' ').toStdString();
    auto csv = makeCsvExport(out.path(), "Rows");
    csv->beginSection("One", columns);
    // A repeated section name gets a " (2)" suffix instead of overwriting the first file.
    csv->beginSection("One", columns);
    EXPECT_EQ(csv->finish(),
        QStringList({out.filePath("Rows - One.csv"), out.filePath("Rows - One (2).csv")}));
}

TEST(TableExportCells, ExportNamesAreSafeFileAndSheetNames)
{
    // Separators and wildcard or bracket characters become "-", and the second argument caps the
    // length, so a 40-character title is cut to 31.
    EXPECT_EQ(exportName("Stocks / Mutual Funds", 31), "Stocks - Mutual Funds");
    EXPECT_EQ(exportName("a:b*c?[d]\\e", 31), "a-b-c--d--e");
    // The slashes are replaced, so the result holds no directory parts.
    EXPECT_EQ(exportName("../../etc", 80), "..-..-etc");
    EXPECT_EQ(exportName("Check Receipts and Disbursements Blotter", 31).size(), 31);
}

} // namespace
