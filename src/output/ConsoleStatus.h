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

    void ShowPageNumber(int n) override;
    void NextPageNumber() override;
    void SetStatusInfo(const QString& text) override;
    void StartAnimation() override { }
    void StopAnimation() override { }
    void HideProgress() override;
    bool CancelRequested() const override { return false; }
    void closeStatus() override;

    QString line() const; // what the line shows now
    int pageCounter() const { return m_page; }

private:
    void progressChanged(bool) override { update(); }
    void update();
    void write(const QString& text);

    std::FILE* m_out;
    bool m_terminal;
    int m_page = 1;
    bool m_progressShown = true;
    QString m_info;
    QString m_written;
    int m_madePage = -1; // what the last line was made of
    int m_madePercent = -2;
    QString m_madeInfo;
    QString m_loggedInfo;
    int m_loggedStep = -2;
};
