#pragma once

#include "output/ReportCanvas.h"

#include <QCommandLineParser>
#include <QDate>
#include <QString>

#include <stdexcept>

// A problem with the command line or the run, told to the user as one line.
// Usage errors (unknown report, bad option value) exit with 2, the rest with 1.
class CliError : public std::runtime_error {
public:
    enum Kind { Usage = 2, Failure = 1 };
    explicit CliError(const QString& message, Kind kind = Usage)
        : std::runtime_error(message.toStdString())
        , kind_(kind)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    int exitCode() const { return int(kind_); }

private:
    Kind kind_;
};

// A strict YYYY-MM-DD date; invalid for anything else.
QDate parseIsoDate(const QString& text);

// The parsed command line as a report command sees it: its own flags with
// checked conversions, and the values every report shares.
class CliOptions {
public:
    CliOptions(const QCommandLineParser& parser, QDate today, Orientation orientation);

    bool isSet(const QString& name) const { return parser_.isSet(name); }
    QString value(const QString& name) const { return parser_.value(name); }
    QStringList values(const QString& name) const { return parser_.values(name); }
    // The option's value as a whole number within [min, max], or fallback when
    // the option is not given. Throws CliError for anything else.
    int integer(const QString& name, int fallback, int min = INT_MIN, int max = INT_MAX) const;
    // The option's value as YYYY-MM-DD, or fallback. Throws CliError.
    QDate date(const QString& name, QDate fallback = {}) const;

    QDate today() const { return today_; } // --today, else the real date
    Orientation orientation() const { return orientation_; } // --landscape / --portrait

private:
    const QCommandLineParser& parser_;
    QDate today_;
    Orientation orientation_;
};
