#pragma once

#include "output/FontRole.h"
#include "output/ReportStatus.h"

#include <QDate>
#include <QStringList>

class ClientDatabase;
class ReportCanvas;
struct RunRecord;

// What a print routine needs from outside the report: the client database,
// the window's font roles, the disclaimer lines, the status face, and today's
// date (injected so that a report can be reproduced and tested).
struct ReportContext {
    ClientDatabase* database = nullptr;
    FontRoles fonts = FontRoles::clientReport();
    QStringList DisclaimerLines;
    ReportStatus* status = nullptr; // may be null: nothing to tell
    QDate today = QDate::currentDate();
    QStringList* WarningList = nullptr; // where data problems are reported, if anywhere
    RunRecord* runRecord = nullptr; // the run log's record of this run, if kept

    // Tells the run log how many rows a section printed.
    void countRows(const QString& section, qint64 n) const;

    void assignFont(ReportCanvas& canvas, const QString& role) const;
    bool cancelRequested() const { return status && status->cancelRequested(); }
};
