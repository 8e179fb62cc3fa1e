#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The files of one skin in the order they are stored: pictures and fonts,
// then "skin.xml" last. Writes them as a folder or as a zip package.
class SgPackage
{
public:
    struct Entry {
        QString name; // path inside the skin, '/'-separated
        QByteArray bytes;
    };

    void add(const QString &name, const QByteArray &bytes);
    bool contains(const QString &name) const;
    const QList<Entry> &entries() const { return m_entries; }
    void rename(const QString &from, const QString &to);

    // Both report failure on stderr and return false.
    bool writeFolder(const QString &folder) const;
    // Deflated entries with a fixed date, so the package is byte-reproducible.
    bool writeZip(const QString &path) const;

private:
    QList<Entry> m_entries;
};
