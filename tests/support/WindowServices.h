#pragma once

#include "output/PageCanvas.h"
#include "ui/ReportWindow.h"

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

class ClientDatabase;

// What the report windows get from the program, set for one test: the
// fixture's database, a job that records the pages, errors collected, and
// settings kept under the test's own folder. restore() (or going away) puts
// the program's services back.
class WindowServices {
public:
    // The canvas a job prints on; empty gives a portrait letter page.
    using PageFactory = std::function<std::unique_ptr<PageCanvas>(ReportWindow&)>;

    WindowServices() = default;
    WindowServices(ClientDatabase& db, const QTemporaryDir& root, PageFactory page = {})
    {
        install(db, root, std::move(page));
    }
    ~WindowServices() { restore(); }
    WindowServices(const WindowServices&) = delete;
    WindowServices& operator=(const WindowServices&) = delete;

    void install(ClientDatabase& db, const QTemporaryDir& root, PageFactory page = {})
    {
        restore();
        saved_ = ReportWindow::services();
        installed_ = true;
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        ReportWindow::Services& s = ReportWindow::services();
        s.database = &db;
        s.disclaimerLines = &disclaimer;
        s.runJob = [this, page = std::move(page)](ReportWindow& w) {
            ++jobs;
            const std::unique_ptr<PageCanvas> canvas
                = page ? page(w) : std::make_unique<PageCanvas>();
            canvas->beginReport();
            w.printReport(*canvas);
            canvas->endReport();
            printed = canvas->takeDocument();
        };
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
    }
    void restore()
    {
        if (!installed_)
            return;
        ReportWindow::services() = saved_;
        qunsetenv("MERIVANE_CONFIG_DIR");
        installed_ = false;
    }

    // A landscape letter page for every job.
    static PageFactory landscape()
    {
        return [](ReportWindow&) {
            return std::make_unique<PageCanvas>(PaperSize::Letter, Orientation::Landscape);
        };
    }

    // Every text line of the last printout, page by page.
    QStringList printedLines() const
    {
        QStringList lines;
        for (int p = 1; p <= printed.pageCount(); ++p)
            lines << printed.textLines(p);
        return lines;
    }

    QStringList disclaimer = {"Values are not guaranteed."};
    int jobs = 0;
    PageDocument printed;
    QStringList errors;

private:
    ReportWindow::Services saved_;
    bool installed_ = false;
};
