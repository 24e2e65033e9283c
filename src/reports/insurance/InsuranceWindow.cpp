/*
 * Runs the insurance report window: a client picker, two radio buttons choosing the definition,
 * and Print / Preview. formCreate opens the picker and loads the definition project when the
 * window is built. Before each job, collectOptions checks the database, reloads the project if it
 * is missing, resolves selectedReport_ to definition_ and snapshots options_; configureJob and
 * printReport then read those two members. The radio buttons' toggled handlers keep
 * selectedReport_ in step with the checked button.
 */
#include "reports/insurance/InsuranceWindow.h"

#include "core/ProgramDir.h"
#include "data/ClientDatabase.h"
#include "output/SettingsStore.h"
#include "ui/ClientPicker.h"
#include "ui/PickerVariant.h"
#include "ui/ReportJobChecks.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"
#include "ui/WindowParts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

InsuranceWindow::InsuranceWindow(QWidget* parent)
    : ReportWindow(QStringLiteral("Insurance Reports"), parent)
{
    setObjectName(QStringLiteral("frmInsRpts"));
    HourglassScope hourglass;
    resize(569, 408);
    auto* layout = new QHBoxLayout(body());
    // The picker may be null; every later use checks it first.
    picker = addClientPicker(*layout, body(), PickerVariants::InsuranceReports);
    layout->addWidget(makeRightPanel());
    statusPanel(0)->setFixedWidth(120);
    statusPanel(1)->setText(insurance::StatusText);
    statusPanel(2)->hide();
    formCreate();
}

InsuranceWindow::~InsuranceWindow() = default;

QString InsuranceWindow::settingsSection() const
{
    return storeSection(QStringLiteral("Insurance Reports")).section;
}

QWidget* InsuranceWindow::makeRightPanel()
{
    auto* panel = new QWidget;
    panel->setFixedWidth(160);
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* report = new QGroupBox(QStringLiteral("Report"));
    auto* radios = new QVBoxLayout(report);
    chkPolicyList = new QRadioButton(QStringLiteral("Policy List"));
    chkPolicyList->setObjectName(QStringLiteral("chkPolicyList"));
    // Checked before the toggled handlers are connected, so this call does not set
    // selectedReport_.
    chkPolicyList->setChecked(true);
    optProjectedValues = new QRadioButton(QStringLiteral("Projected Values"));
    optProjectedValues->setObjectName(QStringLiteral("RadioButton2"));
    radios->addWidget(chkPolicyList);
    radios->addWidget(optProjectedValues);
    connect(chkPolicyList, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectedReport_ = insurance::definitionName(InsuranceForm::PolicyList);
    });
    connect(optProjectedValues, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            selectedReport_ = insurance::definitionName(InsuranceForm::ProjectedValues);
    });

    makeReportButtons(
        *this, cmdPrint, cmdClose, QStringLiteral("Print / Preview"), QStringLiteral("&Close"));

    column->addStretch(1);
    column->addWidget(report);
    column->addWidget(cmdPrint);
    column->addWidget(cmdClose);
    return panel;
}

void InsuranceWindow::formCreate()
{
    if (picker) {
        // A picker failure is shown, but the project still loads below.
        try {
            picker->open();
        } catch (const std::exception& e) {
            showError(QString::fromUtf8(e.what()));
        }
    }
    openProject();
}

// The definition file is read when the window is created; when that failed,
// each Print / Preview reads it again and shows the same error if it still fails.
bool InsuranceWindow::openProject()
{
    try {
        project_ = rdef::loadReportProject(insurance::projectPath(programDir()));
        return true;
    } catch (const rdef::DefinitionError& e) {
        // Clearing project_ makes collectOptions try the load again on the next job.
        project_.reset();
        showError(e.message());
        return false;
    }
}

void InsuranceWindow::showError(const QString& text)
{
    showWindowError(*this, text);
}

void InsuranceWindow::showEvent(QShowEvent* event)
{
    ReportWindow::showEvent(event);
    if (picker)
        picker->clientGrid()->setFocus();
}

InsuranceOptions InsuranceWindow::currentOptions() const
{
    InsuranceOptions o;
    if (picker)
        o.client = picker->currentClient();
    // Any name other than the ValList one counts as Policy List.
    o.form = selectedReport_ == insurance::definitionName(InsuranceForm::ProjectedValues)
        ? InsuranceForm::ProjectedValues
        : InsuranceForm::PolicyList;
    return o;
}

bool InsuranceWindow::collectOptions()
{
    if (!services().database) {
        showError(databaseNotOpenMessage());
        return false;
    }
    // A missing project is reloaded here; a second failure shows its error and stops the job.
    if (!project_ && !openProject())
        return false;
    try {
        // An unknown definition name throws DefinitionError; the pointer stays valid only while
        // project_ holds the same project.
        definition_ = &project_->report(selectedReport_);
    } catch (const rdef::DefinitionError& e) {
        showError(e.message());
        return false;
    }
    // Snapshot taken now, so later changes in the window do not reach a job in progress.
    options_ = currentOptions();
    return true;
}

void InsuranceWindow::configureJob(ReportSystem& job)
{
    job.setTitle(insurance::JobTitle);
    // The definition alone sets the orientation; the window offers no choice.
    job.setOrientation(definition_->orientation);
}

void InsuranceWindow::printReport(ReportCanvas& canvas)
{
    ReportContext ctx = reportContext();
    HourglassScope hourglass;
    printInsuranceReport(canvas, ctx, *definition_, options_);
}

void InsuranceWindow::readSettings(const SettingsStore& store, const QString& section)
{
    // Example: Projected stored true with Policy List missing reads list as false and restores
    // Projected; both true, or Projected false, restores Policy List.
    const bool values = store.readBool(section, QStringLiteral("RadioButton2.Checked"), false);
    const bool list = store.readBool(section, QStringLiteral("chkPolicyList.Checked"), !values);
    // Restoring "Projected Values" selects its definition, as a click does.
    if (values && !list)
        optProjectedValues->setChecked(true);
    else
        chkPolicyList->setChecked(true);
}

void InsuranceWindow::writeSettings(SettingsStore& store, const QString& section)
{
    store.writeBool(section, QStringLiteral("chkPolicyList.Checked"), chkPolicyList->isChecked());
    store.writeBool(
        section, QStringLiteral("RadioButton2.Checked"), optProjectedValues->isChecked());
}
