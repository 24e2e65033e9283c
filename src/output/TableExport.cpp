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
        : dir_(dir)
        , list_(QDir(dir).filePath(QStringLiteral(".%1.csv-set").arg(base)))
    {
        fd_ = ::open(QFile::encodeName(list_).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw exportError(QStringLiteral("Cannot write the CSV files into \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(dir),
                                      QString::fromLocal8Bit(std::strerror(errno))));
        while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) { }
    }
    ~CsvSetLock() { ::close(fd_); }
    CsvSetLock(const CsvSetLock&) = delete;
    CsvSetLock& operator=(const CsvSetLock&) = delete;

    void replace(const QStringList& names) const
    {
        QFile list;
        if (!list.open(fd_, QIODevice::ReadWrite, QFileDevice::DontCloseHandle))
            return;
        QDir dir(dir_);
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
    QString dir_, list_;
    int fd_ = -1;
};

// Every section's file is held open until the last row: the files take
// their places together at the end, or none does.
class CsvExport : public TableExport {
public:
    CsvExport(const QString& directory, const QString& baseName)
        : dir_(directory)
        , base_(baseName)
    {
        if (!QFileInfo(directory).isDir())
            throw exportError(QStringLiteral("Cannot write the CSV files: the directory \"%1\" "
                                             "does not exist.")
                                  .arg(QDir::toNativeSeparators(directory)));
    }
    void beginSection(const QString& name, const QList<ExportColumn>& columns) override
    {
        columns_ = columns;
        QString file = exportName(base_, 80) + QStringLiteral(" - ") + exportName(name, 80);
        // Two sections of one name keep a file each.
        const QString stem = file;
        for (int n = 2; names_.contains(file.toLower()); ++n)
            file = stem + QStringLiteral(" (%1)").arg(n);
        names_ << file.toLower();
        files_.push_back(
            std::make_unique<OutputFile>(QDir(dir_).filePath(file + QStringLiteral(".csv"))));
        files_.back()->open();
        QStringList headings;
        for (const ExportColumn& c : columns)
            headings << quoted(c.heading);
        line(headings);
    }
    void row(const QVariantList& cells) override
    {
        QStringList out;
        for (int i = 0; i < columns_.size(); ++i)
            out << csvCell(cells.value(i), columns_.at(i));
        line(out);
    }
    QStringList finish() override
    {
        // Every file is complete before the first takes its place.
        for (const auto& f : files_)
            f->flush();
        const CsvSetLock set(dir_, exportName(base_, 80));
        QStringList written, names;
        for (const auto& f : files_) {
            f->commit();
            written << f->path();
            names << QFileInfo(f->path()).fileName();
        }
        files_.clear();
        set.replace(names);
        return written;
    }

private:
    void line(const QStringList& cells)
    {
        files_.back()->device()->write((cells.join(u',') + QStringLiteral("\r\n")).toUtf8());
    }

    QString dir_, base_;
    QList<ExportColumn> columns_;
    std::vector<std::unique_ptr<OutputFile>> files_;
    QStringList names_;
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
        : target_(file)
    {
        // The target is opened first: an unwritable one is said before the rows are read.
        target_.open();
        if (!work_.isValid())
            throw exportError(QStringLiteral("Cannot write \"%1\": no temporary directory.")
                                  .arg(QDir::toNativeSeparators(file)));
        temp_ = work_.filePath(QStringLiteral("book.xlsx"));
        tmpdir_ = QFile::encodeName(work_.path());
        // Rows go to disk as they come: a large blotter does not fill memory.
        lxw_workbook_options options {};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        book_ = workbook_new_opt(QFile::encodeName(temp_).constData(), &options);
        if (!book_)
            throw exportError(
                QStringLiteral("Cannot write \"%1\".").arg(QDir::toNativeSeparators(file)));
        heading_ = workbook_add_format(book_);
        format_set_bold(heading_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "mm/dd/yyyy");
    }
    ~XlsxExport() override
    {
        if (book_)
            workbook_close(book_);
    }
    void beginSection(const QString& name, const QList<ExportColumn>& columns) override
    {
        finishSheet();
        QString sheet = exportName(name, 31);
        for (int n = 2; sheetNames_.contains(sheet.toLower()); ++n)
            sheet = exportName(name, 27) + QStringLiteral(" (%1)").arg(n);
        sheetNames_ << sheet.toLower();
        sheet_ = workbook_add_worksheet(book_, sheet.toUtf8().constData());
        if (!sheet_)
            throw exportError(QStringLiteral("Cannot add the sheet \"%1\".").arg(sheet));
        columns_ = columns;
        formats_.clear();
        for (int c = 0; c < columns.size(); ++c) {
            lxw_format* f = nullptr;
            if (columns[c].kind == ExportColumn::Date)
                f = date_;
            else if (columns[c].kind == ExportColumn::Number) {
                f = workbook_add_format(book_);
                format_set_num_format(f, columns[c].pattern.toUtf8().constData());
            }
            formats_.append(f);
            worksheet_write_string(
                sheet_, 0, lxw_col_t(c), columns[c].heading.toUtf8().constData(), heading_);
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c),
                columns[c].kind == ExportColumn::Text ? 18 : 13, nullptr);
        }
        worksheet_freeze_panes(sheet_, 1, 0);
        row_ = 1;
    }
    void row(const QVariantList& cells) override
    {
        for (int c = 0; c < columns_.size(); ++c) {
            const QVariant v = cells.value(c);
            const auto col = lxw_col_t(c);
            switch (columns_[c].kind) {
            case ExportColumn::Date: {
                const QDate d = v.toDate();
                if (!d.isValid())
                    break;
                lxw_datetime dt {d.year(), d.month(), d.day(), 0, 0, 0};
                worksheet_write_datetime(sheet_, row_, col, &dt, formats_[c]);
                break;
            }
            case ExportColumn::Number:
                worksheet_write_number(sheet_, row_, col, v.toDouble(), formats_[c]);
                break;
            case ExportColumn::Text:
                // Strings, never formulas, whatever they begin with.
                worksheet_write_string(
                    sheet_, row_, col, v.toString().toUtf8().constData(), nullptr);
                break;
            }
        }
        ++row_;
    }
    QStringList finish() override
    {
        finishSheet();
        // The library takes char* but only reads.
        QByteArray title = title_.toUtf8(), subject = subject_.toUtf8();
        QByteArray author = QByteArrayLiteral("Merivane");
        lxw_doc_properties props {};
        props.title = title.data();
        props.subject = subject.data();
        props.comments = subject.data();
        props.author = author.data();
        workbook_set_properties(book_, &props);
        const lxw_error e = workbook_close(book_);
        book_ = nullptr;
        if (e != LXW_NO_ERROR)
            throw exportError(QStringLiteral("Cannot write \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(target_.path()),
                                      QString::fromUtf8(lxw_strerror(e))));
        QFile book(temp_);
        if (!book.open(QIODevice::ReadOnly))
            throw exportError(
                QStringLiteral("Cannot write \"%1\": %2")
                    .arg(QDir::toNativeSeparators(target_.path()), book.errorString()));
        if (!isWholeZip(book))
            throw exportError(QStringLiteral("Cannot write \"%1\": the workbook could not be "
                                             "written whole (is the disk full?)")
                                  .arg(QDir::toNativeSeparators(target_.path())));
        while (!book.atEnd()) {
            const QByteArray part = book.read(1 << 20);
            if (part.isEmpty() || target_.device()->write(part) != part.size())
                break; // the target remembers a failed write; commit() reports it
        }
        if (!book.atEnd())
            throw exportError(
                QStringLiteral("Cannot write \"%1\": %2")
                    .arg(QDir::toNativeSeparators(target_.path()),
                        book.error() != QFileDevice::NoError ? book.errorString()
                                                             : target_.device()->errorString()));
        target_.commit();
        return {target_.path()};
    }

private:
    // Rows go to the sheet's temporary file as they are completed, and the
    // library does not check those writes: the sheet's last row is written
    // out here and the file checked, so a full disk fails the export instead
    // of leaving rows out of a workbook that is otherwise whole.
    void finishSheet()
    {
        if (!sheet_)
            return;
        lxw_worksheet_write_single_row(sheet_);
        FILE* rows = sheet_->optimize_tmpfile;
        if (rows && (std::fflush(rows) != 0 || std::ferror(rows)))
            throw exportError(QStringLiteral("Cannot write \"%1\": the rows could not be "
                                             "written (is the disk full?)")
                                  .arg(QDir::toNativeSeparators(target_.path())));
    }

    OutputFile target_;
    QTemporaryDir work_;
    QString temp_;
    QByteArray tmpdir_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* heading_ = nullptr;
    lxw_format* date_ = nullptr;
    QList<lxw_format*> formats_;
    QList<ExportColumn> columns_;
    QStringList sheetNames_;
    lxw_row_t row_ = 0;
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
