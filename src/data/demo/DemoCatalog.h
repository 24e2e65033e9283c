#pragma once

// Invented names, companies and funds the demo database draws from.

#include <QString>

#include <vector>

namespace demo {

struct DemoFund {
    QString cusip;
    QString fundCode;
    QString name; // 25 characters at most: it goes into ProductType
    QString company;
    QString iclass;
    double startNav;
    double drift; // yearly
    double volatility; // yearly
    bool dailyPrices; // has a DSTSPHST history (mutual funds, not single stocks)
};

struct DemoAgent {
    QString name;
    QString phone;
    QString agentNo;
};

const std::vector<DemoFund>& mutualFunds(); // Stock holdings
const std::vector<DemoFund>& subAccountFunds(); // variable annuity and life sub-accounts
const std::vector<DemoAgent>& agents();
const std::vector<QString>& firstNames();
const std::vector<QString>& lastNames();
const std::vector<QString>& streets();
struct DemoCity {
    QString city;
    QString state;
    QString zip;
};
const std::vector<DemoCity>& cities();
const std::vector<QString>& tags();
const std::vector<QString>& insurers();
const std::vector<QString>& banks();
const std::vector<QString>& disclaimerLines();

} // namespace demo
