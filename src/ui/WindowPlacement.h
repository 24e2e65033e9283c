#pragma once

#include <QString>

class QWidget;
class SettingsStore;

// A window's place in the settings store.
void savePlacement(SettingsStore& store, const QString& section, const QWidget& window);
// Puts the window back, kept on a screen that exists now.
void restorePlacement(const SettingsStore& store, const QString& section, QWidget& window);
