/*
 * Counts every name but keeps the first three: a to e give "a, b, c and 2 more".
 */
#include "library/audio/kcrefusalsummary.h"

void KcRefusalSummary::add(const QString &name)
{
    if (first.size() < namesShown)
        first.append(name);
    ++total;
}

QString KcRefusalSummary::names() const
{
    const QString shown = first.join(QStringLiteral(", "));
    return total > first.size() ? QStringLiteral("%1 and %2 more").arg(shown).arg(total - first.size())
                                : shown;
}
