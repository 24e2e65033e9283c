/*
 * Loads the client, broker and agent rows that head each report and defines the per-report layout
 * variants and page-break rules. It prints the heading, the broker and agent block and the
 * disclaimer on a ReportCanvas. Each block clears the tabs, sets its own stops and prints text
 * with leading tabs, so each piece lands in a stop. checkForNewPage ties these together. When too
 * few lines remain, it prints the disclaimer, starts a page, advances the status page number and
 * calls the reprint callback.
 */
#include "output/Furniture.h"

#include "core/Format.h"
#include "core/PageText.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

void ReportContext::assignFont(ReportCanvas& canvas, const QString& role) const
{
    // The role's current font is used; an unknown role throws from FontRoles::font.
    canvas.assignFont(fonts.font(role));
}

// ---- rows ----

namespace {

// A column the table may not have prints as empty text; a TAB or line break
// in the text never moves the page's cursor.
QString field(const Query& q, const char* name)
{
    const int i = q.fieldIndex(QString::fromLatin1(name));
    return i < 0 ? QString() : pageText(q.text(i));
}

} // namespace

QString clientDisplayName(const ClientInfo& c)
{
    // Empty parts drop out with their separators: "Ann", "", "Lee" gives "Ann Lee", and with MI
    // "B" it gives "Ann B. Lee".
    QString name;
    if (!c.FirstName.isEmpty())
        name += c.FirstName + u' ';
    if (!c.MI.isEmpty())
        name += c.MI + QStringLiteral(". ");
    return name + c.LastName;
}

ClientInfo loadClient(ClientDatabase& db, int clientId, int dependentId)
{
    // Both keys must match, and a missing row is an error, unlike the broker and agent lookups,
    // which return empty records.
    Query q(db, QStringLiteral("SELECT * FROM LClient WHERE ClientID = :P1 AND DependentID = :P2"));
    q.bind(QStringLiteral("P1"), clientId);
    q.bind(QStringLiteral("P2"), dependentId);
    q.exec();
    if (!q.next())
        throw DatabaseError(QStringLiteral("LClient has no client %1 with dependent %2")
                                .arg(clientId)
                                .arg(dependentId));
    ClientInfo c;
    // The IDs are taken from the arguments, not from the row.
    c.ClientID = clientId;
    c.DependentID = dependentId;
    c.FirstName = field(q, "FirstName");
    c.MI = field(q, "MI");
    c.LastName = field(q, "LastName");
    c.Address1 = field(q, "Address1");
    c.Address2 = field(q, "Address2");
    c.City = field(q, "City");
    c.State = field(q, "State");
    c.ZipCode = field(q, "ZipCode");
    c.PlusFour = field(q, "PlusFour");
    c.AgentName = field(q, "AgentName");
    c.Tag = field(q, "Tag");
    return c;
}

BrokerInfo loadBroker(ClientDatabase& db)
{
    // The first row in the table's own order.
    Query q(db, QStringLiteral("SELECT * FROM DBBrenvox.BROKERS ORDER BY rowid LIMIT 1"));
    q.exec();
    BrokerInfo b;
    // An empty broker table gives a record of empty strings, which the broker block still prints
    // as empty text.
    if (!q.next())
        return b;
    b.Name = field(q, "Name");
    b.Contact = field(q, "Contact");
    b.Address1 = field(q, "Address1");
    b.Address2 = field(q, "Address2");
    b.City = field(q, "City");
    b.State = field(q, "State");
    b.ZipCode = field(q, "ZipCode");
    b.Phone1 = field(q, "Phone1");
    return b;
}

AgentInfo loadAgent(ClientDatabase& db, const QString& agentName)
{
    Query q(db, QStringLiteral("SELECT * FROM ComAgent WHERE Name = :P1"));
    q.bind(QStringLiteral("P1"), agentName);
    q.exec();
    AgentInfo a;
    // No agent with that exact name gives an empty AgentInfo.
    if (!q.next())
        return a;
    a.Name = field(q, "Name");
    a.AgentNo = field(q, "AgentNo");
    a.Phone1 = field(q, "Phone1");
    return a;
}

// ---- variants ----

namespace furniture {

namespace {

// Year to Date and the two asset allocation windows share a broker block.
FurnitureVariant topMarginFamily(const QString& title)
{
    // Top margins on the header and the broker block, one blank line before the block, the agent
    // name line even when it is empty, Address1 only when set, Address2 when set, and no comma
    // between the broker's city and state.
    FurnitureVariant v;
    v.title = title;
    v.headerTopMargin = true;
    v.brokerTopMargin = true;
    v.brokerNewLines = 1;
    v.agentNameWhenEmpty = true;
    v.brokerAddress1OnlyWhenSet = true;
    v.brokerAddress2 = true;
    v.brokerCityComma = false;
    return v;
}

FurnitureVariant landscape(const QString& title, double agentStop)
{
    // Landscape reports centre the title in a 1-inch stop at 5 and the disclaimer at 5.5 with no
    // reserved lines; agentStop places the right-justified agent column.
    FurnitureVariant v;
    v.title = title;
    v.landscape = true;
    v.titleStop = 5.0;
    v.titleStopWidth = 1.0;
    v.agentStop = agentStop;
    v.disclaimerReserve = 0;
    v.disclaimerStop = 5.5;
    return v;
}

FurnitureVariant update(const QString& title)
{
    // Update reports centre the title at 3.5, drop the agent phone when it is empty, and drop the
    // broker city line when the city is empty.
    FurnitureVariant v;
    v.title = title;
    v.titleStop = 3.5;
    v.titleStopWidth = 1.0;
    v.agentPhoneWhenEmpty = false;
    v.brokerCityOnlyWithCity = true;
    return v;
}

} // namespace

FurnitureVariant YearToDate()
{
    // The leading tab puts the title in the stop that printReportHeader sets; Year to Date leaves
    // out the client's Address2 and lets an empty broker contact take Address1.
    FurnitureVariant v = topMarginFamily(QStringLiteral("\tYear to Date Report"));
    v.printAddress2 = false;
    v.contactFallsBackToAddress1 = true;
    v.disclaimerReserve = 5;
    return v;
}

FurnitureVariant AssetAllocation()
{
    FurnitureVariant v = topMarginFamily(QStringLiteral("\tAsset Allocation"));
    v.titleRule = true;
    v.cityLinePiecewise = true;
    v.disclaimerReserve = 3;
    return v;
}

FurnitureVariant CombinedAssetAllocation()
{
    // Starting from Asset Allocation keeps the title rule and the piecewise city line; only the
    // title and the reserve change.
    FurnitureVariant v = AssetAllocation();
    v.title = QStringLiteral("\tCombined Asset Allocation");
    v.disclaimerReserve = 0;
    return v;
}

FurnitureVariant PortfolioPerformance()
{
    // Portfolio Performance adds one blank line before the broker block, which Tax Qualification
    // does not.
    FurnitureVariant v = landscape(QStringLiteral("\tPortfolio  Performance"), 10.0);
    v.brokerNewLines = 1;
    return v;
}

FurnitureVariant VariableAnnuityUpdate()
{
    return update(QStringLiteral("\tVariable Annuity Update"));
}

FurnitureVariant VariableLifeUpdate()
{
    return update(QStringLiteral("\tVariable Life Update"));
}

FurnitureVariant TaxQualification()
{
    return landscape(QStringLiteral("\tTax Qualification Report"), 10.25);
}

FurnitureVariant AssetReportsReport()
{
    // Every FurnitureVariant default is kept except the disclaimer's reserve and stop.
    FurnitureVariant v;
    v.disclaimerReserve = 3;
    v.disclaimerStop = 4.0;
    return v;
}

} // namespace furniture

namespace pagebreak {

PageBreakRule PortfolioPerformance()
{
    return {9, false, true, true, false};
}

PageBreakRule CombinedAssetAllocation()
{
    return {2, true, true, false, false};
}

PageBreakRule blotter(bool nextPageNumber)
{
    return {7, false, false, false, nextPageNumber};
}

} // namespace pagebreak

// ---- printing ----

namespace {

QString clientCityLine(const FurnitureVariant& v, const ClientInfo& c)
{
    // Without the piecewise form, empty parts keep their separators, so an empty city gives ", ST
    // 12345". The piecewise form drops them and appends PlusFour: "Springfield", "IL", "62701",
    // "1234" gives "Springfield, IL 62701-1234".
    if (!v.cityLinePiecewise)
        return c.City + QStringLiteral(", ") + c.State + u' ' + c.ZipCode;
    QString line;
    if (!c.City.isEmpty())
        line += c.City + QStringLiteral(", ");
    line += c.State;
    if (!c.ZipCode.isEmpty())
        line += u' ' + c.ZipCode;
    if (!c.PlusFour.isEmpty())
        line += u'-' + c.PlusFour;
    return line;
}

void printTitle(ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v)
{
    ctx.assignFont(canvas, RoleName::ReportTitle);
    canvas.print(v.title);
    if (v.titleRule) {
        ctx.assignFont(canvas, RoleName::clientInformation);
        // The rule runs from 0.5 to 7.5, at 0.02 below the current line's position.
        const double y = canvas.yPos() + 0.02;
        canvas.moveTo(0.5, y);
        canvas.lineTo(7.5, y);
    }
    // Two line feeds leave one blank line between the title and the client block.
    canvas.newLine();
    canvas.newLine();
}

} // namespace

void printReportHeader(ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v,
    const ClientInfo& client, const QString& familyLine, const QStringList& extraNames)
{
    if (v.headerTopMargin)
        canvas.setMarginTop(0.5);
    canvas.clearTabs();
    canvas.setTab(v.titleStop, Justify::Center, v.titleStopWidth);
    // With a zero-width title stop, centring is set through tabJustify for the whole header and
    // cleared after the city line.
    const bool justifySet = v.titleStopWidth == 0;
    if (justifySet)
        canvas.tabJustify(Justify::Center);
    canvas.newLine();
    printTitle(canvas, ctx, v);

    ctx.assignFont(canvas, RoleName::clientInformation);
    QStringList lines;
    if (!familyLine.isEmpty())
        lines << familyLine;
    // The order is the optional family line, the client name, any extra names, Address1, and then
    // Address2 when the variant prints it and it is set.
    lines << clientDisplayName(client) << extraNames << client.Address1;
    if (v.printAddress2 && !client.Address2.isEmpty())
        lines << client.Address2;
    for (const QString& line : lines) {
        canvas.print(u'\t' + line);
        canvas.newLine();
    }
    // The city line ends without a line feed, so the caller decides what follows on or after it.
    canvas.print(u'\t' + clientCityLine(v, client));
    if (justifySet)
        canvas.tabJustify(Justify::None);
}

namespace {

// One line with broker text on the left and, when given, agent text on the right.
void brokerLine(
    ReportCanvas& canvas, const ReportContext& ctx, const QString& left, const QString* right)
{
    // Broker text goes to the left stop and agent text to the right-justified stop that
    // printBrokerInfo set, each in its own role font.
    ctx.assignFont(canvas, RoleName::brokerInformation);
    canvas.print(u'\t' + left);
    if (right) {
        ctx.assignFont(canvas, RoleName::AgentInformation);
        canvas.print(u'\t' + *right);
    }
    canvas.newLine();
}

QString brokerCityLine(const FurnitureVariant& v, const BrokerInfo& b)
{
    // With brokerCityComma false the line is "Dallas TX 75201"; with it set, it is "Dallas, TX
    // 75201".
    return b.City + (v.brokerCityComma ? QStringLiteral(", ") : QStringLiteral(" ")) + b.State
        + u' ' + b.ZipCode;
}

} // namespace

void printBrokerInfo(ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v,
    const BrokerInfo& broker, const AgentInfo& agent)
{
    if (v.brokerTopMargin)
        canvas.setMarginTop(0.5);
    canvas.clearTabs();
    canvas.tabJustify(Justify::None);
    // The heading's two tabs put "Agent / Representative" in the right-hand agent column.
    canvas.setTab(0.5, Justify::Left);
    canvas.setTab(v.agentStop, Justify::Right);
    for (int i = 0; i < v.brokerNewLines; ++i)
        canvas.newLine();
    ctx.assignFont(canvas, RoleName::AgentInformation);
    canvas.print(QStringLiteral("\t\tAgent / Representative"));
    canvas.newLine();

    // A null right side prints no agent text and no tab, so an empty name or phone leaves that
    // side blank.
    const bool showName = v.agentNameWhenEmpty || !agent.Name.isEmpty();
    brokerLine(canvas, ctx, broker.Name, showName ? &agent.Name : nullptr);
    // Year to Date moves the address up into an empty contact line.
    const bool addressUp = v.contactFallsBackToAddress1 && broker.Contact.isEmpty();
    const bool showPhone = v.agentPhoneWhenEmpty || !agent.Phone1.isEmpty();
    brokerLine(canvas, ctx, addressUp ? broker.Address1 : broker.Contact,
        showPhone ? &agent.Phone1 : nullptr);

    // Address1 is not printed again when it has already moved up into the contact line.
    if (!addressUp && (!v.brokerAddress1OnlyWhenSet || !broker.Address1.isEmpty()))
        brokerLine(canvas, ctx, broker.Address1, nullptr);
    if (v.brokerAddress2 && !broker.Address2.isEmpty())
        brokerLine(canvas, ctx, broker.Address2, nullptr);
    // The city and phone lines have no agent column, and the phone line ends without a line feed.
    if (!v.brokerCityOnlyWithCity || !broker.City.isEmpty())
        canvas.print(u'\t' + brokerCityLine(v, broker));
    canvas.newLine();
    canvas.print(u'\t' + broker.Phone1);
    canvas.tabJustify(Justify::None);
}

void printDisclaimer(
    ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v, bool push)
{
    const QDate today = ctx.today;
    const int n = int(ctx.DisclaimerLines.size());
    // Push mode feeds lines until exactly the disclaimer plus its reserve remain. With 4 lines and
    // a reserve of 5, it stops at 9 left and pins the top of the block at pageHeight −
    // marginBottom − 8 line heights. Otherwise the code leaves one blank line after the body.
    if (push) {
        // Stops when the foot is reached, and also if a line would not move down.
        for (int left = canvas.linesLeft(); left > n + v.disclaimerReserve;) {
            canvas.newLine();
            const int now = canvas.linesLeft();
            if (now >= left)
                break;
            left = now;
        }
        // Line feeds from wherever the body ended land anywhere within the
        // last line; the block starts at one place on every page instead.
        if (canvas.linesLeft() == n + v.disclaimerReserve && n + v.disclaimerReserve > 0)
            canvas.setYPos(canvas.pageHeight() - canvas.marginBottom()
                - (n + v.disclaimerReserve - 1) * canvas.lineHeight());
    } else {
        canvas.newLine();
        canvas.newLine();
    }
    canvas.clearTabs();
    canvas.setTab(v.disclaimerStop, Justify::Center, 0);
    // A fixed 8-point Arial is used rather than a font role, so a window's font settings never
    // change the disclaimer.
    canvas.setFont(QStringLiteral("Arial"), 8);
    for (const QString& line : ctx.DisclaimerLines) {
        canvas.print(u'\t' + line);
        canvas.newLine();
    }
    // The date comes from ctx.today and is the last line, with no line feed after it.
    canvas.print(u'\t' + formatDate(QStringLiteral("mm/dd/yyyy"), today));
}

bool checkForNewPage(ReportCanvas& canvas, const ReportContext& ctx, const FurnitureVariant& v,
    const PageBreakRule& rule, int extraLines, const std::function<void(ReportCanvas&)>& reprint)
{
    // A page breaks when fewer than threshold lines remain, plus the disclaimer lines and
    // extraLines when the rule counts them: threshold 9 with 4 disclaimer lines and 2 extra breaks
    // below 15 left.
    int limit = rule.threshold;
    if (rule.addDisclaimerLines)
        limit += int(ctx.DisclaimerLines.size()) + extraLines;
    if (canvas.linesLeft() >= limit)
        return false;
    // The disclaimer goes on the page being closed, before newPage.
    if (rule.disclaimer)
        printDisclaimer(canvas, ctx, v, rule.pushDisclaimer);
    canvas.newPage();
    // The status is optional, and a null one is skipped.
    if (rule.nextPageNumber && ctx.status)
        ctx.status->nextPageNumber();
    // The callback runs on the fresh page, and an empty function is skipped; true tells the caller
    // that a break happened.
    if (reprint)
        reprint(canvas);
    return true;
}
