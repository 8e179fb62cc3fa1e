#ifndef KCEQUALIZERPRESET_H
#define KCEQUALIZERPRESET_H

#include <QList>
#include <QObject>
#include <QString>

// One named equalizer preset: 18 band values, lowest band first, on the
// scale -100 (a 15 dB cut) .. 0 (flat) .. 100 (a 15 dB boost). The range is
// not checked; the sound engine clamps. GUI thread only.
class KcEqualizerPreset : public QObject
{
    Q_OBJECT
public:
    static constexpr int BandCount = 18;

    explicit KcEqualizerPreset(QObject *parent = nullptr);

    QList<int> values() const;
    // Ignores a band outside 0..17.
    void setValue(int band, int value);
    // Copies the other preset's values; false, changing nothing, for null.
    bool copyValuesFrom(const KcEqualizerPreset *other);
    void reset();

    // "Name,v0,...,v17".
    QString toString() const;
    // Takes the text form back; a text without exactly 19 comma-separated
    // fields changes nothing. A field that is no number reads as 0.
    void fromString(const QString &text);

    QString name;

private:
    QList<int> bands = QList<int>(BandCount, 0);
};

#endif // KCEQUALIZERPRESET_H
