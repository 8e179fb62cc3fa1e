#ifndef KCRAWTAG_H
#define KCRAWTAG_H

#include "plugins/apereader/kcapetagreader.h"

#include <QByteArray>
#include <QList>

#include <optional>

class QIODevice;

// The tag of an APE file as raw bytes per field name: the APE tag at the end
// of the file (before a trailing ID3v1 tag, if any), or, when there is none,
// the ID3v1 tag under the same field names. Damaged tags count as absent
// (see KcApeTagReader). Any thread.
class KcRawTag
{
public:
    // Reads the tags at the end of a readable, seekable device.
    static KcRawTag read(QIODevice &device);

    bool hasApeTag() const { return m_hasApeTag; }
    bool hasId3Tag() const { return m_hasId3Tag; }

    // The raw value of the first field of that name, compared ignoring ASCII
    // case; nothing when the tag has no such field.
    std::optional<QByteArray> field(const char *name) const;

private:
    QList<KcApeTagReader::Item> m_fields;
    bool m_hasApeTag = false;
    bool m_hasId3Tag = false;
};

#endif // KCRAWTAG_H
