#pragma once

#include <QString>

// Text from the database as it may stand on a page: a TAB, line break or other
// control character in it becomes a space, so it can never move to another
// tab stop or line.
QString pageText(const QString& text);
