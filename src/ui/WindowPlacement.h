#pragma once

#include <QString>

class QWidget;
class SettingsStore;

// A window's place in the settings store.
void savePlacement(SettingsStore& store, const QString& section, const QWidget& window);
// Puts the window back, kept on a screen that exists now; false when the
// store holds no place for it.
bool restorePlacement(const SettingsStore& store, const QString& section, QWidget& window);
// Centres the window on the anchor's screen (the primary one without an
// anchor), no larger than that screen.
void centreWindow(QWidget& window, const QWidget* anchor);
