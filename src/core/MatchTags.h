#pragma once

#include <QString>

// The tag test behind the "Include Tag" / "Exclude Tag" client filters. Both
// lists are comma-separated; empty pieces are dropped, spaces are kept, and
// items compare without regard to case. Yes when nothing is wanted; otherwise
// yes exactly when the client's list holds every wanted item.
bool matchTags(const QString& wanted, const QString& clientTags);

// The "Include Tag:" / "Exclude Tag:" client filter: a client is reported when
// the include text is empty or matches its tags, and the exclude text is
// empty or does not match them (left out only when it carries every exclude tag).
bool passesTagFilter(const QString& include, const QString& exclude, const QString& clientTags);
