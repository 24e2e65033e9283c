#pragma once

#include <QString>

// Copies a file in blocks of 8192 bytes. The target is made absolute; when it
// names an existing directory the source's file name is appended. Returns
// false with "Cannot open file %s", "Cannot create file %s" or "Cannot write
// file %s" in error. Copying a file onto itself leaves it as it is. The
// target is replaced only once it is complete.
bool copyReportFile(const QString& source, const QString& target, QString* error);

// Where copyReportFile puts the copy.
QString copyTargetPath(const QString& source, const QString& target);
