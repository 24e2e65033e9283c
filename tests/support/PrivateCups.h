#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A print server of the test's own: cupsd on a socket in a temporary
// directory, with its own configuration, spool and log, and one cups-pdf
// queue that writes each job as a PDF file into outputDir(). Programs reach
// it through CUPS_SERVER (set by start(), for this process and its children).
//
// cups-pdf reads its settings only from /etc/cups/cups-pdf-<queue>.conf, so
// start() writes that one file for its uniquely named queue and stop()
// removes it. Needs root (cupsd runs its backends as root), cupsd and the
// cups-pdf backend; problem() says what is missing when start() fails.
class PrivateCups {
public:
    PrivateCups() = default;
    ~PrivateCups();
    PrivateCups(const PrivateCups&) = delete;
    PrivateCups& operator=(const PrivateCups&) = delete;

    bool start();
    void stop();

    QString queue() const { return queue_; }
    QString socket() const;
    QString outputDir() const;
    QString problem() const { return problem_; }
    QString errorLog() const;

    // The PDF file of the next finished job (waits up to two minutes, the
    // time a loaded machine may need to run the filters); empty when none came.
    QString waitForJob();
    // The document a job handed to the server (jobs count from 1), kept
    // after the job: what the program sent, before the queue's filters.
    QString jobDocument(int job) const;

private:
    bool fail(const QString& why);
    bool run(const QString& program, const QStringList& args);

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess cupsd_;
    QString queue_;
    QString pdfConf_;
    QString problem_;
    int seen_ = 0; // jobs already handed out
};

// Page size (points), rotation and count of a PDF, as pdfinfo reads them.
struct PdfPageInfo {
    double width = 0, height = 0;
    int rotation = 0;
    bool landscape() const { return (rotation % 180 == 0) ? width > height : height > width; }
};
QList<PdfPageInfo> pdfPageInfo(const QString& pdf);
