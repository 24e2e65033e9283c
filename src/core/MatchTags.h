#pragma once

#include <QString>

// The tag test behind the "Include Tag" / "Exclude Tag" client filters. Both
// lists are comma-separated; empty pieces are dropped, spaces are kept, and
// items compare without regard to case. Yes when nothing is wanted; otherwise
// yes exactly when the client's list holds every wanted item.
bool MatchTags(const QString& wanted, const QString& clientTags);

// The "Include Tag" / "Exclude Tag" filter: a client passes when the include
// list is empty or matches, and the exclude list is empty or does not match
// (so only a client carrying every exclude tag is left out).
bool PassesTagFilter(const QString& include, const QString& exclude, const QString& clientTags);
