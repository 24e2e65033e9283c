#include "output/TableExport.h"

#include "output/OutputFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <xlsxwriter.h>

namespace {

std::runtime_error exportError(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

QString quoted(const QString& text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n')
        && !text.contains(u'\r'))
        return text;
    QString q = text;
    q.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

// The set of CSV files the last run of a report left in a directory, kept in
// a small hidden list there. Held, it makes runs into one directory take
// turns at putting their files in place, so the set there is always one
// run's; replace() then removes the files of the earlier set this run did not
// write (a section it has no rows for), and only those.
class CsvSetLock {
public:
    CsvSetLock(const QString& dir, const QString& base)
        : m_dir(dir)
        , m_list(QDir(dir).filePath(QStringLiteral(".%1.csv-set").arg(base)))
    {
        m_fd = ::open(QFile::encodeName(m_list).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw exportError(QStringLiteral("Cannot write the CSV files into \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(dir),
                                      QString::fromLocal8Bit(std::strerror(errno))));
        while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~CsvSetLock() { ::close(m_fd); }
    CsvSetLock(const CsvSetLock&) = delete;
    CsvSetLock& operator=(const CsvSetLock&) = delete;

    void replace(const QStringList& names) const
    {
        QFile list;
        if (!list.open(m_fd, QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
            return;
        QDir dir(m_dir);
        for (const QByteArray& line : list.readAll().split('\n')) {
            const QString name = QString::fromUtf8(line);
            // Only plain names of files in this directory, never a path.
            if (name.endsWith(QLatin1String(".csv")) && !name.contains(u'/')
                && !names.contains(name) && QFileInfo(dir.filePath(name)).isFile())
                dir.remove(name);
        }
        list.resize(0);
        list.seek(0);
        list.write((names.join(u'\n') + u'\n').toUtf8());
        list.flush();
    }

private:
    QString m_dir, m_list;
    int m_fd = -1;
};

// Every section's file is held open until the last row: the files take
// their places together at the end, or none does.
class CsvExport : public TableExport {
public:
    CsvExport(const QString& directory, const QString& baseName)
        : m_dir(directory)
        , m_base(baseName)
    {
        if (!QFileInfo(directory).isDir())
            throw exportError(QStringLiteral("Cannot write the CSV files: the directory \"%1\" "
                                             "does not exist.")
                                  .arg(QDir::toNativeSeparators(directory)));
    }
    void beginSection(const QString& name, const QList<ExportColumn>& columns) override
    {
        m_columns = columns;
        QString file = exportName(m_base, 80) + QStringLiteral(" - ") + exportName(name, 80);
        // Two sections of one name keep a file each.
        const QString stem = file;
        for (int n = 2; m_names.contains(file.toLower()); ++n)
            file = stem + QStringLiteral(" (%1)").arg(n);
        m_names << file.toLower();
        m_files.push_back(
            std::make_unique<OutputFile>(QDir(m_dir).filePath(file + QStringLiteral(".csv"))));
        m_files.back()->open();
        QStringList headings;
        for (const ExportColumn& c : columns)
            headings << quoted(c.heading);
        line(headings);
    }
    void row(const QVariantList& cells) override
    {
        QStringList out;
        for (int i = 0; i < m_columns.size(); ++i)
            out << csvCell(cells.value(i), m_columns.at(i));
        line(out);
    }
    QStringList finish() override
    {
        // Every file is complete before the first takes its place.
        for (const auto& f : m_files)
            f->flush();
        const CsvSetLock set(m_dir, exportName(m_base, 80));
        QStringList written, names;
        for (const auto& f : m_files) {
            f->commit();
            written << f->path();
            names << QFileInfo(f->path()).fileName();
        }
        m_files.clear();
        set.replace(names);
        return written;
    }

private:
    void line(const QStringList& cells)
    {
        m_files.back()->device()->write((cells.join(u',') + QStringLiteral("\r\n")).toUtf8());
    }

    QString m_dir, m_base;
    QList<ExportColumn> m_columns;
    std::vector<std::unique_ptr<OutputFile>> m_files;
    QStringList m_names;
};

// Whether a workbook file ends as a zip archive must: with its end record
// (no archive comment is written), whose directory lies just before it. The
// library does not report every short write, so a full disk shows here.
bool isWholeZip(QFile& file)
{
    const qint64 size = file.size();
    const qint64 endRecord = 22;
    if (size < endRecord || !file.seek(size - endRecord))
        return false;
    const QByteArray end = file.read(endRecord);
    const auto word = [&end](int at) {
        return quint32(quint8(end[at])) | quint32(quint8(end[at + 1])) << 8
            | quint32(quint8(end[at + 2])) << 16 | quint32(quint8(end[at + 3])) << 24;
    };
    return end.size() == endRecord && end.startsWith("PK\x05\x06")
        && qint64(word(12)) + qint64(word(16)) == size - endRecord && file.seek(0);
}

// The printout's patterns are spreadsheet number formats already.
class XlsxExport : public TableExport {
public:
    explicit XlsxExport(const QString& file)
        : m_target(file)
    {
        // The target is opened first: an unwritable one is said before the rows are read.
        m_target.open();
        if (!m_work.isValid())
            throw exportError(QStringLiteral("Cannot write \"%1\": no temporary directory.")
                                  .arg(QDir::toNativeSeparators(file)));
        m_temp = m_work.filePath(QStringLiteral("book.xlsx"));
        m_tmpdir = QFile::encodeName(m_work.path());
        // Rows go to disk as they come: a large blotter does not fill memory.
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = m_tmpdir.data();
        m_book = workbook_new_opt(QFile::encodeName(m_temp).constData(), &options);
        if (!m_book)
            throw exportError(
                QStringLiteral("Cannot write \"%1\".").arg(QDir::toNativeSeparators(file)));
        m_heading = workbook_add_format(m_book);
        format_set_bold(m_heading);
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "mm/dd/yyyy");
    }
    ~XlsxExport() override
    {
        if (m_book)
            workbook_close(m_book);
    }
    void beginSection(const QString& name, const QList<ExportColumn>& columns) override
    {
        finishSheet();
        QString sheet = exportName(name, 31);
        for (int n = 2; m_sheetNames.contains(sheet.toLower()); ++n)
            sheet = exportName(name, 27) + QStringLiteral(" (%1)").arg(n);
        m_sheetNames << sheet.toLower();
        m_sheet = workbook_add_worksheet(m_book, sheet.toUtf8().constData());
        if (!m_sheet)
            throw exportError(QStringLiteral("Cannot add the sheet \"%1\".").arg(sheet));
        m_columns = columns;
        m_formats.clear();
        for (int c = 0; c < columns.size(); ++c) {
            lxw_format* f = nullptr;
            if (columns[c].kind == ExportColumn::Date)
                f = m_date;
            else if (columns[c].kind == ExportColumn::Number) {
                f = workbook_add_format(m_book);
                format_set_num_format(f, columns[c].pattern.toUtf8().constData());
            }
            m_formats.append(f);
            worksheet_write_string(
                m_sheet, 0, lxw_col_t(c), columns[c].heading.toUtf8().constData(), m_heading);
            worksheet_set_column(m_sheet, lxw_col_t(c), lxw_col_t(c),
                columns[c].kind == ExportColumn::Text ? 18 : 13, nullptr);
        }
        worksheet_freeze_panes(m_sheet, 1, 0);
        m_row = 1;
    }
    void row(const QVariantList& cells) override
    {
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant v = cells.value(c);
            const auto col = lxw_col_t(c);
            switch (m_columns[c].kind) {
            case ExportColumn::Date: {
                const QDate d = v.toDate();
                if (!d.isValid())
                    break;
                lxw_datetime dt {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(m_sheet, m_row, col, &dt, m_formats[c]);
                break;
            }
            case ExportColumn::Number:
                worksheet_write_number(m_sheet, m_row, col, v.toDouble(), m_formats[c]);
                break;
            case ExportColumn::Text:
                // Strings, never formulas, whatever they begin with.
                worksheet_write_string(
                    m_sheet, m_row, col, v.toString().toUtf8().constData(), nullptr);
                break;
            }
        }
        ++m_row;
    }
    QStringList finish() override
    {
        finishSheet();
        // The library takes char* but only reads.
        QByteArray title = m_title.toUtf8(), subject = m_subject.toUtf8();
        QByteArray author = QByteArrayLiteral("Merivane");
        lxw_doc_properties props {};
        props.title = title.data();
        props.subject = subject.data();
        props.comments = subject.data();
        props.author = author.data();
        workbook_set_properties(m_book, &props);
        const lxw_error e = workbook_close(m_book);
        m_book = nullptr;
        if (e != LXW_NO_ERROR)
            throw exportError(QStringLiteral("Cannot write \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(m_target.path()),
                                      QString::fromUtf8(lxw_strerror(e))));
        QFile book(m_temp);
        if (!book.open(QIODevice::ReadOnly))
            throw exportError(
                QStringLiteral("Cannot write \"%1\": %2")
                    .arg(QDir::toNativeSeparators(m_target.path()), book.errorString()));
        if (!isWholeZip(book))
            throw exportError(QStringLiteral("Cannot write \"%1\": the workbook could not be "
                                             "written whole (is the disk full?)")
                                  .arg(QDir::toNativeSeparators(m_target.path())));
        while (!book.atEnd()) {
            const QByteArray part = book.read(1 << 20);
            if (part.isEmpty() || m_target.device()->write(part) != part.size())
                break; // the target remembers a failed write; commit() reports it
        }
        if (!book.atEnd())
            throw exportError(
                QStringLiteral("Cannot write \"%1\": %2")
                    .arg(QDir::toNativeSeparators(m_target.path()),
                        book.error() != QFileDevice::NoError ? book.errorString()
                                                             : m_target.device()->errorString()));
        m_target.commit();
        return {m_target.path()};
    }

private:
    // Rows go to the sheet's temporary file as they are completed, and the
    // library does not check those writes: the sheet's last row is written
    // out here and the file checked, so a full disk fails the export instead
    // of leaving rows out of a workbook that is otherwise whole.
    void finishSheet()
    {
        if (!m_sheet)
            return;
        lxw_worksheet_write_single_row(m_sheet);
        FILE* rows = m_sheet->optimize_tmpfile;
        if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
            throw exportError(QStringLiteral("Cannot write \"%1\": the rows could not be "
                                             "written (is the disk full?)")
                                  .arg(QDir::toNativeSeparators(m_target.path())));
    }

    OutputFile m_target;
    QTemporaryDir m_work;
    QString m_temp;
    QByteArray m_tmpdir;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    lxw_format* m_heading = nullptr;
    lxw_format* m_date = nullptr;
    QList<lxw_format*> m_formats;
    QList<ExportColumn> m_columns;
    QStringList m_sheetNames;
    lxw_row_t m_row = 0;
};

} // namespace

QString exportName(const QString& section, int maxLength)
{
    QString name = section;
    for (QChar c : {u'/', u'\\', u':', u'*', u'?', u'[', u']', u'"', u'<', u'>', u'|'})
        name.replace(c, u'-');
    name = name.simplified();
    if (name.isEmpty())
        name = QStringLiteral("Rows");
    return name.left(maxLength).trimmed();
}

QString csvCell(const QVariant& value, const ExportColumn& column)
{
    switch (column.kind) {
    case ExportColumn::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QString();
    }
    case ExportColumn::Number:
        return QString::number(value.toDouble(), 'f', column.decimals);
    case ExportColumn::Text:
        break;
    }
    QString text = value.toString();
    static const QString formulaStart = QStringLiteral("=+-@\t\r");
    if (!text.isEmpty() && formulaStart.contains(text.at(0)))
        text.prepend(u'\'');
    return quoted(text);
}

std::unique_ptr<TableExport> makeCsvExport(const QString& directory, const QString& baseName)
{
    return std::make_unique<CsvExport>(directory, baseName);
}

std::unique_ptr<TableExport> makeXlsxExport(const QString& file)
{
    return std::make_unique<XlsxExport>(file);
}
