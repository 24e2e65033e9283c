/*
 * Carries out the tool's three commands: make-demo checks the target directory and hands
 * generation to demo::makeDemoDatabase, list opens every table found by findTables and prints its
 * fields, and dump finds one table by name and writes its rows as CSV or as padded columns. Each
 * command turns a paradox::Error into a message on err and the Failed code instead of letting it
 * escape. All text goes out through print as UTF-8.
 */
#include "DbCommands.h"

#include "CellFormat.h"

#include "data/demo/DemoData.h"
#include "data/paradox/ParadoxTable.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace dbtool {

namespace {

void print(FILE* f, const QString& text)
{
    // Writes the UTF-8 bytes as they are, adding no newline.
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), f);
}

int fail(FILE* err, const QString& message)
{
    // Returns Failed so that callers can write return fail(...) in one step.
    print(err, QStringLiteral("merivane-dbtool: %1\n").arg(message));
    return Failed;
}

std::unique_ptr<paradox::Table> openTable(const QString& path, const QString& password)
{
    paradox::OpenOptions options;
    options.password = password;
    return paradox::Table::open(path, options);
}

// Column width in the readable dump, by type.
int displayWidth(const paradox::FieldInfo& f)
{
    using paradox::FieldType;
    // Types not listed below, such as Long or Bytes, keep 12 columns.
    int width = 12;
    switch (f.type) {
    case FieldType::Alpha:
        // Alpha(80) is capped at 30 columns, while Alpha(4) gets 4.
        width = std::min(f.size, 30);
        break;
    case FieldType::Memo:
    case FieldType::FormattedMemo:
        width = 30;
        break;
    case FieldType::Date:
        width = 10;
        break;
    case FieldType::Time:
        width = 8;
        break;
    case FieldType::Timestamp:
        width = 19;
        break;
    case FieldType::Logical:
        width = 5;
        break;
    case FieldType::Short:
        width = 6;
        break;
    case FieldType::Number:
    case FieldType::Money:
    case FieldType::Bcd:
        width = 14;
        break;
    default:
        break;
    }
    // A column is never narrower than its name, so headers are never cut short.
    return std::max(width, int(f.name.size()));
}

bool rightAligned(paradox::FieldType t)
{
    using paradox::FieldType;
    return t == FieldType::Short || t == FieldType::Long || t == FieldType::AutoInc
        || t == FieldType::Number || t == FieldType::Money || t == FieldType::Bcd;
}

QString fitCell(QString text, int width, bool right)
{
    // Line breaks and tabs become spaces so each record stays on one output line.
    text.replace(u'\n', u' ').replace(u'\r', u' ').replace(u'\t', u' ');
    // Longer text keeps width-1 characters plus an ellipsis, e.g. "abcdefg" at width 5 gives
    // "abcd…", and is then padded to exactly width.
    if (text.size() > width)
        text = text.left(width - 1) + QChar(0x2026);
    return right ? text.rightJustified(width) : text.leftJustified(width);
}

QString withoutTrailingSpaces(QString line)
{
    // Every cell is padded and followed by a separator, so the last one leaves trailing spaces.
    while (line.endsWith(u' '))
        line.chop(1);
    return line;
}

void dumpCsv(paradox::Table& table, FILE* out)
{
    QStringList names;
    for (const auto& f : table.fields())
        names << csvQuote(f.name);
    // Field names are quoted by the same rule as cells.
    print(out, names.join(u',') + u'\n');
    const int n = int(table.fields().size());
    // The line buffer is cleared and reused for each record.
    QString line;
    while (table.next()) {
        line.clear();
        for (int i = 0; i < n; ++i) {
            if (i)
                line += u',';
            line += csvQuote(cellText(table, i));
        }
        line += u'\n';
        print(out, line);
    }
}

void dumpAligned(paradox::Table& table, FILE* out)
{
    const auto& fields = table.fields();
    QString header, rule, line;
    for (const auto& f : fields) {
        header += fitCell(f.name, displayWidth(f), rightAligned(f.type)) + u' ';
        // The dash rule uses the same widths as the header so the columns line up.
        rule += QString(displayWidth(f), u'-') + u' ';
    }
    print(out, withoutTrailingSpaces(header) + u'\n' + withoutTrailingSpaces(rule) + u'\n');
    qint64 rows = 0;
    while (table.next()) {
        line.clear();
        for (size_t i = 0; i < fields.size(); ++i)
            line += fitCell(cellText(table, int(i)), displayWidth(fields[i]),
                        rightAligned(fields[i].type))
                + u' ';
        print(out, withoutTrailingSpaces(line) + u'\n');
        // Counts the records actually read, for the summary line.
        ++rows;
    }
    print(out, QStringLiteral("(%1 rows)\n").arg(rows));
}

} // namespace

QStringList findTables(const QString& dir)
{
    QStringList found;
    // The top directory is searched first, then data, system and shared in that fixed order, each
    // only if it exists. Only the files directly inside each root are listed.
    QStringList roots = {dir};
    for (const char* sub : {"data", "system", "shared"})
        if (QFileInfo(dir + '/' + sub).isDir())
            roots << dir + '/' + sub;
    for (const QString& root : roots)
        for (const QFileInfo& info : QDir(root).entryInfoList(QDir::Files, QDir::Name))
            if (info.suffix().compare(QStringLiteral("db"), Qt::CaseInsensitive) == 0)
                found << info.filePath();
    return found;
}

int makeDemo(const QString& dir, int clients, quint64 seed, bool force, FILE* out, FILE* err)
{
    const QFileInfo target(dir);
    // A path that does not exist yet passes both checks.
    if (target.exists() && !target.isDir())
        return fail(err, QStringLiteral("%1: not a directory").arg(dir));
    // Hidden and system entries also count as content, so a directory holding only dot-files is
    // refused without force.
    if (!force && target.isDir()
        && !QDir(dir).isEmpty(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fail(err,
            QStringLiteral("%1: the directory is not empty; nothing was written (--force writes "
                           "over it)")
                .arg(dir));
    QElapsedTimer timer;
    timer.start();
    try {
        const demo::DemoSummary summary = demo::makeDemoDatabase(
            dir, clients, seed, [out](const QString& m) { print(out, m + u'\n'); });
        print(out,
            QStringLiteral("Demo database with %1 clients written to %2: %3 rows in %4 s\n")
                .arg(clients)
                .arg(QDir(dir).absolutePath())
                .arg(summary.totalRows())
                .arg(timer.elapsed() / 1000.0, 0, 'f', 1));
        return Ok;
    } catch (const paradox::Error& e) {
        return fail(err, e.message());
    }
}

int listTables(const QString& dir, const QString& password, FILE* out, FILE* err)
{
    if (!QFileInfo(dir).isDir())
        return fail(err, QStringLiteral("%1: no such directory").arg(dir));
    const QStringList tables = findTables(dir);
    if (tables.isEmpty())
        return fail(err, QStringLiteral("%1: no Paradox tables found").arg(dir));
    int code = Ok;
    for (const QString& path : tables) {
        try {
            auto table = openTable(path, password);
            print(out,
                QStringLiteral("%1  (%2 rows)\n")
                    .arg(QDir(dir).relativeFilePath(path))
                    .arg(table->info().recordCount));
            for (const auto& f : table->fields())
                print(out,
                    QStringLiteral("    %1 %2\n").arg(f.name.leftJustified(25)).arg(typeLabel(f)));
        } catch (const paradox::Error& e) {
            // A table that fails to open is reported and the loop goes on with the rest; one
            // failure leaves the final code at Failed.
            code = fail(err, e.message());
        }
    }
    return code;
}

int dumpTable(const QString& dir, const QString& name, bool csv, const QString& password, FILE* out,
    FILE* err)
{
    if (!QFileInfo(dir).isDir())
        return fail(err, QStringLiteral("%1: no such directory").arg(dir));
    QString path;
    for (const QString& candidate : findTables(dir)) {
        const QFileInfo info(candidate);
        // A name matches either the base name or the full file name, ignoring case. The first
        // match in findTables order wins, so a top-level table hides one with the same name in a
        // subfolder.
        if (info.completeBaseName().compare(name, Qt::CaseInsensitive) == 0
            || info.fileName().compare(name, Qt::CaseInsensitive) == 0) {
            path = candidate;
            break;
        }
    }
    if (path.isEmpty())
        return fail(err, QStringLiteral("%1: no table named %2").arg(dir, name));
    try {
        auto table = openTable(path, password);
        csv ? dumpCsv(*table, out) : dumpAligned(*table, out);
        std::fflush(out);
        return Ok;
    } catch (const paradox::Error& e) {
        // Rows written before the failure are flushed to out before the error message is printed.
        std::fflush(out);
        return fail(err, e.message());
    }
}

} // namespace dbtool
