#pragma once

#include "core/StartupConfig.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>

// Reads the tables the reports use into the cache in the background, so that
// the first report does not wait for them. It works on a connection of its
// own; a report that needs a table it is reading waits for that table alone
// (the cache's lock), the others are ready or read by the report itself.
class CacheWarmer : public QObject {
    Q_OBJECT
public:
    CacheWarmer(
        const Directories& dirs, const DatabaseSettings& settings, QObject* parent = nullptr);
    ~CacheWarmer() override; // stops after the table in hand

    // Every table of the data directory, then BROKERS and the shared code
    // tables, as "alias.table".
    static QStringList tablesToWarm(const Directories& dirs);

    void start();
    void stop();
    bool isRunning() const { return thread_.isRunning(); }

signals:
    // A table is being read: its position in the list, and rows done of rows.
    void progress(const QString& table, int index, int count, qint64 done, qint64 total);
    void tableFailed(const QString& table, const QString& message);
    void finished(int tables);

private:
    void run();

    Directories dirs_;
    DatabaseSettings settings_;
    QThread thread_;
    std::atomic<bool> stop_ {false};
};
