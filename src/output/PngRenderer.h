#pragma once

#include "output/PageDocument.h"

#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

// Pages as pictures: one image per page, white paper, written as
// page-001.png, page-002.png ... into a directory. Each file is written whole
// or not at all (see OutputFile).
//
// A long report is written page by page while it is recorded: construct the
// renderer first (an unwritable directory is found then), hand it each
// finished page and finish() it.
class PngRenderer {
public:
    static QImage renderPage(const PageDocument& doc, int number, double dpi);
    static QImage renderPage(const PageDocument& doc, const Page& page, double dpi);
    // Writes every page of doc into dir (created when missing) and returns the
    // file paths. Throws RenderError when a file cannot be written.
    static QStringList write(const PageDocument& doc, const QString& dir, double dpi = 150);

    // Creates dir when missing; throws RenderError when it cannot be written.
    explicit PngRenderer(const QString& dir, double dpi = 150);
    void addPage(const PageDocument& doc, const Page& page);
    // Removes the page files an earlier, longer run left in the directory
    // (page files this run did not write; nothing else) and returns the files
    // written, in page order.
    QStringList finish();

    static QString pageFileName(int number);

private:
    QString dir_;
    double dpi_;
    QStringList files_;
};
