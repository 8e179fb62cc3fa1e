/*
 * Turns player values (volume, balance, equalizer bands, times, sizes) into the texts the GUI
 * shows, and rewrites file filters into the form a file dialog takes. Each function works from its
 * arguments alone and keeps no state, but the translated words depend on the language in force at
 * the call. The tooltips share one decibel conversion, and the open dialog's filter is built on
 * the general filter rewriting.
 */
#include "gui/guitexts.h"

#include "common/kcsystemfunctions.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>

namespace guitexts
{
namespace
{
// The messages belong to the GUI engine's translations.
struct Texts {
    Q_DECLARE_TR_FUNCTIONS(KcGuiEngine)
};

// Two is a minimum width: 7 gives "07", while 123 keeps its three digits.
QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
} // namespace

QString volumeMessage(int value)
{
    return Texts::tr("Volume") + QStringLiteral(" [%1%]").arg(value);
}

// The sign picks the side and the text shows the distance from the centre: -30 gives "[L +30%]", 0
// gives "[L = R]" and 30 gives "[R +30%]".
QString balanceMessage(int value)
{
    QString side;
    QString amount;
    if (value < 0) {
        side = QStringLiteral("L +");
        amount = QString::number(-value) + QLatin1Char('%');
    } else if (value == 0) {
        side = QStringLiteral("L");
        amount = QStringLiteral(" = R");
    } else {
        side = QStringLiteral("R +");
        amount = QString::number(value) + QLatin1Char('%');
    }
    return Texts::tr("Balance") + QStringLiteral(" [%1%2]").arg(side, amount);
}

QString bufferingMessage(int percent)
{
    // A negative percentage is shown as 0; there is no upper limit.
    return Texts::tr("Buffering %1%").arg(qMax(0, percent));
}

int bandFrequency(int band)
{
    static constexpr std::array<int, 18> frequencies = {
        55, 77, 110, 156, 220, 311, 440, 622, 880, 1200, 1800, 2500, 3500, 5000, 7000, 10000, 14000, 20000};
    // A band outside 0 to 17 gets the first band's frequency instead of reading past the table.
    return band >= 0 && band < int(frequencies.size()) ? frequencies[band] : 55;
}

QString decibels(int value)
{
    // One step is 0.15 dB, so 100 gives "15.0" and -20 gives "-3.0". Multiplying by 1.5 first
    // makes the division a floating-point one.
    return QString::number(value * 1.5 / 10, 'f', 1);
}

QString bandToolTip(int band, int value)
{
    double frequency = bandFrequency(band);
    QString unit = Texts::tr("Hz");
    if (frequency >= 1000) {
        frequency /= 1000;
        unit = Texts::tr("kHz");
    }
    // The 'g' format drops trailing zeros: band 9 at value 100 reads "1.2 kHz [15.0 dB]", and band
    // 17 starts with "20 kHz".
    return QStringLiteral("%1 %2 [%3 dB]").arg(QString::number(frequency, 'g'), unit, decibels(value));
}

QString preampToolTip(int value)
{
    return QStringLiteral("%1 [%2 dB]").arg(Texts::tr("Preamp"), decibels(value));
}

QString trackTimeText(int seconds, bool stream)
{
    if (stream)
        return QStringLiteral("--:--");
    const QTime length = QTime(0, 0).addSecs(seconds);
    if (seconds >= 3600)
        return length.toString(QStringLiteral("hh:mm:ss"));
    return QStringLiteral("  ") + length.toString(QStringLiteral("mm:ss"));
}

// Shows elapsed, remaining and total time, all in the one format chosen by length. Position 60 of
// 200 gives "[01:00 (-02:20) / 03:20]".
QString positionMessage(int position, int length)
{
    const QString format = length > 3600 ? QStringLiteral("HH:mm:ss") : QStringLiteral("mm:ss");
    const QTime midnight(0, 0);
    return Texts::tr("Position") + QStringLiteral(" [%1 (-%2) / %3]")
                                       .arg(midnight.addSecs(position).toString(format),
                                            midnight.addSecs(length - position).toString(format),
                                            midnight.addSecs(length).toString(format));
}

// Plain arithmetic lets the hours run past a day: 90061 seconds give "25:01:01".
QString totalTime(qint64 seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(twoDigits(seconds / 3600), twoDigits(seconds % 3600 / 60), twoDigits(seconds % 60));
}

QString totalSize(qint64 bytes)
{
    const QPair<double, QString> size = humanReadableSize(bytes);
    return QString::number(size.first, 'f', 2) + QLatin1Char(' ') + size.second;
}

// Turns "Music (*.mp3;*.ogg)" into "Music (*.mp3 *.ogg)". The double semicolons between entries
// must be split off first, as the single one separates patterns.
QString fileDialogFilter(const QString &filter)
{
    QStringList filters;
    for (const QString &entry : filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // The last bracket is used, so a label may contain brackets itself. Entries that don't end
        // in a bracketed list pass unchanged.
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        if (open < 0 || !entry.endsWith(QLatin1Char(')'))) {
            filters << entry;
            continue;
        }
        const QStringList patterns =
            entry.mid(open + 1, entry.size() - open - 2).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        filters << entry.left(open + 1) + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString openFilesFilter(const QString &musicFilter, const QString &playlistFilter)
{
    const QStringList music = fileDialogFilter(musicFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    const QStringList lists =
        fileDialogFilter(playlistFilter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    // The patterns of an entry's last brackets.
    const auto patterns = [](const QString &entry) {
        const qsizetype open = entry.lastIndexOf(QLatin1Char('('));
        return open < 0 ? QString() : entry.mid(open + 1, entry.size() - open - 2);
    };
    // value(0) yields an empty string for an empty list, so a missing filter just adds no
    // patterns; trimmed() then removes the leftover space.
    const QString musicPatterns = patterns(music.value(0));
    const QString listPatterns = patterns(lists.value(0));
    const QString all = QStringList({musicPatterns, listPatterns}).join(QLatin1Char(' ')).trimmed();
    QStringList filters{Texts::tr("All supported") + QStringLiteral(" (") + all + QLatin1Char(')')};
    // The first music entry is left out because its patterns already went into "All supported".
    filters << music.mid(1);
    if (!listPatterns.isEmpty())
        filters << Texts::tr("Playlists") + QStringLiteral(" (") + listPatterns + QLatin1Char(')');
    filters << Texts::tr("All files") + QStringLiteral(" (*)");
    return filters.join(QStringLiteral(";;"));
}

} // namespace guitexts
