#pragma once

#include <QString>
#include <QStringList>

// The text lists report windows share for the life of the process.
struct AppLists {
    QStringList EmailAttachments;
    QStringList WarningList;
    QStringList AboutReportLines;
    QStringList DisclaimerLines;
    QStringList SelectedProducts;

    // Fills DisclaimerLines from Disclaim.txt in programDir; a missing file
    // leaves the list empty. Returns whether the file was read.
    bool loadDisclaimer(const QString& programDir);
    void clear();
};

AppLists& appLists();
