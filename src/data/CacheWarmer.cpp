/*
 * Mirrors the tables listed by tablesToWarm on a QThread of its own, through a separate
 * ClientDatabase that is constructed on that thread. run() is connected directly to the thread's
 * started signal, so it executes on the worker thread and emits its signals from there. stop()
 * sets an atomic flag and then waits for the thread to end. run() checks the flag between tables
 * and inside the progress callback.
 */
#include "CacheWarmer.h"

#include "ClientDatabase.h"
#include "DatabaseError.h"

#include <QDir>
#include <QFileInfo>

CacheWarmer::CacheWarmer(const Directories& dirs, const DatabaseSettings& settings, QObject* parent)
    : QObject(parent)
    , dirs_(dirs)
    , settings_(settings)
{
    connect(
        &thread_, &QThread::started, this, [this] { run(); }, Qt::DirectConnection);
}

CacheWarmer::~CacheWarmer()
{
    stop();
}

QStringList CacheWarmer::tablesToWarm(const Directories& dirs)
{
    QStringList tables;
    const auto add = [&](const QString& alias, const QString& dir, const QStringList& only) {
        if (dir.isEmpty())
            return;
        const QStringList files = QDir(dir).entryList(QDir::Files, QDir::Name);
        for (const QString& file : files) {
            const QFileInfo info(file);
            // Only files with a .db suffix in any letter case count. The table name is everything
            // before the last dot.
            if (info.suffix().compare(QLatin1String("db"), Qt::CaseInsensitive) != 0)
                continue;
            if (!only.isEmpty() && !only.contains(info.completeBaseName(), Qt::CaseInsensitive))
                continue;
            tables << alias + QLatin1Char('.') + info.completeBaseName();
        }
    };
    add(QStringLiteral("DbMain"), dirs.DataDir, {});
    add(QStringLiteral("DBBrenvox"), dirs.SystemDir, {QStringLiteral("BROKERS")});
    add(QStringLiteral("dbShared"), dirs.SharedDir,
        {QStringLiteral("RECCODE"), QStringLiteral("CUSIP")});
    return tables;
}

void CacheWarmer::start()
{
    stop_ = false;
    thread_.start(QThread::LowPriority);
}

void CacheWarmer::stop()
{
    stop_ = true;
    thread_.quit();
    thread_.wait();
}

void CacheWarmer::run()
{
    const QStringList tables = tablesToWarm(dirs_);
    int warmed = 0;
    try {
        ClientDatabase db(dirs_, settings_);
        for (int i = 0; i < tables.size() && !stop_; ++i) {
            const QString& qualified = tables[i];
            const qsizetype dot = qualified.indexOf(QLatin1Char('.'));
            const QString alias = qualified.left(dot);
            const QString table = qualified.mid(dot + 1);
            db.setProgressHandler([&](const QString&, qint64 done, qint64 total) {
                // Throwing out of the progress callback aborts the copy in hand. The per-table
                // catch reports it as a failure, and the loop then ends because stop_ is set.
                if (stop_)
                    throw DatabaseError(QStringLiteral("stopped")); // the copy is left as it was
                emit progress(table, i + 1, int(tables.size()), done, total);
            });
            emit progress(table, i + 1, int(tables.size()), 0, 0);
            try {
                db.ensureTable(table, alias);
                ++warmed;
            } catch (const DatabaseError& e) {
                emit tableFailed(table, e.message()); // the report that needs it will say so
            }
        }
    } catch (const DatabaseError& e) {
        // A failure to open the connection itself is reported with an empty table name, and
        // finished still follows.
        emit tableFailed(QString(), e.message());
    }
    emit finished(warmed);
    thread_.quit();
}
