#include "app/ReportWindows.h"
#include "app/ReportCatalogue.h"
#include "reports/clist/TfrmCList.h"
#include "reports/insrpts/TfrmInsRpts.h"
#include "reports/ytd/TfrmYTD.h"

#include <gtest/gtest.h>

#include <memory>

// Windows that exist replace their placeholder and keep the catalogue's caption.
TEST(ReportWindows, RealWindowsReplaceThePlaceholders)
{
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr; // the window must cope
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    const ReportEntry* ytd = catalogue.find(ReportIds::YearToDate);
    ASSERT_NE(ytd, nullptr);
    ASSERT_TRUE(bool(ytd->factory));
    std::unique_ptr<QWidget> window(catalogue.create(ReportIds::YearToDate));
    EXPECT_NE(qobject_cast<TfrmYTD*>(window.get()), nullptr);
    EXPECT_EQ(window->windowTitle(), ytd->caption);
    ReportWindow::services() = saved;
}

TEST(ReportWindows, InsuranceReportsAndClientListsReplaceTheirPlaceholders)
{
    ReportWindow::Services saved = ReportWindow::services();
    ReportWindow::services().database = nullptr;
    ReportWindow::services().showError = [](QWidget*, const QString&) {};
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    std::unique_ptr<QWidget> ins(catalogue.create(ReportIds::InsuranceReports));
    EXPECT_NE(qobject_cast<TfrmInsRpts*>(ins.get()), nullptr);
    EXPECT_EQ(ins->windowTitle(), catalogue.find(ReportIds::InsuranceReports)->caption);
    std::unique_ptr<QWidget> list(catalogue.create(ReportIds::ClientLists));
    EXPECT_NE(qobject_cast<TfrmCList*>(list.get()), nullptr);
    EXPECT_EQ(list->windowTitle(), catalogue.find(ReportIds::ClientLists)->caption);
    ReportWindow::services() = saved;
}
