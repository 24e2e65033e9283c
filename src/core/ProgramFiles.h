#pragma once

#include <QString>

// Where this program keeps files of its own, apart from the client
// database: reports never write over them (see outputRefusal).

// MERIVANE_CONFIG_DIR/merivane.ini when set, else merivane.ini in the user's
// configuration directory.
QString settingsFilePath();
// MERIVANE_RUN_LOG when set, else report-history.jsonl beside the settings.
QString runLogFilePath();
// The private directory as configured, or the user's cache location.
QString privateDirOrFallback(const QString& privateDir);
// The mirror of the client tables and the runs' scratch stores.
QString cacheDirectory(const QString& privateDir);
QString scratchDirectory(const QString& privateDir);
