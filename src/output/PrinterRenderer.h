#pragma once

#include "output/PageDocument.h"

#include <QString>
#include <QStringList>

class QPrinter;

// Sends a finished document to a printer (CUPS where the machine has it).
// Throws RenderError when there is no such printer or printing fails.
class PrinterRenderer {
public:
    static QStringList availablePrinters();
    // An empty name means the default printer.
    static void print(const PageDocument& doc, const QString& printerName = QString(),
        const QString& jobName = QStringLiteral("Merivane report"));
    // Paints on a printer already set up (the print dialog's choice).
    static void print(const PageDocument& doc, QPrinter& printer);
};
