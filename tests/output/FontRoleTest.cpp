/*
 * Checks the default font tables that FontRoles builds for client reports and for compliance
 * reports, the compliance index lookups, and how a changed font relates to its default.
 * expectFonts compares a whole role table at once: it first asserts that the role count equals the
 * table's length, so an extra or missing role fails before the per-role checks. Each role is then
 * matched on face, size, bold, italic and colour, and must be neither underlined nor struck out.
 */
#include "output/FontRole.h"

#include <gtest/gtest.h>

namespace {

struct Expected {
    QString role;
    QString face;
    double size;
    bool bold, italic;
    QColor color;
};

void expectFonts(const FontRoles& roles, const std::vector<Expected>& table)
{
    // ASSERT stops here, so later lookups never run against a table of the wrong size.
    ASSERT_EQ(roles.roles().size(), qsizetype(table.size()));
    for (const Expected& e : table) {
        const FontSpec& f = roles.font(e.role);
        // Each message carries the role name, so a failure shows which row of the table differs.
        EXPECT_EQ(f.name, e.face) << e.role.toStdString();
        EXPECT_EQ(f.size, e.size) << e.role.toStdString();
        EXPECT_EQ(f.bold, e.bold) << e.role.toStdString();
        EXPECT_EQ(f.italic, e.italic) << e.role.toStdString();
        EXPECT_EQ(f.color, e.color) << e.role.toStdString();
        EXPECT_FALSE(f.underline || f.strikeOut) << e.role.toStdString();
    }
}

const QColor black(Qt::black);
// navy is the broker and agent colour only in the VariableLifeUpdate case, and the compliance
// report header's colour.
const QColor navy(0, 0, 128);

TEST(FontRoles, ClientReportDefaultsPerVariant)
{
    struct Case {
        FontRoleVariant variant;
        QColor blocks;
        bool subTotalsBold;
    };
    // The three variants differ only in the broker and agent colour and in whether subTotals is
    // bold; every other role is the same.
    for (const Case& c : {Case {FontRoleVariant::Standard, black, false},
             Case {FontRoleVariant::YearToDate, black, true},
             Case {FontRoleVariant::VariableLifeUpdate, navy, false}}) {
        expectFonts(FontRoles::clientReport(c.variant),
            {
                {"ReportTitle", "Arial", 14, true, true, black},
                {"clientInformation", "Arial", 10, true, false, black},
                {"brokerInformation", "Arial", 9, true, false, c.blocks},
                {"AgentInformation", "Arial", 9, true, false, c.blocks},
                {"BodyHeader", "Arial", 10, true, false, black},
                {"Body", "Arial", 10, false, false, black},
                {"Totals", "Arial", 10, true, false, black},
                {"subTotals", "MS Sans Serif", 8, c.subTotalsBold, false, black},
            });
    }
}

TEST(FontRoles, ComplianceDefaultsAndIndexes)
{
    expectFonts(FontRoles::compliance(),
        {
            {"reportheader", "Arial", 14, false, true, navy},
            {"brokerinfo", "Times New Roman", 10, true, true, black},
            {"agentinfo", "Times New Roman", 10, true, true, black},
            {"bodyheader", "Arial", 10, true, false, QColor(0, 128, 128)},
            {"reportbody", "Arial", 8, false, false, black},
            {"productHeader", "MS Sans Serif", 10, true, false, QColor(255, 0, 0)},
        });
    // The list order and the print codes differ.
    EXPECT_EQ(FontRoles::complianceListCaption(3), "Column Header");
    // The caption list and the print codes are numbered differently: list index 3 and code 2 both
    // lead to bodyheader.
    EXPECT_EQ(FontRoles::complianceListRole(3), "bodyheader");
    EXPECT_EQ(FontRoles::complianceCodeRole(2), "bodyheader");
    EXPECT_EQ(FontRoles::complianceCodeRole(4), "agentinfo");
    // Indexes past the end, or negative, give an empty string rather than throwing.
    EXPECT_EQ(FontRoles::complianceCodeRole(6), QString());
    EXPECT_EQ(FontRoles::complianceListRole(-1), QString());
}

TEST(FontRoles, ChangedFontKeepsItsDefault)
{
    // setFont changes only the current font: defaultFont still gives 10, and resetToDefaults
    // restores it.
    FontRoles roles = FontRoles::clientReport();
    FontSpec big = roles.font("Body");
    big.size = 12;
    roles.setFont("Body", big);
    EXPECT_EQ(roles.font("Body").size, 12);
    EXPECT_EQ(roles.defaultFont("Body").size, 10);
    roles.resetToDefaults();
    EXPECT_EQ(roles.font("Body").size, 10);
    // An unknown role throws std::out_of_range both when read and when set.
    EXPECT_THROW(roles.font("NoSuchRole"), std::out_of_range);
    EXPECT_THROW(roles.setFont("NoSuchRole", big), std::out_of_range);
}

} // namespace
