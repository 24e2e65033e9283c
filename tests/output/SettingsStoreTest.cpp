/*
 * Tests SettingsStore, an INI file of per-window choices grouped by section and key, with typed
 * reads and writes for booleans, integers, text, string lists, fonts, font roles and window
 * placements. Each test works on a file in a temporary directory, below a sub-directory that does
 * not exist yet. Reads fall back to the caller's default when a value is missing or cannot be
 * parsed, and a saved placement is brought back onto a visible screen.
 */
#include "output/SettingsStore.h"
#include "ui/WindowPlacement.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The temporary directory is removed after each test, and file() points below a "sub" directory
// that the store must create.
class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath("sub/merivane.ini"); }
};

TEST_F(SettingsStoreTest, DefaultPathFollowsTheEnvironment)
{
    const QByteArray old = qgetenv("MERIVANE_CONFIG_DIR");
    // defaultPath() must build its path from this variable; the old value is put back afterwards
    // so that later tests see the environment as it was.
    qputenv("MERIVANE_CONFIG_DIR", dir.path().toUtf8());
    EXPECT_EQ(SettingsStore::defaultPath(), dir.filePath("merivane.ini"));
    qputenv("MERIVANE_CONFIG_DIR", old);
}

TEST_F(SettingsStoreTest, EveryKindOfItemSurvivesAReopen)
{
    // Only the title role is changed, so rereading also checks that the untouched Body role comes
    // back equal.
    FontRoles roles = FontRoles::clientReport();
    FontSpec title = roles.font("ReportTitle");
    title.name = "Times New Roman";
    title.size = 16.5;
    title.color = QColor(0, 0, 128);
    title.underline = true;
    roles.setFont("ReportTitle", title);
    {
        SettingsStore store(file());
        store.writeBool("Year To Date Report", "chkGraph.Checked", true);
        store.writeInt("Year To Date Report", "prodGroup.ItemIndex", 2);
        store.writeText("TfrmTradeBlotter", "dateStart.Text", "1/5/2007");
        // The list has a comma inside one item and an empty last item, and both must come back
        // unchanged.
        store.writeStrings("Client List", "lstSortStrings.Items", {"LastName", "Zip, City", ""});
        store.writeFontRoles("Year To Date Report", roles);
        store.writePlacement("TfrmCrossPost", {QRect(10, 20, 300, 200), true});
        ASSERT_TRUE(store.sync());
    }
    SettingsStore store(file());
    EXPECT_TRUE(store.readBool("Year To Date Report", "chkGraph.Checked", false));
    EXPECT_EQ(store.readInt("Year To Date Report", "prodGroup.ItemIndex", -1), 2);
    EXPECT_EQ(store.readText("TfrmTradeBlotter", "dateStart.Text", {}), "1/5/2007");
    EXPECT_EQ(store.readStrings("Client List", "lstSortStrings.Items"),
        QStringList({"LastName", "Zip, City", ""}));
    FontRoles loaded = FontRoles::clientReport();
    store.readFontRoles("Year To Date Report", loaded);
    EXPECT_EQ(loaded.font("ReportTitle"), title);
    EXPECT_EQ(loaded.font("Body"), roles.font("Body"));
    const auto placement = store.readPlacement("TfrmCrossPost");
    ASSERT_TRUE(placement);
    EXPECT_EQ(*placement, WindowPlacement({QRect(10, 20, 300, 200), true}));
}

TEST_F(SettingsStoreTest, MissingOrDamagedValuesReadAsDefaults)
{
    QDir().mkpath(dir.filePath("sub"));
    QFile f(file());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // QSettings writes section names with spaces percent-encoded, so this section reads as
    // "Portfolio Performance".
    f.write("[Portfolio%20Performance]\n"
            "chkName.Checked=maybe\n"
            "grpPercentChange.ItemIndex=abc\n"
            "Body.Font\\Name=Arial\n"
            "Body.Font\\Size=-3\n"
            "lstWhereStrings.Items\\Count=3\n"
            "lstWhereStrings.Items\\Item0=a\n");
    f.close();
    SettingsStore store(file());
    const QString s = "Portfolio Performance";
    // "maybe" is not a boolean, so the default, true, comes back; "abc" likewise gives the default
    // 1.
    EXPECT_TRUE(store.readBool(s, "chkName.Checked", true));
    EXPECT_EQ(store.readInt(s, "grpPercentChange.ItemIndex", 1), 1);
    // A negative size makes the whole font unreadable, rather than a font with a bad size.
    EXPECT_FALSE(store.readFont(s, "Body.Font"));
    // The count says 3 but only Item0 exists; the missing items are left out, not read as empty
    // strings.
    EXPECT_EQ(store.readStrings(s, "lstWhereStrings.Items"), QStringList {"a"});
    EXPECT_EQ(store.readText(s, "dateEnd.Text", "fallback"), "fallback");
    EXPECT_FALSE(store.readPlacement(s));
    FontRoles roles = FontRoles::clientReport();
    store.readFontRoles(s, roles);
    // The unreadable Body font leaves that role at its default.
    EXPECT_EQ(roles.font("Body"), roles.defaultFont("Body"));
}

TEST_F(SettingsStoreTest, ShorterListLeavesNoStaleItems)
{
    SettingsStore store(file());
    store.writeStrings("Client List", "lstWhereStrings.Items", {"a", "b", "c"});
    // The shorter write must remove the old entries, or Item1 and Item2 from the first write would
    // still read back.
    store.writeStrings("Client List", "lstWhereStrings.Items", {"x"});
    EXPECT_EQ(store.readStrings("Client List", "lstWhereStrings.Items"), QStringList {"x"});
    store.writeStrings("Client List", "lstWhereStrings.Items", {});
    EXPECT_TRUE(store.readStrings("Client List", "lstWhereStrings.Items").isEmpty());
}

TEST_F(SettingsStoreTest, SectionsKeepTheirOwnItems)
{
    // The two asset allocation windows share a key but not their values.
    const StoreSection& single = storeSection("Asset Allocation");
    const StoreSection& combined = storeSection("Combined Asset Allocation");
    SettingsStore store(file());
    store.writeBool(single.section, "chkStocks.Checked", true);
    store.writeBool(combined.section, "chkStocks.Checked", false);
    EXPECT_TRUE(store.readBool(single.section, "chkStocks.Checked", false));
    EXPECT_FALSE(store.readBool(combined.section, "chkStocks.Checked", true));
    // Seventeen sections are defined; only some, such as Year to Date, carry font settings.
    EXPECT_EQ(storeSections().size(), 17);
    EXPECT_TRUE(storeSection("Year to Date").fonts);
    EXPECT_FALSE(storeSection("Trade Blotter").fonts);
    EXPECT_THROW(storeSection("Nowhere"), std::out_of_range);
}

TEST_F(SettingsStoreTest, PlacementComesBackOnAVisibleScreen)
{
    SettingsStore store(file());
    QWidget w;
    w.setGeometry(40, 50, 320, 240);
    savePlacement(store, "TfrmVannUpdate", w);
    // This placement lies far outside any screen.
    store.writePlacement("TfrmVLifeUpdate", {QRect(-50000, 90000, 320, 240), false});
    QWidget back;
    restorePlacement(store, "TfrmVannUpdate", back);
    EXPECT_EQ(back.geometry(), QRect(40, 50, 320, 240));
    QWidget lost;
    restorePlacement(store, "TfrmVLifeUpdate", lost);
    // Restoring moves the window onto the primary screen's free area but keeps its size.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(lost.geometry()));
    EXPECT_EQ(lost.size(), QSize(320, 240));
}

TEST_F(SettingsStoreTest, UnwritableFileReportsFailure)
{
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(dir.filePath("blocker/merivane.ini")); // a file stands where a dir should
    store.writeBool("TfrmCrossPost", "x", true);
    // The failure shows up only at sync(), which returns false.
    EXPECT_FALSE(store.sync());
}

} // namespace
