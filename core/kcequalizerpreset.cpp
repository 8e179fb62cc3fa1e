/*
 * Each change keeps the band list at its 18 entries, so fromString() can take back the text
 * toString() writes, as long as the name holds no comma.
 */
#include "core/kcequalizerpreset.h"

#include <QStringList>

KcEqualizerPreset::KcEqualizerPreset(QObject *parent) : QObject(parent) {}

QList<int> KcEqualizerPreset::values() const
{
    return bands;
}

void KcEqualizerPreset::setValue(int band, int value)
{
    if (band >= 0 && band < BandCount)
        bands[band] = value;
}

bool KcEqualizerPreset::copyValuesFrom(const KcEqualizerPreset *other)
{
    if (!other)
        return false;
    bands = other->bands;
    return true;
}

void KcEqualizerPreset::reset()
{
    bands.fill(0);
}

QString KcEqualizerPreset::toString() const
{
    QString text = name;
    for (int value : bands)
        text += QLatin1Char(',') + QString::number(value);
    return text;
}

void KcEqualizerPreset::fromString(const QString &text)
{
    const QStringList fields = text.split(QLatin1Char(','));
    // The count is checked before anything is assigned, so a refused text leaves name and bands as
    // they were. A name "A,B" gives 20 fields and is refused.
    if (fields.size() != BandCount + 1)
        return;
    name = fields.first();
    for (int band = 0; band < BandCount; ++band)
        bands[band] = fields.at(band + 1).toInt();
}
