/*
 * Splits the text into lines that keep their own endings, edits single lines in place and joins
 * them again, so untouched lines come back unchanged. Nothing is cached: each edit looks up its
 * section with sectionStart and its key lines with keyLines, and these line numbers hold only
 * until a line is inserted or removed. setDefault drives both sections through prepend, append and
 * remove, which rewrite existing keys through setValue. Of several sections with the same name,
 * the first one is used.
 */
#include "dialogs/kcmimeappslist.h"

namespace
{
const QString Defaults = QStringLiteral("Default Applications");
const QString Added = QStringLiteral("Added Associations");

bool isSection(const QByteArray &line)
{
    return line.trimmed().startsWith('[');
}

QString sectionName(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    // In "[Added Associations]" the closing bracket is at 19, so 18 characters are taken from
    // position 1.
    return QString::fromUtf8(trimmed.mid(1, trimmed.indexOf(']') - 1));
}

QString keyOf(const QByteArray &line)
{
    const int equals = int(line.indexOf('='));
    // Comments and lines without "=" yield an empty key, which equals no MIME type.
    if (equals < 0 || line.trimmed().startsWith('#'))
        return QString();
    return QString::fromUtf8(line.left(equals).trimmed());
}

QStringList idsOf(const QByteArray &line)
{
    const QString value = QString::fromUtf8(line.mid(line.indexOf('=') + 1)).trimmed();
    QStringList ids = value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // "a.desktop; b.desktop; ;" splits into three parts; trimming empties the last one, which is
    // then dropped, leaving two ids.
    for (QString &id : ids)
        id = id.trimmed();
    ids.removeAll(QString());
    return ids;
}
} // namespace

KcMimeAppsList::KcMimeAppsList(const QByteArray &text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        Line line;
        if (end < 0) {
            line.text = text.mid(start);
            end = text.size();
        } else {
            line.text = text.mid(start, end - start);
            line.ending = "\n";
            // "a\r\nb" becomes "a" with a CRLF ending and "b" with an empty one, so text() can
            // restore both exactly.
            if (line.text.endsWith('\r')) {
                line.text.chop(1);
                line.ending = "\r\n";
            }
            ++end;
        }
        lines.append(line);
        start = end;
    }
}

QByteArray KcMimeAppsList::text() const
{
    QByteArray result;
    for (const Line &line : lines)
        result += line.text + line.ending;
    return result;
}

QByteArray KcMimeAppsList::newline() const
{
    // The first ending found sets the style for new lines; a text without any gets "\n".
    for (const Line &line : lines) {
        if (!line.ending.isEmpty())
            return line.ending;
    }
    return "\n";
}

int KcMimeAppsList::sectionStart(const QString &section) const
{
    for (int i = 0; i < lines.size(); ++i) {
        if (isSection(lines[i].text) && sectionName(lines[i].text) == section)
            return i;
    }
    return -1;
}

int KcMimeAppsList::sectionEnd(int start) const
{
    int end = start + 1;
    while (end < lines.size() && !isSection(lines[end].text))
        ++end;
    return end;
}

QList<int> KcMimeAppsList::keyLines(int start, const QString &type) const
{
    QList<int> found;
    // A start of -1, from a section that was not found, gives an empty list, so callers need not
    // check.
    if (start < 0)
        return found;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i) {
        if (keyOf(lines[i].text).compare(type, Qt::CaseInsensitive) == 0)
            found.append(i);
    }
    return found;
}

QStringList KcMimeAppsList::applications(const QString &section, const QString &type) const
{
    const QList<int> found = keyLines(sectionStart(section), type);
    return found.isEmpty() ? QStringList() : idsOf(lines[found.first()].text);
}

void KcMimeAppsList::setValue(int line, const QStringList &ids)
{
    if (ids.isEmpty()) {
        // The file's missing final newline stays missing.
        if (lines[line].ending.isEmpty() && line > 0)
            lines[line - 1].ending.clear();
        // Removal shifts the numbers of all later lines, which is why callers with several lines
        // work from the last to the first.
        lines.removeAt(line);
        return;
    }
    const QByteArray &text = lines[line].text;
    // The key stays as spelled: "Text/Plain =a;" with the ids b and a becomes "Text/Plain =b;a;".
    lines[line].text = text.left(text.indexOf('=') + 1) + ids.join(QLatin1Char(';')).toUtf8() + ';';
}

int KcMimeAppsList::addSection(const QString &section)
{
    // A last line without an ending gets one before anything follows it.
    if (!lines.isEmpty() && lines.last().ending.isEmpty())
        lines.last().ending = newline();
    lines.append({'[' + section.toUtf8() + ']', newline()});
    return int(lines.size()) - 1;
}

void KcMimeAppsList::prepend(const QString &section, const QString &type, const QString &id)
{
    int start = sectionStart(section);
    if (start < 0)
        start = addSection(section);
    const QList<int> found = keyLines(start, type);
    if (found.isEmpty()) {
        int end = sectionEnd(start);
        // After the section's last key, not after trailing blank lines.
        while (end > start + 1 && lines[end - 1].text.trimmed().isEmpty())
            --end;
        QByteArray ending = newline();
        // A file without a final newline keeps ending without one.
        if (end > 0 && lines[end - 1].ending.isEmpty()) {
            lines[end - 1].ending = ending;
            ending.clear();
        }
        lines.insert(end, {type.toUtf8() + '=' + id.toUtf8() + ';', ending});
        return;
    }
    QStringList ids = idsOf(lines[found.first()].text);
    // An id that is already first leaves the line untouched; otherwise "a;b;" with id b becomes
    // "b;a;".
    if (ids.value(0) != id) {
        ids.removeAll(id);
        ids.prepend(id);
        setValue(found.first(), ids);
    }
    // Repeated lines for the same type lose the id, so that it stays on the first one only.
    for (qsizetype i = found.size() - 1; i > 0; --i) {
        QStringList later = idsOf(lines[found[i]].text);
        if (later.removeAll(id) > 0)
            setValue(found[i], later);
    }
}

void KcMimeAppsList::append(const QString &section, const QString &type, const QString &id)
{
    const QList<int> found = keyLines(sectionStart(section), type);
    if (!found.isEmpty()) {
        QStringList ids = idsOf(lines[found.first()].text);
        // An id already listed keeps its position; a new one goes last, behind the existing
        // choices.
        if (!ids.contains(id)) {
            ids.append(id);
            setValue(found.first(), ids);
        }
        return;
    }
    // No line has the type here, so prepend only creates the key, and the section if needed.
    prepend(section, type, id);
}

void KcMimeAppsList::remove(const QString &section, const QString &type, const QString &id)
{
    const QList<int> found = keyLines(sectionStart(section), type);
    for (qsizetype i = found.size() - 1; i >= 0; --i) {
        QStringList ids = idsOf(lines[found[i]].text);
        if (ids.removeAll(id) > 0)
            setValue(found[i], ids);
    }
}

void KcMimeAppsList::setDefault(const QString &type, const QString &id, bool isDefault)
{
    // Setting b for a type with "a;" in both sections gives "b;a;" as default and "a;b;" as added;
    // clearing b returns both to "a;".
    if (isDefault) {
        prepend(Defaults, type, id);
        append(Added, type, id);
    } else {
        remove(Defaults, type, id);
        remove(Added, type, id);
    }
}
