#pragma once

#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "data/demo/DemoData.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

// A twelve-client demo agency made in code, shared by the command-line suites
// of the blotters, and the agent with the most holdings in it.
struct TwelveClientAgency {
    QTemporaryDir dir;
    QString agent;

    TwelveClientAgency()
    {
        demo::makeDemoDatabase(dir.path(), 12, 1, {}, QDate(2026, 6, 30));
        ClientDatabase db(StartupConfig::load(dir.path()).dirs);
        Query q(db,
            QStringLiteral("SELECT a.Name FROM Stock s JOIN ComAgent a ON a.Name = "
                           "s.AgentName GROUP BY a.Name ORDER BY COUNT(*) DESC LIMIT 1"));
        q.exec();
        q.next();
        agent = q.text(0);
    }
};
