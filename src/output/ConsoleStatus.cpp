#include "output/ConsoleStatus.h"

#include <unistd.h>

ConsoleStatus::ConsoleStatus(std::FILE* out)
    : m_out(out)
    , m_terminal(isatty(fileno(out)) != 0)
{
}

void ConsoleStatus::ShowPageNumber(int n)
{
    m_page = n;
    update();
}

void ConsoleStatus::NextPageNumber()
{
    ShowPageNumber(m_page + 1);
}

void ConsoleStatus::SetStatusInfo(const QString& text)
{
    m_info = text;
    update();
}

void ConsoleStatus::HideProgress()
{
    m_progressShown = false;
    update();
}

QString ConsoleStatus::line() const
{
    QString text = QStringLiteral("Generating Page: %1").arg(m_page);
    if (m_progressShown)
        text += QStringLiteral("  %1%").arg(progress().percent(), 3);
    if (!m_info.isEmpty())
        text += QStringLiteral("  ") + m_info;
    return text;
}

void ConsoleStatus::update()
{
    // Called for every row: compare what the line is made of before making it.
    const int percent = m_progressShown ? progress().percent() : -1;
    if (m_page == m_madePage && percent == m_madePercent && m_info == m_madeInfo)
        return;
    m_madePage = m_page;
    m_madePercent = percent;
    m_madeInfo = m_info;
    const QString text = line();
    if (text == m_written)
        return;
    if (!m_terminal) {
        // A log file gets a line when the step changes and at most one per
        // 5 % of progress, not one per page.
        const int step = m_progressShown ? progress().percent() / 5 : -1;
        if (m_info == m_loggedInfo && step == m_loggedStep)
            return;
        m_loggedInfo = m_info;
        m_loggedStep = step;
    }
    write(text);
}

void ConsoleStatus::write(const QString& text)
{
    if (m_terminal) // pad so a shorter line covers the longer one before it
        std::fprintf(m_out, "\r%-*s", int(m_written.size()), text.toLocal8Bit().constData());
    else
        std::fprintf(m_out, "%s\n", text.toLocal8Bit().constData());
    std::fflush(m_out);
    m_written = text;
}

void ConsoleStatus::closeStatus()
{
    // The last state (the page count reached) is worth a line of its own.
    if (!m_terminal && !m_written.isEmpty() && line() != m_written)
        write(line());
    if (m_terminal && !m_written.isEmpty())
        std::fputc('\n', m_out);
    m_written.clear();
}
