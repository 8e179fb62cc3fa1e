#include "sdk/kcaddressmask.h"

#include <QRegularExpression>

QString KcAddressMask::masked(const QString &text)
{
    // A scheme, "//", then the user information up to the last "@" of the
    // authority, which ends at the first "/", "?" or "#".
    static const QRegularExpression credentials(
        QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://[^/?#@:]*:)[^/?#]*(@[^/?#@]*)"));
    QString shown = text;
    return shown.replace(credentials, QStringLiteral("\\1***\\2"));
}

QStringList KcAddressMask::masked(const QStringList &texts)
{
    QStringList shown;
    shown.reserve(texts.size());
    for (const QString &text : texts)
        shown << masked(text);
    return shown;
}
