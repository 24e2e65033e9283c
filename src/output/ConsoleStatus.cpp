#include "output/ConsoleStatus.h"

#include <unistd.h>

ConsoleStatus::ConsoleStatus(std::FILE* out)
    : out_(out)
    , terminal_(isatty(fileno(out)) != 0)
{
}

void ConsoleStatus::showPageNumber(int n)
{
    page_ = n;
    update();
}

void ConsoleStatus::nextPageNumber()
{
    showPageNumber(page_ + 1);
}

void ConsoleStatus::setStatusInfo(const QString& text)
{
    info_ = text;
    update();
}

void ConsoleStatus::hideProgress()
{
    progressShown_ = false;
    update();
}

QString ConsoleStatus::line() const
{
    QString text = QStringLiteral("Generating Page: %1").arg(page_);
    if (progressShown_)
        text += QStringLiteral("  %1%").arg(progress().percent(), 3);
    if (!info_.isEmpty())
        text += QStringLiteral("  ") + info_;
    return text;
}

void ConsoleStatus::update()
{
    // Called for every row: compare what the line is made of before making it.
    const int percent = progressShown_ ? progress().percent() : -1;
    if (page_ == madePage_ && percent == madePercent_ && info_ == madeInfo_)
        return;
    madePage_ = page_;
    madePercent_ = percent;
    madeInfo_ = info_;
    const QString text = line();
    if (text == written_)
        return;
    if (!terminal_) {
        // A log file gets a line when the step changes and at most one per
        // 5 % of progress, not one per page.
        const int step = progressShown_ ? progress().percent() / 5 : -1;
        if (info_ == loggedInfo_ && step == loggedStep_)
            return;
        loggedInfo_ = info_;
        loggedStep_ = step;
    }
    write(text);
}

void ConsoleStatus::write(const QString& text)
{
    if (terminal_) // pad so a shorter line covers the longer one before it
        std::fprintf(out_, "\r%-*s", int(written_.size()), text.toLocal8Bit().constData());
    else
        std::fprintf(out_, "%s\n", text.toLocal8Bit().constData());
    std::fflush(out_);
    written_ = text;
}

void ConsoleStatus::closeStatus()
{
    // The last state (the page count reached) is worth a line of its own.
    if (!terminal_ && !written_.isEmpty() && line() != written_)
        write(line());
    if (terminal_ && !written_.isEmpty())
        std::fputc('\n', out_);
    written_.clear();
}
