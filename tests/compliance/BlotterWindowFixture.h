/*
 * A base fixture for the blotter window tests. It saves and then replaces ReportWindow services
 * and ComplianceHooks so that a print job renders the window's report into a Letter landscape
 * PageCanvas and keeps the document in printed. Errors, information messages and e-mail attachment
 * lists are collected for the tests to inspect. TearDown restores the saved services and hooks.
 */
#pragma once

#include "BlotterFixture.h"

#include "compliance/ComplianceWindow.h"

// The blotter windows with their desktop replaced: jobs print into a page
// model, messages and dialogs are recorded.
class BlotterWindowFixture : public BlotterFixture {
protected:
    void SetUp() override
    {
        BlotterFixture::SetUp();
        qputenv("MERIVANE_CONFIG_DIR", root.filePath("config").toUtf8());
        savedServices = ReportWindow::services();
        savedHooks = ComplianceHooks::current();
        ReportWindow::Services& s = ReportWindow::services();
        s.database = &db();
        // The window writes its about lines through this pointer into about, replacing what the
        // test put there.
        s.aboutReportLines = &about;
        // Each job bumps jobs and overwrites printed, so tests see only the latest job's pages and
        // can tell from jobs whether a click started a job at all.
        s.runJob = [this](ReportWindow& w) {
            ++jobs;
            PageCanvas page(PaperSize::Letter, Orientation::Landscape);
            page.beginReport();
            w.printReport(page);
            page.endReport();
            printed = page.takeDocument();
        };
        s.showError = [this](QWidget*, const QString& text) { errors << text; };
        ComplianceHooks& h = ComplianceHooks::current();
        h.inform = [this](QWidget*, const QString& text) { information << text; };
        h.showEmail = [this](QWidget*, const QStringList& files) { mailed << files; };
    }
    void TearDown() override
    {
        ReportWindow::services() = savedServices;
        ComplianceHooks::current() = savedHooks;
        qunsetenv("MERIVANE_CONFIG_DIR");
    }

    ReportWindow::Services savedServices;
    ComplianceHooks savedHooks;
    int jobs = 0;
    PageDocument printed;
    QStringList errors, information, about;
    QList<QStringList> mailed;
};
