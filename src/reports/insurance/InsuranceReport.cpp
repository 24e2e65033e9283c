/*
 * Opens the four query connections an insurance report definition reads and runs that definition
 * over them. InsuranceConnections owns each query through a unique_ptr while map_ holds raw
 * pointers to them under the names the definitions look up, so the map is only usable while its
 * object lives. printInsuranceReport builds one on the stack for each print and passes its map to
 * rdef::executeDefinition.
 */
#include "reports/insurance/InsuranceReport.h"

#include "data/Query.h"
#include "output/ReportContext.h"

#include <QDir>

namespace insurance {

QString definitionName(InsuranceForm form)
{
    // Any form other than ProjectedValues selects InsList.
    return form == InsuranceForm::ProjectedValues ? QStringLiteral("ValList")
                                                  : QStringLiteral("InsList");
}

QString projectPath(const QString& programDir)
{
    return QDir(programDir).filePath(ProjectFile);
}

} // namespace insurance

namespace {

std::unique_ptr<QueryConnection> connection(ClientDatabase& db, const QString& sql)
{
    return std::make_unique<QueryConnection>(std::make_unique<Query>(db, sql));
}

} // namespace

InsuranceConnections::InsuranceConnections(
    ClientDatabase& db, const std::optional<ClientKey>& client)
{
    // With no client, the queries bind the fields of a default ClientKey.
    const ClientKey key = client.value_or(ClientKey {});
    client_ = connection(
        db, QStringLiteral("SELECT * FROM LCLIENT WHERE ClientID = :P1 AND DependentID = :P2"));
    policies_ = connection(
        db, QStringLiteral("SELECT * FROM Policy WHERE ClientID = :P1 AND DependentID = :P2"));
    // Brokers take no parameters and return every row, in table order.
    brokers_ = connection(db, QStringLiteral("SELECT * FROM DBBrenvox.BROKERS ORDER BY rowid"));
    agents_ = connection(db, QStringLiteral("SELECT * FROM COMAGENT WHERE Name = :P1"));
    // Both client queries are bound before any query executes below.
    for (QueryConnection* q : {client_.get(), policies_.get()}) {
        q->query().bind(QStringLiteral("P1"), key.ClientID);
        q->query().bind(QStringLiteral("P2"), key.DependentID);
    }
    // The agent is the client's own AgentName; no client, no agent.
    QString agentName;
    // A separate lookup; a client with no LClient row also leaves agentName empty.
    if (client) {
        Query q(db,
            QStringLiteral("SELECT AgentName FROM LClient WHERE ClientID = :P1 AND DependentID = "
                           ":P2"));
        q.bind(QStringLiteral("P1"), key.ClientID);
        q.bind(QStringLiteral("P2"), key.DependentID);
        q.exec();
        if (q.next())
            agentName = q.text(0);
    }
    // Bound even when empty, so the agent query still executes.
    agents_->query().bind(QStringLiteral("P1"), agentName);
    for (QueryConnection* q : {agents_.get(), client_.get(), policies_.get(), brokers_.get()})
        q->query().exec();
    // The definitions find their data under these names.
    map_.insert(QStringLiteral("TULMWClientInfoConnection"), client_.get());
    map_.insert(QStringLiteral("TULMWPConnection"), policies_.get());
    map_.insert(QStringLiteral("TULMWBConnection"), brokers_.get());
    map_.insert(QStringLiteral("TULMWAConnection"), agents_.get());
}

InsuranceConnections::~InsuranceConnections() = default;

void printInsuranceReport(ReportCanvas& canvas, ReportContext& ctx,
    const rdef::ReportDefinition& definition, const InsuranceOptions& options)
{
    // The connections live until this function returns, covering the whole executeDefinition call
    // that reads them.
    const InsuranceConnections data(*ctx.database, options.client);
    rdef::executeDefinition(canvas, definition, data.connections(), ctx);
}
