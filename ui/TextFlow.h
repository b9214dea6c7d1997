#pragma once

// Texts that wrap at whatever width a window or a message box has.

#include <QString>

/// Makes the spaces before the last word of `line` (one line, no line break in it) no-break
/// spaces, so that wherever the line wraps its last word never stands alone on a line of its
/// own. Trailing spaces are left as they are; a line of one word is left as it is.
inline void KeepLastTwoWordsTogether(QString& line)
{
    qsizetype end = line.size();
    while (end > 0 && line[end - 1] == QLatin1Char(' '))
        --end;
    qsizetype gapEnd = end;
    while (gapEnd > 0 && line[gapEnd - 1] != QLatin1Char(' '))
        --gapEnd;
    qsizetype gapStart = gapEnd;
    while (gapStart > 0 && line[gapStart - 1] == QLatin1Char(' '))
        --gapStart;
    if (gapStart == 0)
        return;  // one word, or none
    for (qsizetype i = gapStart; i < gapEnd; ++i)
        line[i] = QChar::Nbsp;
}
