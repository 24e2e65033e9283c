#pragma once

#include "output/ProgressStatus.h"

#include <cstdio>

// The command line's status face: one progress line on stderr (page,
// percentage, information), rewritten in place on a terminal whenever what it
// shows changes. Elsewhere (a log file) a new line is written only when the
// information changes or the progress passes another 5 %, and once at the
// end. Cancel never happens.
class ConsoleStatus : public ProgressStatus {
public:
    explicit ConsoleStatus(std::FILE* out = stderr);

    void showPageNumber(int n) override;
    void nextPageNumber() override;
    void setStatusInfo(const QString& text) override;
    void startAnimation() override { }
    void stopAnimation() override { }
    void hideProgress() override;
    bool cancelRequested() const override { return false; }
    void closeStatus() override;

    QString line() const; // what the line shows now
    int pageCounter() const { return page_; }

private:
    void progressChanged(bool) override { update(); }
    void update();
    void write(const QString& text);

    std::FILE* out_;
    bool terminal_;
    int page_ = 1;
    bool progressShown_ = true;
    QString info_;
    QString written_;
    int madePage_ = -1; // what the last line was made of
    int madePercent_ = -2;
    QString madeInfo_;
    QString loggedInfo_;
    int loggedStep_ = -2;
};
