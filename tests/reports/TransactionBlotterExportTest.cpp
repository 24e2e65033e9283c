/*
 * Checks, for each transaction family, that the CSV export and the printout agree. It prints with
 * the fixture's options and then exports the same options into a temporary directory. Each CSV
 * data row is then compared with the printed rows: the date by position, the amount by its
 * presence among the printed texts.
 */
#include "TransactionBlotterFixture.h"

#include "core/Format.h"
#include "output/TableExport.h"

#include <QFile>

namespace {

// The CSV rows of the same options hold the printed rows: same count, order,
// dates and amounts, in each family.
TEST_F(TransactionBlotterFixture, CsvExportHoldsThePrintedRows)
{
    for (TransactionFamily family :
        {TransactionFamily::Stocks, TransactionFamily::Vann, TransactionFamily::VLife}) {
        options.family = family;
        run();
        const QStringList dates = printedDates();
        const QStringList texts = allTexts();
        QTemporaryDir out;
        const auto csv = makeCsvExport(out.path(), "Transaction Blotter");
        exportTransactionBlotter(*csv, ctx, options);
        const QStringList files = csv->finish();
        ASSERT_EQ(files.size(), 1);
        QFile f(files[0]);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The header line is dropped, so the row at index i matches the i-th printed date.
        QStringList lines = QString::fromUtf8(f.readAll()).split("\r\n", Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        lines.removeFirst();
        ASSERT_EQ(lines.size(), dates.size()) << int(family);
        EXPECT_FALSE(lines.isEmpty());
        for (int i = 0; i < lines.size(); ++i) {
            const QStringList c = lines[i].split(',');
            // The date is the last column, in ISO form. The amount comes just before it and is
            // formatted with the report's own Money format.
            const QDate date = QDate::fromString(c.last(), Qt::ISODate);
            EXPECT_EQ(shortDate(date), dates[i]) << lines[i].toStdString();
            const QString amount
                = formatNumber(transactionblotter::Money, c[c.size() - 2].toDouble());
            EXPECT_TRUE(texts.contains(amount)) << amount.toStdString();
        }
    }
}

} // namespace
