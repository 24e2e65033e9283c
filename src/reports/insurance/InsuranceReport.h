#pragma once

#include "data/ClientKey.h"
#include "output/definitions/DefinitionPrinter.h"

#include <QString>

#include <memory>
#include <optional>

class ClientDatabase;
class ReportCanvas;
struct ReportContext;

// The two forms, in the window's radio button order.
enum class InsuranceForm { PolicyList, ProjectedValues };

namespace insurance {
inline const QString ProjectFile = QStringLiteral("insurrpt.rav");
inline const QString JobTitle = QStringLiteral("Insurance Reports");
inline const QString StatusText = QStringLiteral("Insurance Reports [Brenvox Software]");
// "InsList" or "ValList".
QString definitionName(InsuranceForm form);
// ProgramDir + "/insurrpt.rav".
QString projectPath(const QString& programDir);
} // namespace insurance

struct InsuranceOptions {
    std::optional<ClientKey> client; // none: the queries run with 0, 0 and no agent
    InsuranceForm form = InsuranceForm::PolicyList;
};

// The four data connections the definitions read, opened for one client:
// the client's LClient row, its Policy rows, every broker-dealer row and the
// ComAgent rows named like the client's agent. Throws DatabaseError.
class InsuranceConnections {
public:
    InsuranceConnections(ClientDatabase& db, const std::optional<ClientKey>& client);
    ~InsuranceConnections();

    const rdef::Connections& connections() const { return map_; }

private:
    std::unique_ptr<QueryConnection> client_, policies_, brokers_, agents_;
    rdef::Connections map_;
};

// The job's print event: the chosen definition over the client's data.
void printInsuranceReport(ReportCanvas& canvas, ReportContext& ctx,
    const rdef::ReportDefinition& definition, const InsuranceOptions& options);
