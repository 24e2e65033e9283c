/*
 * Builds a complete demo database of Paradox tables plus its configuration files. Two PriceBooks
 * first simulate daily prices for the stock funds and the sub-account funds. The Generator then
 * writes its code tables and price history, and one household per client, each with its people and
 * their holdings. All random choices come from the single rng_, so the order of the write calls
 * decides which draws each value gets. The current household's address and surname sit in members
 * shared by every person and asset written for that household.
 */
#include "data/demo/DemoData.h"

#include "data/demo/DemoCatalog.h"
#include "data/demo/DemoRandom.h"
#include "data/demo/DemoSchema.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <set>

// Resources of a static library are registered by hand, outside any namespace.
static void initProgramFiles()
{
    // Called from writeConfig just before the shipped files are read from ":/programfiles/".
    Q_INIT_RESOURCE(programfiles);
}

namespace demo {

qint64 DemoSummary::totalRows() const
{
    // Sums the per-table row counts; an empty summary gives 0.
    qint64 total = 0;
    for (const auto& [name, rows] : rowCounts)
        total += rows;
    return total;
}

namespace {

// For an asOf in year Y, the history starts on 1 January of Y-5, covering six calendar years.
constexpr int kHistoryYears = 6; // the history starts on 1 January, five years before asOf's year

double cents(double x)
{
    // Rounds to two places, for example 3.14159 becomes 3.14. round4 keeps four places for prices
    // and units, and round3 keeps three for shares.
    return std::round(x * 100.0) / 100.0;
}
double round4(double x)
{
    return std::round(x * 10000.0) / 10000.0;
}
double round3(double x)
{
    return std::round(x * 1000.0) / 1000.0;
}

QDate businessDay(QDate d) // the date itself or the Friday before
{
    // Saturday (day 6) steps back one day and Sunday (day 7) steps back two, both to Friday.
    // Holidays are not considered.
    while (d.dayOfWeek() > 5)
        d = d.addDays(-1);
    return d;
}

QDate monthEnd(int year, int month)
{
    // Going to the next month's first day and back one day handles every month length, including
    // 29 February in a leap year.
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

QVariant orEmpty(const QString& s)
{
    // An empty string becomes a null QVariant, so the field gets no value rather than empty text.
    return s.isEmpty() ? QVariant() : QVariant(s);
}

// Daily prices of a list of funds from the first day of the history to asOf.
class PriceBook {
public:
    // Each fund follows geometric Brownian motion: on each weekday after day 0 the price is
    // multiplied by exp(drift*dt + volatility*sqrt(dt)*z), with dt = 1/252. A weekend day repeats
    // Friday's price. The book has its own rng, and each fund draws the same number of normals, so
    // adding a fund at the end of a list leaves earlier funds' prices unchanged.
    PriceBook(const std::vector<DemoFund>& funds, QDate start, QDate end, quint64 seed)
        : start_(start)
    {
        DemoRandom rng(seed);
        // Inclusive of both ends, so start equal to end gives one day.
        const int days = int(start.daysTo(end)) + 1;
        for (const DemoFund& f : funds) {
            std::vector<double> p(static_cast<size_t>(days));
            double nav = f.startNav;
            for (int i = 0; i < days; ++i) {
                const QDate d = start.addDays(i);
                if (i > 0 && d.dayOfWeek() <= 5) {
                    const double dt = 1.0 / 252.0;
                    nav *= std::exp(f.drift * dt + f.volatility * std::sqrt(dt) * rng.normal());
                }
                // A fund starting at 1.0 with zero drift and zero volatility is stored as exactly
                // 1.0. Other prices are rounded to four places only when stored, while nav keeps
                // compounding unrounded.
                p[size_t(i)] = f.volatility == 0.0 && f.startNav == 1.0 && f.drift == 0.0
                    ? 1.0
                    : round4(nav);
            }
            prices_.push_back(std::move(p));
        }
    }
    double nav(int fund, QDate d) const
    {
        // Weekend dates map to Friday first. The index is then clamped, so dates before the
        // history get the first price and dates after it get the last.
        const qint64 i = std::clamp<qint64>(
            start_.daysTo(businessDay(d)), 0, qint64(prices_[size_t(fund)].size()) - 1);
        return prices_[size_t(fund)][size_t(i)];
    }

private:
    QDate start_;
    std::vector<std::vector<double>> prices_;
};

// dependentId 0 is the household's primary person. spouseName is set only on a spouse, to the
// primary's full name, and names the beneficiary of that spouse's contracts and policies.
struct Person {
    int clientId = 0;
    int dependentId = 0;
    QString fullName;
    QString spouseName;
    QString agent;
    bool child = false;
};

// fund indexes subAccountFunds() and saPrices_. allocation is a percent, and the allocations of
// one contract sum to 100.
struct SubAccount {
    int fund = 0;
    double allocation = 0;
    double units = 0;
};

// What differs between variable annuities and variable life policies.
struct ContractKind {
    DemoTable contract, subAccounts, transactions;
    int fileType;
    // fileType is the code written with the contract's balances and checks (4 for variable
    // annuities, 5 for variable life). prefix starts its contract numbers.
    const char* prefix;
};

class Generator {
public:
    Generator(const QString& root, quint64 seed, QDate asOf)
        : root_(root)
        , asOf_(asOf)
        , start_(asOf.year() - kHistoryYears + 1, 1, 1)
        , rng_(seed)
        , stockPrices_(mutualFunds(), start_, asOf, seed ^ 0x5eed0001)
        , saPrices_(subAccountFunds(), start_, asOf, seed ^ 0x5eed0002)
    {
    }

    DemoSummary run(int clients, const DemoProgress& progress);

private:
    // Valid only after openWriters(); the array is indexed by DemoTable.
    paradox::TableWriter& out(DemoTable t) { return *writers_[size_t(t)]; }
    void openWriters();
    void writeClient(int clientId);
    Person writePerson(const Person& base, int dependentId, const QString& relationship);
    void writeHoldings(const Person& p);
    void writeStock(const Person& p, int seq);
    void writeContract(const Person& p, int seq, const ContractKind& kind);
    void writeAnnuity(const Person& p, int seq);
    void writePolicy(const Person& p, int seq);
    void writeOtherAsset(const Person& p, int seq);
    void writeCheck(const Person& p, int seq, const QString& number, const QString& company,
        double amount, QDate date, int fileType);
    void writeBalance(const Person& p, int seq, const QString& number, const QString& cusip,
        const QString& fundCode, int fileType, QDate day, double balance);
    void writePrices();
    void writeCodeTables();
    void writeConfig() const;

    QDate randomDate(QDate from, QDate to)
    {
        // Both ends are inclusive, for example from = to always returns from.
        return from.addDays(rng_.below(int(from.daysTo(to)) + 1));
    }
    // 92% "A"; of the other 8%, half "I" and half "S".
    QString status() { return rng_.chance(0.92) ? "A" : (rng_.chance(0.5) ? "I" : "S"); }
    QString holdingAgent(const Person& p)
    {
        return rng_.chance(0.95) ? p.agent : rng_.pick(agents()).name;
    }
    QString iraType(bool child);
    QString phone()
    {
        // Area code 201–989; the last part is zero-padded to four digits, so 42 becomes "0042".
        return QString("(%1) 555-%2")
            .arg(rng_.range(201, 989))
            .arg(rng_.range(100, 9999), 4, 10, QChar('0'));
    }

    QString root_;
    QDate asOf_, start_;
    DemoRandom rng_;
    PriceBook stockPrices_, saPrices_;
    std::array<std::unique_ptr<paradox::TableWriter>, size_t(DemoTable::Count)> writers_;
    int contractSerial_ = 0;
    int checkSerial_ = 1000;
    QString street_, city_, state_, zip_, plusFour_, lastName_;
};

QString Generator::iraType(bool child)
{
    // Callers write ira != "0" as the table's logical column, so "0" is the only code that marks a
    // holding as not of this kind. Children get "6" 30% of the time; adults get "0" 55% of the
    // time and otherwise one code from the list.
    if (child)
        return rng_.chance(0.3) ? "6" : "0";
    static const std::vector<QString> codes
        = {"1", "2", "3", "4", "5", "7", "9", "B", "C", "J", "K"};
    return rng_.chance(0.55) ? "0" : rng_.pick(codes);
}

void Generator::openWriters()
{
    for (size_t i = 0; i < writers_.size(); ++i) {
        const TableSchema& s = tableSchema(DemoTable(i));
        // Each table's file goes to root/folder/fileName from its schema, so the folders must
        // exist before this runs.
        writers_[i] = std::make_unique<paradox::TableWriter>(
            root_ + '/' + s.folder + '/' + s.fileName, s.fields, s.options);
    }
}

DemoSummary Generator::run(int clients, const DemoProgress& progress)
{
    // These folders match the ones writeConfig names in the INI files.
    for (const char* sub : {"data", "system", "shared", "private", "users"})
        QDir(root_).mkpath(sub);
    openWriters();
    writeCodeTables();
    writePrices();
    for (int i = 0; i < clients; ++i) {
        // Client ids start at 1001, and progress is reported after every thousandth client.
        writeClient(1001 + i);
        if (progress && (i + 1) % 1000 == 0)
            progress(QStringLiteral("clients: %1 of %2").arg(i + 1).arg(clients));
    }
    DemoSummary summary;
    for (auto& w : writers_) {
        w->finish();
        // The writer's position in writers_ recovers its DemoTable, so the summary is keyed by
        // file name. Each writer is finished before its count is read.
        summary.rowCounts[tableSchema(DemoTable(&w - writers_.data())).fileName] = w->rowCount();
    }
    writeConfig();
    if (progress)
        for (const auto& [name, rows] : summary.rowCounts)
            progress(QStringLiteral("%1: %2 rows").arg(name).arg(rows));
    return summary;
}

void Generator::writeClient(int clientId)
{
    // The address, zip extension and surname drawn here are shared by every member of the
    // household.
    const DemoCity& c = rng_.pick(cities());
    street_ = QString("%1 %2").arg(rng_.range(2, 2400)).arg(rng_.pick(streets()));
    city_ = c.city;
    state_ = c.state;
    zip_ = c.zip;
    plusFour_
        = rng_.chance(0.6) ? QString("%1").arg(rng_.range(1, 9999), 4, 10, QChar('0')) : QString();
    lastName_ = rng_.pick(lastNames());
    Person base;
    base.clientId = clientId;
    base.agent = rng_.pick(agents()).name;
    const Person primary = writePerson(base, 0, {});
    writeHoldings(primary);
    int dependent = 0;
    // Dependents are numbered in order: the spouse (55% of households) first, then zero to two
    // children.
    if (rng_.chance(0.55)) {
        Person spouse = writePerson(base, ++dependent, "Spouse");
        // Set after the LClient row is written, so it affects only this person's holdings, where
        // it becomes the beneficiary. The primary has no spouseName, so the primary's contracts
        // name "Estate of the Owner".
        spouse.spouseName = primary.fullName;
        writeHoldings(spouse);
    }
    for (int k = rng_.range(0, 2); k > 0; --k) {
        Person child = writePerson(base, ++dependent, rng_.chance(0.5) ? "Son" : "Daughter");
        // writePerson derives child status from the relationship for the birth year; this flag is
        // what limits writeHoldings to stock.
        child.child = true;
        writeHoldings(child);
    }
}

Person Generator::writePerson(const Person& base, int dependentId, const QString& relationship)
{
    Person p = base;
    p.dependentId = dependentId;
    const QString first = rng_.pick(firstNames());
    // A middle initial appears 70% of the time, as a random letter from A to Z.
    const QString mi = rng_.chance(0.7) ? QString(QChar('A' + rng_.below(26))) : QString();
    p.fullName = mi.isEmpty() ? first + ' ' + lastName_ : first + ' ' + mi + ". " + lastName_;
    const bool child = relationship == "Son" || relationship == "Daughter";
    // Days stop at 28, so the date is valid in every month.
    const int birthYear = child ? rng_.range(1985, 2012) : rng_.range(1938, 1985);
    const int birthMonth = rng_.range(1, 12);
    const QDate dob(birthYear, birthMonth, rng_.range(1, 28));
    QStringList tagList;
    for (int k = rng_.range(0, 3); k > 0; --k) {
        const QString tag = rng_.pick(tags());
        if (!tagList.contains(tag))
            tagList << tag;
    }
    const QString home = phone();
    const bool cell = rng_.chance(0.5);
    // Falls back to the first agent if no name matches. Here base.agent always comes from
    // agents(), so a match is found.
    const DemoAgent* agent = &agents().front();
    for (const DemoAgent& a : agents())
        if (a.name == p.agent)
            agent = &a;
    out(DemoTable::LClient)
        .append({p.clientId, p.dependentId, lastName_ + ", " + first, first, orEmpty(mi), lastName_,
            street_,
            rng_.chance(0.15) ? QVariant(QString("Apt %1").arg(rng_.range(1, 40))) : QVariant(),
            city_, state_, zip_, orEmpty(plusFour_), p.agent, agent->agentNo,
            orEmpty(tagList.join(',')),
            QString("%1-%2-%3")
                .arg(rng_.range(100, 899))
                .arg(rng_.range(10, 99))
                .arg(rng_.range(1000, 9999)),
            dob, home, cell ? phone() : home, cell ? "Cell" : "Home", orEmpty(relationship)});
    return p;
}

void Generator::writeHoldings(const Person& p)
{
    static const ContractKind vann {DemoTable::Vann, DemoTable::VannSA, DemoTable::VannTx, 4, "VA"};
    static const ContractKind vlife {
        DemoTable::VLife, DemoTable::VLifeSA, DemoTable::VLifeTx, 5, "VL"};
    const bool primary = p.dependentId == 0;
    // A child has a 40% chance of one stock account. A primary gets 1 to 5 and other adults 0 to
    // 3. Children get nothing beyond stock.
    const int stocks
        = p.child ? (rng_.chance(0.4) ? 1 : 0) : rng_.range(primary ? 1 : 0, primary ? 5 : 3);
    for (int s = 1; s <= stocks; ++s)
        writeStock(p, s);
    if (p.child)
        return;
    // Sequence numbers restart per holding table, so (client, dependent, seq) is unique only
    // within one table.
    int seq = 0;
    for (int k = rng_.chance(primary ? 0.6 : 0.3) ? rng_.range(1, 2) : 0; k > 0; --k)
        writeContract(p, ++seq, vann);
    if (rng_.chance(primary ? 0.3 : 0.1))
        writeContract(p, 1, vlife);
    if (rng_.chance(primary ? 0.35 : 0.15))
        writeAnnuity(p, 1);
    // k is drawn once, when the loop starts.
    for (int k = rng_.range(0, primary ? 2 : 1), s = 1; s <= k; ++s)
        writePolicy(p, s);
    for (int k = primary ? rng_.range(0, 3) : 0, s = 1; s <= k; ++s)
        writeOtherAsset(p, s);
}

void Generator::writeBalance(const Person& p, int seq, const QString& number, const QString& cusip,
    const QString& fundCode, int fileType, QDate day, double balance)
{
    // The date is stored as separate year, month and day columns, and the balance is rounded to
    // cents.
    out(DemoTable::PrBalHst)
        .append({p.clientId, p.dependentId, seq, number, orEmpty(cusip), orEmpty(fundCode),
            fileType, day.year(), day.month(), day.day(), cents(balance)});
}

void Generator::writeCheck(const Person& p, int seq, const QString& number, const QString& company,
    double amount, QDate date, int fileType)
{
    static const std::vector<QString> methods
        = {"Overnight", "First Class Mail", "Wire", "Hand Delivered"};
    // Only 70% of holdings get a check record.
    if (!rng_.chance(0.7))
        return;
    // The check is received 1 to 4 days before the holding's date and sent 0 to 2 days after
    // receipt. A send date after asOf is left empty.
    const QDate received = date.addDays(-rng_.range(1, 4));
    const QDate sent = received.addDays(rng_.range(0, 2));
    // checkSerial_ starts at 1000, so the first check is "1001". The fee is 0.5% to 5.5% of the
    // amount, since range(5,55)/1000 gives 0.005 to 0.055.
    out(DemoTable::Pcrd)
        .append({p.clientId, p.dependentId, seq, number, QString::number(++checkSerial_),
            company.left(40), rng_.pick(methods), cents(amount),
            cents(amount * (rng_.range(5, 55) / 1000.0)), received,
            sent <= asOf_ ? QVariant(sent) : QVariant(), fileType});
}

void Generator::writeStock(const Person& p, int seq)
{
    const int fi = rng_.below(int(mutualFunds().size()));
    const DemoFund& fund = mutualFunds()[size_t(fi)];
    // Accounts open at least 60 days before asOf. The first deposit is 1,000 to 50,000 in steps of
    // 50. 60% of accounts add 50 to 1,000 a month in steps of 25.
    const QDate open = randomDate(start_, asOf_.addDays(-60));
    const double initial = rng_.range(20, 1000) * 50.0;
    const double monthly = rng_.chance(0.6) ? rng_.range(2, 40) * 25.0 : 0.0;
    const bool payer = fund.iclass != "Money Market" && fund.iclass != "Common Stock";
    const QString number = QString("%1-%2")
                               .arg(fund.fundCode.isEmpty() ? "BRK" : fund.fundCode.left(3))
                               .arg(rng_.range(10000000, 99999999));
    double shares = 0, cost = 0;
    // Shares are bought at that day's price and rounded to three places. cost adds every amount,
    // including negative redemptions and reinvested distributions. A distribution row puts 0 in
    // the purchase column and the payout in its dividend or gain column.
    auto tx = [&](QDate d, double amount, const char* type, const QVariant& dtype, double div,
                  double cg) {
        const double nav = stockPrices_.nav(fi, d);
        const double sh = round3(amount / nav);
        shares += sh;
        cost += amount;
        const bool distribution = !dtype.isNull();
        out(DemoTable::SDeposit)
            .append({p.clientId, p.dependentId, seq, d, sh, nav,
                distribution ? QVariant(0.0) : QVariant(cents(amount)), cents(amount), type, dtype,
                distribution ? QVariant(cents(div)) : QVariant(),
                distribution ? QVariant(cents(cg)) : QVariant()});
    };
    tx(open, initial, "100", {}, 0, 0);
    for (QDate m(open.year(), open.month(), 1); m <= asOf_; m = m.addMonths(1)) {
        // The contribution falls on the opening day of the month, clamped to the month's length:
        // an account opened on the 31st contributes on 30 April and 28 or 29 February.
        const QDate contribution(m.year(), m.month(), std::min(open.day(), m.daysInMonth()));
        // contribution > open skips the opening month, which already had the first deposit.
        if (contribution > open && contribution <= asOf_) {
            if (monthly > 0)
                tx(contribution, monthly, "100", {}, 0, 0);
            // The amount is negative, 10% to 30% of the shares' value, so tx removes shares.
            if (rng_.chance(0.02) && shares > 1) // a partial redemption
                tx(contribution,
                    -cents(
                        shares * rng_.range(10, 30) / 100.0 * stockPrices_.nav(fi, contribution)),
                    "200", {}, 0, 0);
        }
        const QDate end = businessDay(monthEnd(m.year(), m.month()));
        // Dividends are paid at the business-day end of March, June, September and December, at
        // 0.6% of the holding. December also pays a 2% capital gain. The gain is computed after
        // the dividend is reinvested, so it includes the dividend shares.
        if (payer && end > open && end <= asOf_ && m.month() % 3 == 0) {
            const double div = shares * stockPrices_.nav(fi, end) * 0.006;
            tx(end, div, "300", "0", div, 0);
            if (m.month() == 12) {
                const double cg = shares * stockPrices_.nav(fi, end) * 0.02;
                tx(end, cg, "300", "1", 0, cg);
            }
        }
        // The balance is dated at the calendar month end. nav maps a weekend end date to Friday's
        // price.
        if (monthEnd(m.year(), m.month()) <= asOf_)
            writeBalance(p, seq, number, fund.cusip, fund.fundCode, 3,
                monthEnd(m.year(), m.month()),
                shares * stockPrices_.nav(fi, monthEnd(m.year(), m.month())));
    }
    writeCheck(p, seq, number, fund.company, initial, open, 3);
    const double price = stockPrices_.nav(fi, asOf_);
    const QString ira = iraType(p.child);
    // Market value uses the asOf price. The purchase price column is the price on the opening day.
    out(DemoTable::Stock)
        .append({p.clientId, p.dependentId, seq, number, fund.company, fund.name, fund.iclass,
            cents(shares * price), businessDay(asOf_), open, cents(cost),
            stockPrices_.nav(fi, open), price, fund.cusip, orEmpty(fund.fundCode), fund.dailyPrices,
            ira, ira != "0", holdingAgent(p), status()});
}

void Generator::writeContract(const Person& p, int seq, const ContractKind& kind)
{
    static const std::vector<QString> vaProducts
        = {"Horizon Variable Annuity", "Legacy Select VA", "Pathway Income Plus VA"};
    static const std::vector<QString> vlProducts
        = {"Flex Variable Life", "Survivorship VUL", "Accumulator VUL"};
    const bool life = kind.fileType == 5;
    const QString company = rng_.pick(insurers());
    const QString product = rng_.pick(life ? vlProducts : vaProducts);
    // contractSerial_ is shared by variable annuity, variable life, fixed annuity and policy
    // numbers, so numbers never repeat across kinds. The first contract is prefix + 4000001.
    const QString number = QString("%1%2").arg(kind.prefix).arg(++contractSerial_ + 4000000);
    const QDate open = randomDate(start_, asOf_.addDays(-90));
    // The death benefit is 100,000 to 1,000,000 in steps of 25,000. A life contract's yearly
    // premium is 1.2% to 3% of it. An annuity's single premium is 10,000 to 250,000.
    const double deathBenefit = rng_.range(4, 40) * 25000.0;
    const double annual = life ? cents(deathBenefit * rng_.range(12, 30) / 1000.0) : 0.0;
    const double premium = life ? annual : rng_.range(10, 250) * 1000.0;
    std::vector<SubAccount> sas;
    std::vector<int> pool(subAccountFunds().size());
    for (size_t i = 0; i < pool.size(); ++i)
        pool[i] = int(i);
    // Picks 2 to 5 distinct funds; each takes 10% to 40% in steps of 5, capped at what is left,
    // and the last pick takes the rest. For example 35 and 40, then 25. With 7 funds and at most 5
    // picks the pool never empties, and the first pick always happens, so sas.back() exists.
    int left = 100;
    for (int n = rng_.range(2, 5); n > 0 && left > 0; --n) {
        const int at = rng_.below(int(pool.size()));
        const int share = n == 1 ? left : std::min(left, rng_.range(2, 8) * 5);
        sas.push_back({pool[size_t(at)], double(share), 0.0});
        pool.erase(pool.begin() + at);
        left -= share;
    }
    sas.back().allocation += left;
    // Splits the amount by allocation, rounds each part to cents and its units to four places, and
    // writes one transaction row per sub-account. A negative amount removes units.
    auto invest = [&](QDate d, double amount, const char* type) {
        for (SubAccount& sa : sas) {
            const DemoFund& f = subAccountFunds()[size_t(sa.fund)];
            const double uv = saPrices_.nav(sa.fund, d);
            const double part = cents(amount * sa.allocation / 100.0);
            const double units = round4(part / uv);
            sa.units += units;
            out(kind.transactions).append({number, d, units, uv, part, type, f.cusip, f.fundCode});
        }
    };
    auto value = [&](QDate d) {
        double v = 0;
        for (const SubAccount& sa : sas)
            v += sa.units * saPrices_.nav(sa.fund, d);
        return v;
    };
    // Life contracts start with one monthly premium; annuities invest their whole premium.
    invest(open, life ? annual / 12.0 : premium, "100");
    for (QDate m(open.year(), open.month(), 1); m <= asOf_; m = m.addMonths(1)) {
        const QDate day(m.year(), m.month(), std::min(open.day(), m.daysInMonth()));
        if (day > open && day <= asOf_) {
            if (life) {
                invest(day, annual / 12.0, "100");
                // Monthly charge of 0.008% of the death benefit: 500,000 gives 40.
                invest(day, -deathBenefit * 0.00008, "450"); // cost of insurance
            } else if (m.month() == open.month() && rng_.chance(0.3)) {
                invest(day, rng_.range(2, 20) * 1000.0, "100");
            }
        }
        const QDate end = monthEnd(m.year(), m.month());
        if (end <= asOf_)
            writeBalance(p, seq, number, {}, {}, kind.fileType, end, value(end));
    }
    const QDate valued = businessDay(asOf_);
    for (const SubAccount& sa : sas) {
        const DemoFund& f = subAccountFunds()[size_t(sa.fund)];
        const double uv = saPrices_.nav(sa.fund, valued);
        const bool fixed = f.iclass == "Fixed";
        // Units are valued at asOf's business day. Fixed funds get 3.0 in the rate column; others
        // leave it empty.
        out(kind.subAccounts)
            .append({number, f.name, f.cusip, f.fundCode, sa.allocation, sa.units, uv,
                cents(sa.units * uv), valued, valued, fixed ? QVariant(3.0) : QVariant(),
                f.iclass});
    }
    const int years = int(open.daysTo(asOf_) / 365);
    const double total = value(valued);
    const QString ira = life ? QString("0") : iraType(false);
    QVariantList row = {p.clientId, p.dependentId, seq, number, company, product, ira, ira != "0",
        open, p.fullName, p.spouseName.isEmpty() ? QString("Estate of the Owner") : p.spouseName,
        cents(total * (1.0 - std::max(0, 7 - years) / 100.0)), valued};
    if (life)
        row << open << annual << deathBenefit;
    row << holdingAgent(p) << status();
    out(kind.contract).append(row);
    // For life contracts the premium checked is the yearly one.
    writeCheck(p, seq, number, company, premium, open, kind.fileType);
}

void Generator::writeAnnuity(const Person& p, int seq)
{
    const QString company = rng_.pick(insurers());
    const QString number = QString("FA%1").arg(++contractSerial_ + 4000000);
    const QDate open = randomDate(start_, asOf_.addDays(-30));
    // The rate is 2.5% to 4.5%. Value compounds by (1+rate)^(days/365) between deposits: 100,000
    // at 3% over 365 days becomes 103,000.
    const double rate = rng_.range(25, 45) / 1000.0;
    double value = 0;
    QDate last = open;
    auto deposit = [&](QDate d, double amount) {
        value = value * std::pow(1.0 + rate, last.daysTo(d) / 365.0) + amount;
        last = d;
        out(DemoTable::ADeposit).append({p.clientId, p.dependentId, seq, number, d, amount});
    };
    const double premium = rng_.range(10, 200) * 1000.0;
    deposit(open, premium);
    // On each anniversary up to asOf, a 25% chance adds 1,000 to 20,000.
    for (QDate d = open.addYears(1); d <= asOf_; d = d.addYears(1))
        if (rng_.chance(0.25))
            deposit(d, rng_.range(1, 20) * 1000.0);
    // Compounds the last stretch up to asOf before the value is written.
    value *= std::pow(1.0 + rate, last.daysTo(asOf_) / 365.0);
    const QString ira = iraType(false);
    out(DemoTable::Annuity)
        .append({p.clientId, p.dependentId, seq, number, company, "Guaranteed Fixed Annuity",
            "Fixed Annuity", cents(value), businessDay(asOf_), ira, ira != "0", holdingAgent(p),
            status()});
    writeCheck(p, seq, number, company, premium, open, 2);
}

void Generator::writePolicy(const Person& p, int seq)
{
    struct Kind {
        const char* type;
        const char* plan;
        bool cash;
    };
    static const std::vector<Kind> kinds = {{"Term Life", "20 Year Level Term", false},
        {"Whole Life", "Whole Life Paid-Up at 95", true},
        {"Universal Life", "Flexible Premium UL", true},
        {"Disability Income", "Own Occupation DI", false},
        {"Long Term Care", "Comprehensive LTC", false}};
    const Kind& k = rng_.pick(kinds);
    const QString company = rng_.pick(insurers());
    // The premium is 300 to 6,000 in steps of 10. years only scales the cash value, giving premium
    // × years × 0.6 for cash-value kinds, and 0.0 rather than empty for the rest.
    const double premium = rng_.range(30, 600) * 10.0;
    const int years = rng_.range(1, 20);
    out(DemoTable::Policy)
        .append({p.clientId, p.dependentId, seq, QString("PL%1").arg(++contractSerial_ + 4000000),
            company, k.type, k.plan, p.fullName,
            p.spouseName.isEmpty() ? QString("Children equally") : p.spouseName, premium,
            k.cash ? QVariant(cents(premium * years * 0.6)) : QVariant(0.0), businessDay(asOf_),
            holdingAgent(p), status()});
}

void Generator::writeOtherAsset(const Person& p, int seq)
{
    static const std::vector<QString> kinds = {"Checking Account", "Savings Account",
        "Certificate of Deposit", "Real Estate", "Mortgage", "Auto Loan"};
    static const std::vector<QString> notes = {"Joint with spouse.", "Reviewed at annual meeting.",
        "",
        "Client plans to sell the property within five years and move closer to the grandchildren; "
        "consider the proceeds for an income portfolio."};
    const QString type = rng_.pick(kinds);
    const bool loan = type == "Mortgage" || type == "Auto Loan";
    const bool property = type == "Real Estate";
    const bool cd = type == "Certificate of Deposit";
    const QDate acquired = randomDate(asOf_.addYears(-20), asOf_.addDays(-30));
    // Loans have value 0 and only an amount owed. Real estate is worth 150,000 to 900,000, and
    // half of it owes 40%. Accounts hold 500 to 80,000.
    const double value
        = loan ? 0.0 : (property ? rng_.range(150, 900) * 1000.0 : rng_.range(5, 800) * 100.0);
    // Term in months: a CD runs 12 to 60, a mortgage 360 and an auto loan 60. Other kinds have
    // none.
    const int term = cd ? 12 * rng_.range(1, 5) : (loan ? 12 * (type == "Mortgage" ? 30 : 5) : 0);
    const double rate = cd || loan ? rng_.range(150, 750) / 100.0 : 0.0;
    QVariant owed;
    if (loan)
        owed = type == "Mortgage" ? rng_.range(500, 5000) * 100.0 : rng_.range(50, 400) * 100.0;
    else if (property && rng_.chance(0.5))
        owed = cents(value * 0.4);
    // Level monthly payment of a loan over its term.
    const double monthlyRate = rate / 1200.0;
    // Level payment P·r/(1−(1+r)^−n). Owing 200,000 at 6% gives r = 0.005 and n = 360, so the
    // payment is about 1,199.10. Loans always have a rate of at least 1.5%, so r is never zero
    // here. A CD has a rate but no payment.
    const double payment = loan
        ? cents(owed.toDouble() * monthlyRate / (1.0 - std::pow(1.0 + monthlyRate, -term)))
        : 0.0;
    const QString bank = property ? QString() : rng_.pick(banks());
    const QString iclass = loan ? "Liability" : property ? "Real Estate" : "Cash";
    // Real estate repeats the household's address in its property columns.
    out(DemoTable::OAssets)
        .append({p.clientId, p.dependentId, seq, QString::number(rng_.range(100000, 99999999)),
            acquired, type, rng_.chance(0.5) ? "Joint" : "Individual", value, businessDay(asOf_),
            term ? QVariant(acquired.addMonths(term)) : QVariant(),
            loan ? QVariant("Monthly") : QVariant(), loan ? QVariant(payment) : QVariant(),
            loan ? QVariant(payment * 12) : QVariant(), owed, term ? QVariant(term) : QVariant(),
            orEmpty(bank), rate > 0 ? QVariant(rate) : QVariant(),
            p.spouseName.isEmpty() ? QVariant() : QVariant(p.spouseName), QVariant(),
            property ? QVariant(street_) : QVariant(), property ? QVariant(city_) : QVariant(),
            property ? QVariant(state_) : QVariant(), property ? QVariant(zip_) : QVariant(),
            property ? orEmpty(plusFour_) : QVariant(), QVariant(), "A", orEmpty(rng_.pick(notes)),
            iclass});
}

void Generator::writePrices()
{
    auto write = [&](const std::vector<DemoFund>& funds, const PriceBook& book) {
        for (size_t i = 0; i < funds.size(); ++i) {
            // Only funds with daily prices get history rows, one per weekday from start_ to asOf.
            // The index i matches the book because each book was built from this same list.
            if (!funds[i].dailyPrices)
                continue;
            for (QDate d = start_; d <= asOf_; d = d.addDays(1))
                if (d.dayOfWeek() <= 5)
                    out(DemoTable::DstSpHst)
                        .append({funds[i].cusip, funds[i].fundCode, d, book.nav(int(i), d)});
        }
    };
    write(mutualFunds(), stockPrices_);
    write(subAccountFunds(), saPrices_);
}

void Generator::writeCodeTables()
{
    for (const DemoAgent& a : agents())
        out(DemoTable::ComAgent).append({a.name, a.phone.left(12), a.agentNo});
    // The sets sort and remove duplicates. Companies are the insurers plus every nonempty fund
    // company. Product types include each fund name.
    std::set<QString> companies(insurers().begin(), insurers().end());
    std::set<QString> types
        = {"Horizon Variable Annuity", "Legacy Select VA", "Pathway Income Plus VA",
            "Flex Variable Life", "Survivorship VUL", "Accumulator VUL", "Guaranteed Fixed Annuity",
            "Term Life", "Whole Life", "Universal Life", "Disability Income", "Long Term Care"};
    std::set<std::pair<QString, QString>> cusips;
    for (const auto* list : {&mutualFunds(), &subAccountFunds()})
        for (const DemoFund& f : *list) {
            if (!f.company.isEmpty())
                companies.insert(f.company);
            types.insert(f.name);
            cusips.insert({f.cusip, f.fundCode});
        }
    for (const QString& c : companies)
        out(DemoTable::Company).append({c});
    for (const QString& t : types)
        out(DemoTable::PType).append({t});
    for (const auto& [cusip, code] : cusips) {
        QString name, company;
        for (const auto* list : {&mutualFunds(), &subAccountFunds()})
            for (const DemoFund& f : *list)
                if (f.cusip == cusip)
                    name = f.name, company = f.company;
        out(DemoTable::Cusip).append({cusip, orEmpty(code), name, orEmpty(company)});
    }
    // These codes cover every transaction type the holdings write.
    static const std::vector<std::pair<QString, QString>> codes
        = {{"100", "Purchase"}, {"200", "Redemption"}, {"300", "Reinvested Distribution"},
            {"400", "Exchange"}, {"450", "Cost of Insurance"}, {"500", "Systematic Withdrawal"},
            {"900", "Transfer of Assets"}};
    for (const auto& [code, text] : codes)
        out(DemoTable::RecCode).append({code, text});
    out(DemoTable::Brokers)
        .append({"Harborview Securities, Inc.", "Eleanor M. Vance", "100 Federal Street",
            "Suite 2100", "Boston", "MA", "02110-1802", "(617) 555-0100"});
}

void Generator::writeConfig() const
{
    auto save = [](const QString& path, const QString& text) {
        QSaveFile f(path);
        // QSaveFile writes the whole text and replaces the target only on commit, so a failed
        // write leaves no partial file.
        if (!f.open(QIODevice::WriteOnly) || f.write(text.toUtf8()) < 0 || !f.commit())
            throw paradox::Error(path, QStringLiteral("cannot write: %1").arg(f.errorString()));
    };
    const QString root = QDir(root_).absolutePath();
    // Paths are written as absolute paths under the program directory.
    save(root + "/startup.ini", QStringLiteral("[Directories]\nUser=%1/users\n").arg(root));
    save(root + "/users/TULMW.INI",
        QStringLiteral(
            "[Directories]\nData=%1/data\nSystem=%1/system\nNetwork=%1/shared\nShared=%1/shared\n"
            "MerivanePrivate=%1/private\n")
            .arg(root));
    QString disclaimer;
    for (const QString& line : disclaimerLines())
        disclaimer += line + '\n';
    save(root + "/Disclaim.txt", disclaimer);
    // The report definition files the program ships beside itself.
    initProgramFiles();
    for (const char* name : {"insurrpt.rav", "CReport.rav"}) {
        QFile shipped(QStringLiteral(":/programfiles/") + QLatin1String(name));
        if (!shipped.open(QIODevice::ReadOnly))
            throw paradox::Error(shipped.fileName(), shipped.errorString());
        // Each shipped file is copied out of the resource into the program directory.
        save(root + u'/' + QLatin1String(name), QString::fromUtf8(shipped.readAll()));
    }
}

} // namespace

DemoSummary makeDemoDatabase(
    const QString& programDir, int clients, quint64 seed, const DemoProgress& progress, QDate asOf)
{
    // An invalid asOf means today. A negative client count is treated as zero, and programDir is
    // made absolute before the config files record it.
    if (!asOf.isValid())
        asOf = QDate::currentDate();
    if (!QDir().mkpath(programDir))
        throw paradox::Error(programDir, QStringLiteral("cannot create the directory"));
    Generator generator(QDir(programDir).absolutePath(), seed, asOf);
    return generator.run(std::max(0, clients), progress);
}

} // namespace demo
