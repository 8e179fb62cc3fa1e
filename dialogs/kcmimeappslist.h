#ifndef KCMIMEAPPSLIST_H
#define KCMIMEAPPSLIST_H

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A line-preserving editor of a "mimeapps.list" file: it changes only the
// lines of the MIME types it is asked about and only one desktop id in
// them; comments, blank lines, other sections, foreign keys, their order,
// CRLF endings and a missing final newline stay byte for byte. Keys match
// without regard to case. Plain text in, plain text out; no file access.
class KcMimeAppsList
{
public:
    explicit KcMimeAppsList(const QByteArray &text);

    // The desktop ids listed for type in section, in order.
    QStringList applications(const QString &section, const QString &type) const;
    // Puts id first in "[Default Applications]" and adds it to "[Added
    // Associations]" (creating what is missing), or removes id from both,
    // dropping a key left with no id.
    void setDefault(const QString &type, const QString &id, bool isDefault);

    QByteArray text() const;

private:
    struct Line {
        QByteArray text;   // without its line ending
        QByteArray ending; // "\n", "\r\n" or "" for a last line without one
    };

    int sectionStart(const QString &section) const;
    int sectionEnd(int start) const;
    // Indexes of the lines of type in the section starting at start.
    QList<int> keyLines(int start, const QString &type) const;
    void prepend(const QString &section, const QString &type, const QString &id);
    void append(const QString &section, const QString &type, const QString &id);
    void remove(const QString &section, const QString &type, const QString &id);
    void setValue(int line, const QStringList &ids);
    int addSection(const QString &section);
    QByteArray newline() const;

    QList<Line> lines;
};

#endif // KCMIMEAPPSLIST_H
