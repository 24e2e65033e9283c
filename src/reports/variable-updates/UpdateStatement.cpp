/*
 * Reads a person's variable contracts with their sub-accounts and runs the person loop and page
 * flow shared by the update statements. detailShellBodyAfter walks the selected people, skips
 * those the tag filter rejects, and for each printed person loads the client, prints the heading,
 * the broker and agent block, the subclass's printStatement and the disclaimer. Inside a statement
 * a subclass calls keepRoomFor before a block; breakPage ends the page and records where the new
 * one began, so printedSinceBreak can keep an empty page from breaking again. The broker is read
 * once per job and agents are cached by name.
 */
#include "reports/variable-updates/UpdateStatement.h"

#include "core/MatchTags.h"
#include "data/ClientDatabase.h"
#include "data/DatabaseError.h"
#include "data/Query.h"

QList<UpdateContract> readUpdateContracts(
    ClientDatabase& db, const QString& table, const QString& subTable, const ClientKey& client)
{
    // Only a table named VLife, in any letter case, reads the life columns; any other name reads
    // the annuity columns.
    const bool life = table.compare(QStringLiteral("VLife"), Qt::CaseInsensitive) == 0;
    // The contract's own row id groups its sub-accounts; the tables' order is kept.
    Query q(db,
        QStringLiteral("SELECT c.rowid AS ContractRow, c.Number, c.Company, c.ProductType, %1, "
                       "s.rowid AS SubRow, s.ProductType AS SubProductType, s.Allocation, "
                       "s.UnitBalance, s.UnitValue, s.CurrentValue, s.UVAsOf "
                       "FROM %2 c LEFT JOIN %3 s ON s.Number = c.Number "
                       "WHERE c.ClientID = :P1 AND c.DependentID = :P2 "
                       "ORDER BY c.rowid, s.rowid")
            .arg(life ? QStringLiteral("c.AnnualAmount, c.DeathBenefit, c.SVAsOf")
                      : QStringLiteral("c.IRAType, c.AcctOpen, c.Bene, c.SVAsOf"),
                table, subTable));
    // The client is bound as values; the table names are placed into the text by arg.
    q.bind(QStringLiteral("P1"), client.ClientID);
    q.bind(QStringLiteral("P2"), client.DependentID);
    q.exec();
    QList<UpdateContract> contracts;
    // Rows come ordered by contract rowid, then sub-account rowid, so one contract's rows are
    // adjacent: rows for contracts 7, 7, 9 give contract 7 with two sub-accounts and contract 9
    // after it.
    qint64 lastRow = -1;
    while (q.next()) {
        const qint64 row = q.integer("ContractRow");
        if (contracts.isEmpty() || row != lastRow) {
            lastRow = row;
            UpdateContract c;
            c.Number = q.text("Number").trimmed();
            c.Company = q.text("Company");
            c.ProductType = q.text("ProductType");
            c.SVAsOf = q.date("SVAsOf");
            if (life) {
                c.AnnualAmount = q.number("AnnualAmount");
                c.DeathBenefit = q.number("DeathBenefit");
            } else {
                c.IRAType = q.text("IRAType");
                c.AcctOpen = q.date("AcctOpen");
                c.Bene = q.text("Bene");
            }
            contracts.append(c);
        }
        // The LEFT JOIN gives one row with empty sub-account columns for a contract without
        // sub-accounts; the contract is kept with an empty list.
        if (q.isEmpty("SubRow"))
            continue; // a contract without sub-accounts
        UpdateSubAccount s;
        s.ProductType = q.text("SubProductType");
        s.Allocation = q.number("Allocation");
        s.UnitBalance = q.number("UnitBalance");
        s.UnitValue = q.number("UnitValue");
        s.CurrentValue = q.number("CurrentValue");
        s.UVAsOf = q.date("UVAsOf");
        // last() is the contract this row belongs to, since a contract was appended above whenever
        // the list was empty.
        contracts.last().subAccounts.append(s);
    }
    return contracts;
}

// ctx.database is dereferenced here, so a context without a database must not reach this
// constructor.
UpdateStatement::UpdateStatement(ReportCanvas& canvas, ReportContext& ctx, Style style)
    : canvas_(canvas)
    , ctx_(ctx)
    , db_(*ctx.database)
    , style_(std::move(style))
{
}

// Applies the same test as the print loop, so a caller can learn before printing whether any
// statement would come out.
QList<ClientKey> reportedPeople(const UpdateOptions& options)
{
    QList<ClientKey> keys;
    for (const UpdatePerson& p : options.people)
        if (passesTagFilter(options.include, options.exclude, p.Tag))
            keys.append(p.client);
    return keys;
}

const AgentInfo& UpdateStatement::agent(const QString& name)
{
    // Each distinct agent name is loaded once per statement object and then served from agents_.
    auto it = agents_.find(name);
    if (it == agents_.end())
        it = agents_.insert(name, loadAgent(db_, name));
    return *it;
}

void UpdateStatement::checkCancel()
{
    // Processing events lets a cancel click arrive during a long job; canvas_.abort ends the job.
    if (ctx_.status)
        ctx_.status->processEvents();
    if (ctx_.cancelRequested())
        canvas_.abort();
}

void UpdateStatement::detailShellBodyAfter(const UpdateOptions& options)
{
    canvas_.setMarginTop(0.5);
    canvas_.setMarginLeft(0.5);
    if (style_.rightMargin)
        canvas_.setMarginRight(0.5);
    canvas_.setMarginBottom(0.5);
    if (ctx_.status) {
        ctx_.status->setProgressMin(0);
        // The gauge counts selected people, including those the filter skips, one step each.
        ctx_.status->setProgressMax(options.people.size() - 1);
        ctx_.status->setStatusInfo(style_.statusText);
    }
    // Loaded on the first call only and kept in broker_ after that.
    if (!broker_)
        broker_ = loadBroker(db_);
    for (const UpdatePerson& person : options.people) {
        checkCancel();
        if (passesTagFilter(options.include, options.exclude, person.Tag)) {
            // A page between statements, never after the last one printed
            // (also when people after it are filtered out).
            if (printed_ > 0)
                canvas_.newPage();
            const ClientInfo client
                = loadClient(db_, person.client.ClientID, person.client.DependentID);
            printReportHeader(canvas_, ctx_, style_.furniture, client);
            printBrokerInfo(canvas_, ctx_, style_.furniture, *broker_, agent(client.AgentName));
            printStatement(person.client);
            printDisclaimer(canvas_, ctx_, style_.furniture);
            // printed_ decides the page break before the next statement and is what printedPeople
            // reports.
            ++printed_;
        }
        if (ctx_.status)
            ctx_.status->addProgress(1);
    }
}

bool UpdateStatement::printedSinceBreak() const
{
    // True once the page changed or the pen moved below where the last break left it; the 1e-9
    // keeps rounding in yPos from counting as printing.
    return canvas_.currentPage() != breakPage_ || canvas_.yPos() > breakY_ + 1e-9;
}

int UpdateStatement::linesOnFreshPage() const
{
    // Whole lines between the margins: a page 11 high with 0.5 margins and 0.2 lines gives 50.
    return int((canvas_.pageHeight() - canvas_.marginTop() - canvas_.marginBottom())
        / canvas_.lineHeight());
}

bool UpdateStatement::keepRoomFor(int lines, Resume resume)
{
    // The foot is the disclaimer lines plus the reserve: 6 lines and a reserve of 2 give 8, so
    // asking for 10 lines needs more than 18 left.
    int foot = int(ctx_.DisclaimerLines.size()) + style_.furniture.disclaimerReserve;
    // A disclaimer longer than a page fits nowhere; the body still keeps to the margins.
    if (foot >= linesOnFreshPage())
        foot = 0;
    // No break when the block and foot fit, or when nothing was printed since the last break, so
    // an oversized block prints rather than breaking forever.
    if (canvas_.linesLeft() > lines + foot || !printedSinceBreak())
        return false;
    breakPage(resume);
    return true;
}

void UpdateStatement::breakPage(Resume resume, bool blankLine)
{
    // The disclaimer closes the page being left before the new page starts.
    printDisclaimer(canvas_, ctx_, style_.furniture);
    canvas_.newPage();
    if (blankLine)
        canvas_.newLine();
    // A continuation is printed only while a contract is being printed and the caller asked for
    // one.
    if (resume != Resume::Nothing && contract_)
        printContinuation(*contract_, resume == Resume::SubAccountRows);
    // Recorded after the continuation, so a page holding only the repeated heading still counts as
    // empty to printedSinceBreak.
    breakPage_ = canvas_.currentPage();
    breakY_ = canvas_.yPos();
}
