// Memory of headless output: the Trade blotter of the busiest agent over the
// last year of the data, written as PDF or HTML either streamed (pages and
// HTML written as they are made, as merivane-report does) or whole (every
// page recorded first, the HTML kept as one document: the former way, kept
// as the anchor). Run under /usr/bin/time -v by bench/output_memory.sh,
// which compares the peaks and the outputs.
//
//   bench_output_memory PROGRAM_DIR stream|whole pdf|html OUT
#include "compliance/BlotterHtmlEdition.h"
#include "compliance/BlotterLookups.h"
#include "compliance/ComplianceFrame.h"
#include "compliance/TradeBlotterReport.h"
#include "core/StartupConfig.h"
#include "data/ClientDatabase.h"
#include "data/Query.h"
#include "output/HtmlCanvas.h"
#include "output/OutputFile.h"
#include "output/PdfRenderer.h"
#include "ui/ReportPreview.h" // ReportSystem.h needs it complete
#include "ui/ReportSystem.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

TradeBlotterOptions busiestYear(ClientDatabase& db)
{
    TradeBlotterOptions o;
    Query last(db, QStringLiteral("SELECT MAX(DepositDate) FROM SDeposit"));
    last.exec();
    last.next();
    o.dateEnd = last.date(0);
    o.dateStart = o.dateEnd.addYears(-1).addDays(1);
    Query agent(db,
        QStringLiteral("SELECT AgentName FROM Stock GROUP BY AgentName "
                       "ORDER BY COUNT(*) DESC LIMIT 1"));
    agent.exec();
    agent.next();
    o.agent = loadAgent(db, agent.text(0));
    o.SelectedClients = allClientNames(db);
    o.SelectedProductTypes = allProductTypes(db);
    return o;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: bench_output_memory PROGRAM_DIR stream|whole pdf|html OUT\n");
        return 2;
    }
    const bool stream = args[2] == QLatin1String("stream");
    const bool pdf = args[3] == QLatin1String("pdf");
    const QString out = args[4];
    ClientDatabase db(StartupConfig::load(args[1]).dirs);
    const TradeBlotterOptions options = busiestYear(db);
    ReportContext ctx;
    ctx.database = &db;
    ctx.fonts = FontRoles::compliance();
    ctx.today = QDate(2026, 12, 31);
    std::fprintf(stderr, "agent %s, %s .. %s\n", qPrintable(options.agent.Name),
        qPrintable(options.dateStart.toString(Qt::ISODate)),
        qPrintable(options.dateEnd.toString(Qt::ISODate)));

    if (pdf) {
        ReportRecording rec;
        rec.orientation = Orientation::Landscape;
        const auto print = [&](ReportCanvas& canvas) { printTransactions(canvas, ctx, options); };
        if (stream) {
            PdfRenderer writer(out, tradeblotter::Title);
            rec.pageSink
                = [&](const PageDocument& doc, const Page& page) { writer.addPage(doc, page); };
            ReportSystem::record(print, rec);
            writer.finish();
            std::fprintf(stderr, "%d pages\n", writer.pageCount());
        } else {
            const auto doc = ReportSystem::record(print, rec);
            PdfRenderer::write(*doc, out, tradeblotter::Title);
            std::fprintf(stderr, "%d pages\n", doc->pageCount());
        }
        return 0;
    }
    if (stream) {
        writeHtmlEdition(
            [&](ReportCanvas& c) { printHtmlEdition(c, ctx, options); }, tradeblotter::Title, out);
    } else {
        HtmlCanvas canvas(tradeblotter::Title);
        canvas.setStyleSheet(blotterHtmlStyle());
        canvas.beginReport();
        printHtmlEdition(canvas, ctx, options);
        canvas.endReport();
        QFile file(out);
        if (!file.open(QIODevice::WriteOnly) || file.write(canvas.html().toUtf8()) < 0)
            return 1;
    }
    return 0;
}
