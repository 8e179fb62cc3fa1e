#ifndef KCAUDIOPLAYERSKIN_H
#define KCAUDIOPLAYERSKIN_H

#include <QObject>
#include <QString>

// The player's skin: the document "skin.xml" of a skin folder, or the entry
// "skin.xml" of a skin package (a zip archive). The skin's name is the
// value "Name" of the document's "Info" group. GUI thread only.
class KcAudioPlayerSkin : public QObject
{
    Q_OBJECT
public:
    explicit KcAudioPlayerSkin(QObject *parent = nullptr);

    // Reads the whole skin from path: a package file, or a folder's
    // "skin.xml". Encrypted documents are read deciphered. False when the
    // document cannot be read or has no name.
    bool load(const QString &path, bool encrypted);
    // Reads only the skin's information; the same rules as load().
    bool loadInfo(const QString &path, bool encrypted);

    QString name() const { return m_name; }

private:
    static QByteArray readDocument(const QString &path);

    QString m_name;
};

#endif // KCAUDIOPLAYERSKIN_H
