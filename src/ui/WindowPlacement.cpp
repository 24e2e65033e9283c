/*
 * Stores and restores a window's normal geometry and maximized flag in a SettingsStore section,
 * and centres windows on a screen. Restoring clamps the saved rectangle to a screen that exists
 * now before it reapplies the maximized state.
 */
#include "ui/WindowPlacement.h"

#include "output/SettingsStore.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

void savePlacement(SettingsStore& store, const QString& section, const QWidget& window)
{
    store.writePlacement(section, {window.normalGeometry(), window.isMaximized()});
}

void centreWindow(QWidget& window, const QWidget* anchor)
{
    const QScreen* screen = anchor ? anchor->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    QRect r(QPoint(), window.size().boundedTo(avail.size()));
    r.moveCenter(avail.center());
    window.setGeometry(r);
}

bool restorePlacement(const SettingsStore& store, const QString& section, QWidget& window)
{
    const auto p = store.readPlacement(section);
    if (!p)
        return false;
    QRect r = p->normalGeometry;
    const QScreen* screen = QGuiApplication::screenAt(r.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) { // a window saved on a screen that is gone comes back on this one
        const QRect avail = screen->availableGeometry();
        // The size is bounded before the position, which keeps each clamp range valid: on an
        // available area running from x 0 to 1919, a 600-wide window saved at left 1800 moves to
        // left 1320 (1919 - 600 + 1).
        r.setSize(r.size().boundedTo(avail.size()));
        r.moveLeft(std::clamp(r.left(), avail.left(), avail.right() - r.width() + 1));
        r.moveTop(std::clamp(r.top(), avail.top(), avail.bottom() - r.height() + 1));
    }
    window.setGeometry(r);
    if (p->maximized)
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    return true;
}
