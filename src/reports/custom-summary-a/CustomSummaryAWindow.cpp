/*
 * Lets the user mark primary clients for Custom Client Summary A and prints them. A client picker
 * fills the left side. The agent box on the right, when enabled, reloads the picker with only the
 * chosen agent's clients. On Print / Preview the marked clients are collected, an empty choice is
 * refused with a message, and the options go to printCustomSummaryA on a landscape job.
 */
#include "reports/custom-summary-a/CustomSummaryAWindow.h"

#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "ui/ClientPicker.h"
#include "ui/PickerVariant.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowParts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

// Only primary clients, those with DEPENDENTID 0, sorted by name; loaded when the agent filter is
// off.
const QString CustomSummaryAWindow::AllClientsQuery
    = QStringLiteral("SELECT * FROM LCLIENT\nWHERE DEPENDENTID = 0\nORDER BY SEARCHNAME");
// The agent's name is bound, never written into the text.
const QString CustomSummaryAWindow::AgentClientsQuery = QStringLiteral(
    "SELECT * FROM LCLIENT WHERE\nDependentId=0 AND\nAgentName= :P1\nORDER BY SearchName");

CustomSummaryAWindow::CustomSummaryAWindow(QWidget* parent)
    : ReportWindow(customsummarya::Caption, parent)
{
    setObjectName(QStringLiteral("frmCustomA"));
    auto* layout = new QHBoxLayout(body());
    // The picker can be null; the window then skips loading, and every later use of picker is
    // guarded.
    picker = addClientPicker(*layout, body(), PickerVariants::CustomClientSummaryA);
    if (picker)
        picker->setObjectName(QStringLiteral("clientGrid"));
    layout->addWidget(makeOptionsPanel());
    errorBox = [this](const QString& text) {
        QMessageBox::information(this, windowTitle(), text, QMessageBox::Ok);
    };
    if (!picker)
        return;
    // Opening the picker and filling the agent box run as one window step, after both panels
    // exist.
    runWindowStep(*this, [&] {
        picker->open();
        loadAgents();
    });
}

CustomSummaryAWindow::~CustomSummaryAWindow() = default;

QWidget* CustomSummaryAWindow::makeOptionsPanel()
{
    auto* panel = new QWidget;
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    auto* agent = new QGroupBox(QStringLiteral("Show only clients for"));
    auto* av = new QVBoxLayout(agent);
    chkEnableAgent = new QCheckBox(QStringLiteral("Enable"));
    chkEnableAgent->setObjectName(QStringLiteral("chkEnableAgent"));
    cboRep = new QComboBox;
    cboRep->setObjectName(QStringLiteral("cboRep"));
    av->addWidget(chkEnableAgent);
    av->addWidget(cboRep);
    side->addWidget(agent);
    // Turning the check box on or off always reloads; changing the agent reloads only while the
    // filter is on.
    connect(chkEnableAgent, &QCheckBox::toggled, this, [this] { applyAgentFilter(); });
    connect(cboRep, &QComboBox::currentIndexChanged, this, [this] {
        if (chkEnableAgent->isChecked())
            applyAgentFilter();
    });
    side->addStretch(1);
    makeReportButtons(*this, cmdPrint, cmdClose);
    side->addWidget(cmdPrint);
    side->addWidget(cmdClose);
    return panel;
}

void CustomSummaryAWindow::loadAgents()
{
    Query q(*services().database, QStringLiteral("SELECT Name FROM COMAGENT"));
    q.exec();
    // Blocks the combo box's signals while it fills, so adding the first agent does not trigger a
    // reload.
    const QSignalBlocker block(cboRep);
    while (q.next())
        cboRep->addItem(q.text(0));
}

void CustomSummaryAWindow::applyAgentFilter()
{
    if (!picker)
        return;
    HourglassScope hourglass;
    runWindowStep(*this, [&] {
        if (chkEnableAgent->isChecked())
            picker->reload(AgentClientsQuery, {{QStringLiteral("P1"), cboRep->currentText()}});
        else
            picker->reload(AllClientsQuery);
    });
}

CustomSummaryAOptions CustomSummaryAWindow::currentOptions() const
{
    CustomSummaryAOptions o;
    if (picker)
        o.clients = picker->reportedClients(); // marked, through the tag boxes
    return o;
}

bool CustomSummaryAWindow::collectOptions()
{
    const CustomSummaryAOptions o = currentOptions();
    // With no client marked, the message is shown and the job stops; options_ keeps its previous
    // value.
    if (o.clients.isEmpty()) {
        errorBox(customsummarya::NoClient);
        return false;
    }
    options_ = o;
    return true;
}

void CustomSummaryAWindow::configureJob(ReportSystem& job)
{
    job.setTitle(customsummarya::Caption);
    job.setOrientation(Orientation::Landscape);
}

void CustomSummaryAWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    // The job prints from options_ as saved by the last successful collectOptions.
    printCustomSummaryA(canvas, ctx, options_);
}
