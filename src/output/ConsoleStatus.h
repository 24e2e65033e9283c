#pragma once

#include "output/ProgressStatus.h"

#include <cstdio>

// The command line's status face: one progress line on stderr (page,
// percentage, information), rewritten in place on a terminal and written as
// a new line elsewhere, only when what it shows changes. Cancel never happens.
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

    std::FILE* m_out;
    bool m_terminal;
    int m_page = 1;
    bool m_progressShown = true;
    QString m_info;
    QString m_written;
};
