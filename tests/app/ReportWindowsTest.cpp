/*
 * Checks that registerReportWindows replaces the catalogue's placeholder factories with real
 * report window classes. Each test clears the database in the shared ReportWindow services,
 * registers, creates windows by id through ReportCatalogue::instance(), checks their concrete
 * class with qobject_cast and that the window title equals the catalogue caption, then restores
 * the saved services.
 */
#include "app/ReportWindows.h"
#include "app/ReportCatalogue.h"
#include "reports/client-list/ClientListWindow.h"
#include "reports/insurance/InsuranceWindow.h"
#include "reports/ytd/YtdWindow.h"

#include <gtest/gtest.h>

#include <memory>

// Windows that exist replace their placeholder and keep the catalogue's caption.
TEST(ReportWindows, RealWindowsReplaceThePlaceholders)
{
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr; // the window must cope
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    const ReportEntry* ytd = catalogue.find(ReportIds::Ytd);
    ASSERT_NE(ytd, nullptr);
    ASSERT_TRUE(bool(ytd->factory));
    // The unique_ptr owns the created widget and deletes it at the end of the test.
    std::unique_ptr<QWidget> window(catalogue.create(ReportIds::Ytd));
    EXPECT_NE(qobject_cast<YtdWindow*>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), ytd->caption);
    ReportWindow::services() = saved;
}

TEST(ReportWindows, InsuranceReportsAndClientListsReplaceTheirPlaceholders)
{
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr;
    // A no-op showError keeps any error these windows raise without a database from opening a
    // dialog.
    ReportWindow::services().showError = [](QWidget*, const QString&) {};
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    std::unique_ptr<QWidget> ins(catalogue.create(ReportIds::Insurance));
    EXPECT_NE(qobject_cast<InsuranceWindow*>(ins.get()), nullptr);
    EXPECT_EQ(ins->windowTitle(), catalogue.find(ReportIds::Insurance)->caption);
    std::unique_ptr<QWidget> list(catalogue.create(ReportIds::ClientList));
    EXPECT_NE(qobject_cast<ClientListWindow*>(list.get()), nullptr);
    EXPECT_EQ(list->windowTitle(), catalogue.find(ReportIds::ClientList)->caption);
    ReportWindow::services() = saved;
}
