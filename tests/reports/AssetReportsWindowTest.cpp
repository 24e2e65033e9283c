/*
 * Tests for the asset reports window. The fixture installs window services whose page factory
 * picks the orientation from the style of the window's last options, and it seeds three stock
 * holdings and one annuity. Each test gets its window from window(), which stops the widget from
 * deleting itself on close and collects information messages instead of showing them. The tests
 * then drive the controls and check the defaults, the printed options, totals and lines, which
 * choices are stored between windows, scratch-table cleanup on close, and the catalogue entry.
 */
#include "AssetReportsFixture.h"

#include "app/ReportCatalogue.h"
#include "app/ReportWindows.h"
#include "data/ScratchTable.h"
#include "reports/asset-reports/AssetReportsWindow.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

class AssetReportsWindowTest : public AssetReportsFixture, protected WindowServices {
protected:
    void SetUp() override
    {
        AssetReportsFixture::SetUp();
        // The factory reads lastOptions() from the window being printed, so each print job's
        // orientation follows the style chosen for that job. The static_cast requires every window
        // printed through these services to be an AssetReportsWindow.
        install(db(), root, [](ReportWindow& w) {
            return std::make_unique<PageCanvas>(PaperSize::Letter,
                assetStyleOrientation(static_cast<AssetReportsWindow&>(w).lastOptions().style));
        });
        // The stock values 100, 7 and 9 add up to the 116 fund subtotal in the print test; adding
        // the annuity's 50 gives the 166 grand total.
        write(DemoTable::Stock,
            {holding(1, "S1", 100), holding(2, "S2", 7, {}, 1), holding(3, "S3", 9, {}, 2)});
        write(DemoTable::Annuity, {holding(1, "A1", 50)});
    }
    std::unique_ptr<AssetReportsWindow> window()
    {
        auto w = std::make_unique<AssetReportsWindow>();
        // The unique_ptr owns the widget, so deleting on close would free it a second time when
        // the pointer goes out of scope.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        // Messages land in `information` rather than in a box, so a test can read them after the
        // call.
        w->informationBox = [this](const QString& text) { information << text; };
        return w;
    }

    QStringList information;
};

TEST_F(AssetReportsWindowTest, OpensWithItsControlsAndDefaults)
{
    const auto w = window();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Asset Reports");
    EXPECT_EQ(w->settingsSection(), "Asset Reports");
    EXPECT_EQ(w->CBReportStyle->count(), 3);
    EXPECT_EQ(w->CBReportStyle->currentText(), "Combined Asset");
    EXPECT_EQ(w->CBReportStyle->itemText(2), "Investment Performance");
    for (QCheckBox* box :
        {w->cbPolicy, w->cbAnnuity, w->cbStock, w->cbVann, w->cbVlife, w->cbOassets})
        EXPECT_TRUE(box->isChecked()) << box->objectName().toStdString();
    EXPECT_EQ(w->cbStock->text(), "Stocks / Funds");
    EXPECT_TRUE(w->rbOwner->isChecked());
    EXPECT_EQ(w->statusPanel(1)->text(), "Asset Reports [Brenvox Software]");
    ASSERT_NE(w->picker, nullptr);
    EXPECT_EQ(w->picker->rowCount(), 2); // primary clients only
    EXPECT_EQ(w->picker->currentClient(), (ClientKey {1, 0}));
    EXPECT_EQ(w->picker->dependents().size(), 2);
    w->close();
}

TEST_F(AssetReportsWindowTest, PrintsTheChosenClientDependentsStyleAndCategories)
{
    const auto w = window();
    w->show();
    w->CBReportStyle->setCurrentIndex(1);
    w->cbAnnuity->setChecked(false);
    w->rbRegistration->setChecked(true);
    QTest::mouseClick(w->findChild<QPushButton*>("cmdAllDependents"), Qt::LeftButton);
    w->cmdPrintClick();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const AssetReportsOptions& o = w->lastOptions();
    EXPECT_EQ(o.clientId, 1);
    EXPECT_EQ(o.dependents, QList<int>({1, 2}));
    EXPECT_EQ(o.style, AssetReportStyle::DetailedInvestment);
    EXPECT_TRUE(o.registration);
    EXPECT_FALSE(o.printed(AssetCategory::FixedAnnuities));
    // 100 + 7 + 9 in funds and the unchecked annuity's 50.
    EXPECT_DOUBLE_EQ(w->lastTotals().AssetGrandTotal, 166);
    const QStringList lines = printedLines();
    EXPECT_TRUE(lines.contains("Mutual Fund Subtotal: $116.00"));
    EXPECT_FALSE(lines.contains("FIXED ANNUITIES:"));
    EXPECT_TRUE(lines.contains("TOTAL ASSETS:     $166.00"));
    EXPECT_EQ(printed.page(1).orientation, Orientation::Landscape);
    w->close();
}

TEST_F(AssetReportsWindowTest, ChoicesAreStoredAndTheStyleStartsAtCombinedAsset)
{
    {
        // The inner scope closes and destroys the first window before the second is built, so the
        // second starts only from what was stored.
        const auto w = window();
        w->show();
        w->cbPolicy->setChecked(false);
        w->cbVlife->setChecked(false);
        w->CBReportStyle->setCurrentIndex(2);
        w->rbRegistration->setChecked(true);
        w->close();
    }
    const auto w = window();
    w->show();
    EXPECT_FALSE(w->cbPolicy->isChecked());
    EXPECT_FALSE(w->cbVlife->isChecked());
    EXPECT_TRUE(w->cbStock->isChecked());
    EXPECT_EQ(w->CBReportStyle->currentIndex(), 0);
    EXPECT_TRUE(w->rbOwner->isChecked()); // the print option is not kept
    w->close();
}

TEST_F(AssetReportsWindowTest, ClosingDropsTheScratchTables)
{
    const auto w = window();
    w->show();
    w->cmdPrintClick();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(ScratchTable::exists(db(), "OTemp"));
    EXPECT_TRUE(ScratchTable::exists(db(), "sTemp"));
    w->close();
    // Every category's scratch table is checked, not just the two seen after printing, so any
    // table left behind by close() fails.
    for (int i = 0; i < AssetCategoryCount; ++i)
        EXPECT_FALSE(ScratchTable::exists(db(), assetreports::scratchTableName(AssetCategory(i))));
}

TEST_F(AssetReportsWindowTest, ReplacesItsPlaceholderInTheCatalogue)
{
    registerReportWindows();
    const ReportCatalogue& catalogue = ReportCatalogue::instance();
    const ReportEntry* entry = catalogue.find(ReportIds::AssetReports);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(bool(entry->factory));
    std::unique_ptr<QWidget> created(catalogue.create(ReportIds::AssetReports));
    auto* w = qobject_cast<AssetReportsWindow*>(created.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), entry->caption);
    // The window is owned by `created` and never closed here; the attribute keeps a later close
    // from deleting it under the unique_ptr.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
}
