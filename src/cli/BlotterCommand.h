#pragma once

#include "cli/ReportCommand.h"
#include "output/Furniture.h"

#include <QCommandLineOption>
#include <QDate>
#include <QStringList>

#include <functional>

class ClientDatabase;

// What the blotter commands share: their agent, date and list flags and the
// e-mail of the HTML edition.

// --NAME MM/DD/YYYY, required.
QDate blotterDate(const CliOptions& args, const QString& name);

// "A;B;C" as the user typed it, or everything the window's grid would hold.
QStringList blotterNameList(const CliOptions& args, const QString& name, const QStringList& all);

// The ComAgent row of --agent (names compare exactly).
AgentInfo blotterAgent(const CliOptions& args, ClientDatabase& db);

// --agent, --from, --to, --clients.
QList<QCommandLineOption> blotterRunOptions();
// --email, --subject, --message.
QList<QCommandLineOption> blotterEmailOptions();

// Writes the HTML edition into the private directory and sends it to --email.
void emailBlotterEdition(const CliOptions& args, ReportContext& ctx,
    const std::function<void(ReportCanvas&)>& printHtml, const QString& title);
