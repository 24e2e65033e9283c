#pragma once

#include <QString>
#include <QStringList>

// Text files written on Windows by the agency's tools: UTF-8 when valid,
// otherwise Windows-1252. A missing or unreadable file reads as empty.
QString readTextFile(const QString& path, bool* ok = nullptr);

// One entry per text line; CR LF and LF both end a line, and a final line
// ending does not add an empty line.
QStringList readTextLines(const QString& path, bool* ok = nullptr);

// Joins a directory and a file name with "/". Directory values may come from
// a Windows INI file, so backslashes count as separators too.
QString joinPath(const QString& dir, const QString& name);

// A directory value as it is kept: "/" separators, no trailing separator.
QString normalizeDir(const QString& dir);
