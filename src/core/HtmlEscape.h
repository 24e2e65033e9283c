#pragma once

#include <QString>

// Escapes & < > " ' and writes characters outside ASCII as &#N; so the
// result is plain us-ascii HTML text.
QString htmlEscape(const QString& text);
