#pragma once

#include <QString>

// Sender, SMTP server and greeting name, kept in "email.ini" in the program
// directory (section "Settings"). Missing keys read as empty texts.
struct EmailSettings {
    QString Address; // sender (From)
    QString HostName; // SMTP server, "host" or "host:port"
    QString UserName; // name sent to the server in its greeting

    static QString filePath(const QString& programDir);
    static bool exists(const QString& programDir);
    static EmailSettings load(const QString& programDir);

    // Writes the three keys into the file, keeping any other sections and
    // keys it holds. Returns false with a message naming the file on failure.
    bool save(const QString& programDir, QString* error = nullptr) const;

    bool operator==(const EmailSettings&) const = default;
};
