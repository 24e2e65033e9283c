/*
 * Exercises the Insurance Reports and Client List windows end to end over AssetReportsFixture's
 * agency. WindowServices supplies the jobs counter, the errors list and printedLines() that the
 * tests read. SetUp copies the two shipped definition files into the test root, makes that root
 * the program directory, installs the services and writes two policies. TearDown restores the
 * services and the previous program directory. The tests cover printing the client a search found,
 * switching and keeping the report choice, a missing definition file, building sort and where
 * lists and storing them, and a stored condition that cannot be parsed.
 */
#include "AssetReportsFixture.h"

#include "core/ProgramDir.h"
#include "output/SettingsStore.h"
#include "reports/client-list/ClientListWindow.h"
#include "reports/insurance/InsuranceWindow.h"
#include "support/TestPaths.h"
#include "support/WindowServices.h"
#include "ui/ClientPicker.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The Insurance Reports and Client Lists windows over the small agency, with
// the shipped definition files in the program directory.
class ListWindows : public AssetReportsFixture, protected WindowServices {
protected:
    void SetUp() override
    {
        AssetReportsFixture::SetUp();
        // The definitions are copied from the source tree into the root, so a test may delete one
        // without touching the originals.
        for (const char* f : {"insurrpt.rav", "CReport.rav"})
            QFile::copy(sourceDir() + "/src/output/definitions/" + f, root.filePath(f));
        savedProgramDir = programDir();
        // The previous program directory is saved first so TearDown can put it back.
        setProgramDir(root.path());
        install(db(), root);
        ReportWindow::services().disclaimerLines = nullptr; // the lists print none
        // Premiums of 12.50 and 7.00 let a printed total show which policy was counted.
        write(DemoTable::Policy,
            {holding(1, "POL-1", 10, {{"AnnualPremium", 12.5}}),
                holding(1, "POL-B", 20, {{"AnnualPremium", 7.0}}, 0, 2)});
    }
    void TearDown() override
    {
        restore();
        setProgramDir(savedProgramDir);
    }
    template <class W> std::unique_ptr<W> window()
    {
        auto w = std::make_unique<W>();
        // With delete-on-close off, close() leaves the object owned by the unique_ptr, which then
        // deletes it exactly once.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        return w;
    }

    QString savedProgramDir;
};

TEST_F(ListWindows, InsuranceReportsPrintsTheClientTheSearchFound)
{
    const auto w = window<InsuranceWindow>();
    w->show();
    EXPECT_EQ(w->windowTitle(), "Insurance Reports");
    EXPECT_EQ(w->selectedReport(), "InsList");
    ASSERT_NE(w->picker, nullptr);
    // The search "bak" selects client {2, 0}, and printing uses that client, whose only policy
    // totals $7.00.
    w->picker->searchBox()->setText("bak");
    w->cmdPrintClick();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w->lastOptions().client, (ClientKey {2, 0}));
    EXPECT_TRUE(printedLines().contains("Policies: 1 Total annual premium: $7.00"));
    // A real mouse click on the radio button switches the selected report to ValList.
    QTest::mouseClick(w->optProjectedValues, Qt::LeftButton);
    EXPECT_EQ(w->selectedReport(), "ValList");
    w->cmdPrintClick();
    EXPECT_TRUE(printedLines().contains("Projected Values"));
    w->close();
}

TEST_F(ListWindows, InsuranceReportsKeepsProjectedValues)
{
    {
        const auto w = window<InsuranceWindow>();
        w->show();
        // The choice made before close is the one the next window shows.
        w->optProjectedValues->setChecked(true);
        w->close();
    }
    const auto w = window<InsuranceWindow>();
    w->show();
    EXPECT_TRUE(w->optProjectedValues->isChecked());
    EXPECT_EQ(w->selectedReport(), "ValList");
    w->close();
}

TEST_F(ListWindows, AMissingDefinitionFileIsNamedAtCreationAndAtEachPrint)
{
    // The definition is removed before the window exists. The error therefore appears at show and
    // again at each print, and no job runs.
    QFile::remove(root.filePath("insurrpt.rav"));
    const auto w = window<InsuranceWindow>();
    w->show();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith("insurrpt.rav: the report definition file is missing"));
    w->cmdPrintClick();
    EXPECT_EQ(jobs, 0);
    ASSERT_EQ(errors.size(), 2);
    // The message at print repeats the one given at creation word for word.
    EXPECT_EQ(errors[1], errors[0]);
    w->close();
}

TEST_F(ListWindows, ClientListsComposesTheQueryAndKeepsTheLists)
{
    {
        const auto w = window<ClientListWindow>();
        w->show();
        EXPECT_EQ(w->windowTitle(), "Client List");
        EXPECT_EQ(w->lstSortOpts->currentItem()->text(), "AgentName");
        EXPECT_EQ(w->lstWhereOpts->currentItem()->text(), "AgentName");
        EXPECT_EQ(w->cboSortOrder->currentText(), "From Least to Greatest");
        EXPECT_EQ(w->cboQueryOpts->currentText(), "Equals");
        // Rows are located through sortFields().indexOf, so the test does not depend on the list
        // order.
        w->lstSortOpts->setCurrentRow(clientlist::sortFields().indexOf("LastName"));
        w->cmdAddSortClick();
        // Adding the same sort field twice keeps one entry, while the where clause added twice
        // below is kept twice.
        w->cmdAddSortClick();
        w->lstWhereOpts->setCurrentRow(clientlist::whereFields().indexOf("LastName"));
        // Index 1 is the ">" operator, as the stored text LastName > "A"" shows.
        w->cboQueryOpts->setCurrentIndex(1);
        // The value holds a double quote. The stored condition wraps it in quotes and leaves the
        // inner quote as typed.
        w->txtClause->setText("A\"");
        w->cmdAddWhereClick();
        w->cmdAddWhereClick();
        EXPECT_EQ(w->lstSortStrings->count(), 1);
        EXPECT_EQ(w->lstWhereStrings->count(), 2);
        w->cmdRemoveWhereClick(); // nothing selected: nothing removed
        EXPECT_EQ(w->lstWhereStrings->count(), 2);
        w->lstWhereStrings->setCurrentRow(1);
        // Only a selected row is removed, so the second copy goes and one condition remains.
        w->cmdRemoveWhereClick();
        // The report switches to QuadReport, yet after reopening the simple list is checked again.
        // The sort and where lists are what persist.
        QTest::mouseClick(w->chkQuadrant, Qt::LeftButton);
        EXPECT_EQ(w->selectedReport(), "QuadReport");
        w->close();
    }
    const auto w = window<ClientListWindow>();
    w->show();
    EXPECT_TRUE(w->chkSimpleList->isChecked());
    EXPECT_EQ(w->selectedReport(), "ClientList");
    EXPECT_EQ(w->choices().sortStrings, QStringList({"LastName"}));
    EXPECT_EQ(w->choices().whereStrings, QStringList({"LastName > \"A\"\""}));
    EXPECT_EQ(w->lstWhereStrings->item(0)->text(), "LastName > \"A\"\"");
    w->cmdPrintClick();
    ASSERT_EQ(jobs, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList lines = printedLines();
    // Adams and Baker; the dependents have no last name.
    EXPECT_TRUE(lines.contains("Clients listed: 2")) << lines.join('|').toStdString();
    w->close();
}

TEST_F(ListWindows, AStoredConditionThatCannotBeReadIsReportedAndNotRun)
{
    {
        SettingsStore store;
        // The stored condition is in a form the window cannot parse. Printing names it in an error
        // and runs no job.
        store.writeStrings("Client List", "lstWhereStrings.Items", {"City = Boston"});
        store.sync();
    }
    const auto w = window<ClientListWindow>();
    w->show();
    w->cmdPrintClick();
    EXPECT_EQ(jobs, 0);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("\"City = Boston\" cannot be read")) << errors[0].toStdString();
    w->close();
}
