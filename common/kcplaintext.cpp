/*
 * Escapes first and wraps afterwards, so the paragraph's own tag stays markup.
 */
#include "common/kcplaintext.h"

QString kcplaintext::toolTip(const QString &text)
{
    if (text.isEmpty())
        return text;
    return QStringLiteral("<p style=\"white-space:pre\">") + text.toHtmlEscaped() + QStringLiteral("</p>");
}
