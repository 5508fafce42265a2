#pragma once

#include <QStringList>

// Version `version` of the big list the rewriter child writes over and over: every line
// carries the version, so a file mixed from two versions or cut short is recognised.
inline QStringList rewriterLines(int version, int count) {
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(QStringLiteral("%1-%2=Straße Nr. %2 der Fassung %1###%3,5")
                         .arg(version)
                         .arg(i)
                         .arg(i % 360));
    return lines;
}
