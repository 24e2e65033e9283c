#pragma once

#include "data/ClientKey.h"
#include "output/Furniture.h"
#include "output/ReportCanvas.h"
#include "output/ReportContext.h"
#include "reports/ClientReportBase.h"
#include "reports/portfolio-performance/PortfolioPerformanceFigures.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class ClientDatabase;

// How the percentage change of a fund that is not a money market fund is found
// (the window's radio order).
enum class PercentChange {
    AutoSelect = 0, // daily prices for funds that have them, else the balance history
    BalanceHistory = 1,
};

// Everything the window collects for one job.
struct PortfolioPerformanceOptions {
    QList<ClientKey> clients; // the people, in grid order
    QDate dateStart, dateEnd; // the evaluation period, both days included
    PercentChange percentChange = PercentChange::AutoSelect;
};

// Prints one section per person, each on its own page(s). Data problems
// (unclassified holdings, impossible balance dates, prices of another day)
// go to ctx.WarningList. Throws DatabaseError.
void printPortfolioPerformance(
    ReportCanvas& canvas, ReportContext& ctx, const PortfolioPerformanceOptions& options);

// Texts of the report and its window.
namespace portfolioperformance {
inline const QString Caption = QStringLiteral("Portfolio Performance");
inline const QString StatusText = QStringLiteral("Portfolio Performance [Brenvox Software]");
inline const QString AboutText = QStringLiteral(
    "This report breaks stocks / mutual funds down into their individual investment classes "
    "and reports allocationand return on your investments.");
inline const QString NoClient = QStringLiteral("Please select a client to report on.");
inline const QString ReversedPeriod
    = QStringLiteral("The evaluation period must not end before it starts.");
inline const QString PleaseWait = QStringLiteral("Please wait...");
} // namespace portfolioperformance

// The print routines of one job and what they hold while a person prints.
// printPortfolioPerformance drives it; tests may call the routines one by one.
class PortfolioPerformanceReport : private ClientReportBase<PortfolioPerformanceOptions> {
public:
    PortfolioPerformanceReport(
        ReportCanvas& canvas, ReportContext& ctx, const PortfolioPerformanceOptions& options);

    // One holding (a Stock row) with the figures of the period.
    struct Holding {
        QString IClass, ProductType, Number, CUSIP, FundCode;
        int SequenceNo = 0;
        QDate TxDate;
        double CurrentValue = 0;
        bool IsDST = false;
    };
    struct Figures {
        portfolioperformance::HoldingPeriod period;
        double contributions = 0, withdrawals = 0, costBasis = 0;
        double beginning = 0, ending = 0, gain = 0;
        double percent = portfolioperformance::NotAvailable;
        bool moneyMarket = false;
    };
    struct Totals {
        double contributions = 0, withdrawals = 0, costBasis = 0, beginning = 0, ending = 0,
               currentValue = 0, gain = 0, percentSum = 0;
        void add(const Totals& other);
    };

    void detailShellBodyAfter(); // the whole report
    void buildTempTable();
    void calcTotalFunds(const ClientKey& person);
    void printBodyHeader();
    void setIClassTabs();
    void printInvestments();
    void printIClass(const QString& iclass);
    void printGTotals();
    bool checkForNewPage();

    Figures figuresOf(const Holding& holding);
    double getStartBalance(const Holding& holding);
    double getEndBalance(const Holding& holding);

    // The person being printed.
    QString SearchName;
    QStringList classList;
    double TotalFunds = 0;
    Totals grand;

private:
    struct Price {
        QDate date;
        double nav = 0;
    };

    void printPerson(const ClientKey& person);
    void headingRule();
    void printDoubleLine();
    void doubleRules();
    void printRow(const Holding& h, const Figures& f);
    void printAmounts(const QList<std::pair<int, double>>& cells, int fromTab);
    void loadDeposits(const ClientKey& person);
    void loadBalances(const ClientKey& person);
    QList<portfolioperformance::BalancePoint> balancesOf(const Holding& h) const;
    double dstPercent(const Holding& h);
    std::optional<double> navOn(const Holding& h, const QDate& date);
    std::optional<Price> lastPrice(
        const QString& cusip, const QString& fundCode, const QDate& date);
    QString searchNameOf(const ClientKey& person);
    void warn(const QString& text);

    FurnitureVariant variant_;
    ClientKey person_;
    QList<Holding> holdings_; // the person's Stock rows, table order
    QHash<int, QList<portfolioperformance::Deposit>> deposits_; // by SequenceNo
    struct BalanceRow {
        QString Number, CUSIP, FundCode;
        portfolioperformance::BalancePoint point;
    };
    QHash<int, QList<BalanceRow>> balances_; // by SequenceNo, date order
    QHash<QString, std::optional<Price>> prices_; // by CUSIP, fund code and date
};
