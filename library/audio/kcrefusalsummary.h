#ifndef KCREFUSALSUMMARY_H
#define KCREFUSALSUMMARY_H

#include <QString>
#include <QStringList>

// The items a job refused for one reason: how many, and the first few by
// name, so that the job logs one line for the reason however many items
// it concerns. One thread at a time.
class KcRefusalSummary
{
public:
    static constexpr int namesShown = 3;

    void add(const QString &name);
    int count() const { return total; }
    // The first names and how many more there were ("a, b, c and 9997
    // more"); empty when nothing was added.
    QString names() const;
    // The first name added; empty when nothing was.
    QString firstName() const { return first.value(0); }

private:
    QStringList first;
    int total = 0;
};

#endif // KCREFUSALSUMMARY_H
