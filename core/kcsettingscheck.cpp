#include "core/kcsettingscheck.h"

#include "common/kcxmlserializer.h"
#include "core/kccorelog.h"
#include "core/kcsettingskey.h"

#include <QColor>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace
{

using Rule = KcSettingsKey;
using Kind = KcSettingsKey::Kind;
using Outside = KcSettingsKey::Outside;

// An equalizer preset's text form has its name and the 18 band values.
constexpr int presetFields = 19;

// A key the player does not read is checked by the type it claims; types
// not stored as text are only read back.
const Rule *claimedRule(const char *type)
{
    static const Rule truth{.group = "", .key = "", .kind = Kind::Truth};
    static const Rule number{.group = "", .key = "", .kind = Kind::Number};
    static const Rule colour{.group = "", .key = "", .kind = Kind::Colour};
    if (std::strcmp(type, "bool") == 0)
        return &truth;
    if (std::strcmp(type, "int") == 0)
        return &number;
    if (std::strcmp(type, "QColor") == 0)
        return &colour;
    return nullptr;
}

// Whether a value stored as type reads back as kind. A number is read from
// the text of a "QString" as well, as earlier files may hold it.
bool typeFits(Kind kind, const char *type)
{
    const auto is = [type](const char *name) { return std::strcmp(type, name) == 0; };
    switch (kind) {
    case Kind::Truth:
        return is("bool");
    case Kind::Number:
        return is("int") || is("QString");
    case Kind::Text:
    case Kind::EngineId:
    case Kind::PresetList:
        return is("QString");
    case Kind::Colour:
        return is("QColor");
    case Kind::Rect:
        return is("QRect");
    case Kind::Bytes:
        return is("QByteArray");
    }
    return false;
}

// The name the player reads a kind as.
const char *typeName(Kind kind)
{
    switch (kind) {
    case Kind::Truth:
        return "bool";
    case Kind::Number:
        return "int";
    case Kind::Text:
    case Kind::EngineId:
    case Kind::PresetList:
        return "QString";
    case Kind::Colour:
        return "QColor";
    case Kind::Rect:
        return "QRect";
    case Kind::Bytes:
        return "QByteArray";
    }
    return "";
}

// The text of a value as a log line shows it: a long one cut short.
QString shown(const QString &text)
{
    const int longest = 60;
    if (text.size() <= longest)
        return QLatin1Char('"') + text + QLatin1Char('"');
    return QStringLiteral("\"%1...\" (%2 characters)").arg(text.left(longest)).arg(text.size());
}

QString keyName(const char *group, const char *key)
{
    return QStringLiteral("\"%1/%2\"").arg(QString::fromUtf8(group), QString::fromUtf8(key));
}

// Whether one preset's text form is one the equalizer reads: a name it
// shows, then the 18 band values.
bool isPreset(const QString &entry)
{
    const QStringList fields = entry.split(QLatin1Char(','));
    if (fields.size() != presetFields || fields.first().isEmpty() ||
        fields.first().size() > KcSettingsKey::nameLength)
        return false;
    return std::all_of(fields.cbegin() + 1, fields.cend(), [](const QString &field) {
        bool number = false;
        field.toInt(&number);
        return number;
    });
}

// The presets of a "Presets" text the equalizer can read; the rest is
// logged and dropped, all of it when none is left, so that the built-in
// presets are used.
enum class PresetsFound { All, Some, None };
PresetsFound checkPresets(KcXmlSerializer &document, const char *group, const char *key, const QString &text)
{
    const QStringList entries = text.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList kept;
    std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(kept), isPreset);
    if (kept.size() == entries.size())
        return PresetsFound::All;
    if (kept.isEmpty()) {
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcSettingsCheck::run: %1 holds %2, no equalizer preset; the "
                                           "built-in presets are used")
                                           .arg(keyName(group, key), shown(text));
        return PresetsFound::None;
    }
    qCWarning(lcCore).noquote() << QStringLiteral(
                                       "KcSettingsCheck::run: %1 holds %2 damaged equalizer presets of %3; "
                                       "the others are kept")
                                       .arg(keyName(group, key))
                                       .arg(entries.size() - kept.size())
                                       .arg(entries.size());
    document.setValue(QLatin1String(key), kept.join(QLatin1Char('|')));
    return PresetsFound::Some;
}

// Why the text of a value cannot be what rule takes; empty when it can
// (a number outside a clamped range is clamped afterwards).
QString wrongValue(const Rule &rule, const QString &text)
{
    switch (rule.kind) {
    case Kind::Truth: {
        const QString lower = text.toLower();
        return lower == QLatin1String("true") || lower == QLatin1String("false")
                   ? QString()
                   : QStringLiteral("which is no truth value");
    }
    case Kind::Number: {
        bool number = false;
        const qlonglong stored = text.toLongLong(&number);
        if (!number)
            return QStringLiteral("which is no number");
        if (rule.outside == Outside::Clamp)
            return {};
        if (rule.choices.size() > 0)
            return std::find(rule.choices.begin(), rule.choices.end(), stored) == rule.choices.end()
                       ? QStringLiteral("which is none of the choices")
                       : QString();
        return stored < rule.lowest || stored > rule.highest
                   ? QStringLiteral("outside %1 to %2").arg(rule.lowest).arg(rule.highest)
                   : QString();
    }
    case Kind::Text:
        return text.size() > rule.longest ? QStringLiteral("longer than %1 characters").arg(rule.longest)
                                          : QString();
    case Kind::EngineId:
        return !text.isEmpty() && QUuid::fromString(text).isNull() ? QStringLiteral("which is no plug-in id")
                                                                   : QString();
    case Kind::Colour: {
        if (text == QLatin1String("false"))
            return {};
        const QStringList parts = text.split(QLatin1Char(','));
        return parts.size() >= 2 && QColor::isValidColorName(parts.at(1))
                   ? QString()
                   : QStringLiteral("which is no colour");
    }
    case Kind::PresetList:
    case Kind::Rect:
    case Kind::Bytes:
        break;
    }
    return {};
}

void clamp(KcXmlSerializer &document, const Rule &rule, const char *group, const char *key)
{
    const qlonglong stored = document.value(QLatin1String(key)).toLongLong();
    if (stored >= rule.lowest && stored <= rule.highest)
        return;
    const int used = int(std::clamp<qlonglong>(stored, rule.lowest, rule.highest));
    document.setValue(QLatin1String(key), used);
    qCWarning(lcCore).noquote() << QStringLiteral(
                                       "KcSettingsCheck::run: %1 holds %2, outside %3 to %4; %5 is used")
                                       .arg(keyName(group, key))
                                       .arg(stored)
                                       .arg(rule.lowest)
                                       .arg(rule.highest)
                                       .arg(used);
}

// Whether Qt's reader takes the stored value of type back at all; for the
// types stored as text it always does.
bool readable(KcXmlSerializer &document, const char *key, const char *type)
{
    static const char *const textTypes[] = {"bool",  "int",       "QString", "QDate",
                                            "QTime", "QDateTime", "QColor"};
    return std::any_of(std::begin(textTypes), std::end(textTypes),
                       [type](const char *text) { return std::strcmp(text, type) == 0; }) ||
           document.value(QLatin1String(key)).isValid();
}

enum class Verdict { Kept, Wrong, Unreadable };

// Checks the value of key in the document's current group, clamping or
// rewriting what can be kept.
Verdict check(KcXmlSerializer &document, const char *group, const pugi::xml_node &value)
{
    const char *key = value.name();
    const char *type = value.attribute("type").value();
    if (!readable(document, key, type))
        return Verdict::Unreadable;
    const Rule *rule = KcSettingsKey::find(group, key);
    if (!rule)
        rule = claimedRule(type);
    if (!rule)
        return Verdict::Kept;
    const QString text = QString::fromUtf8(value.first_child().value());
    QString why;
    if (!typeFits(rule->kind, type))
        why =
            QStringLiteral("stored as \"%1\", not \"%2\"").arg(QString::fromUtf8(type), typeName(rule->kind));
    else
        why = wrongValue(*rule, text);
    if (!why.isEmpty()) {
        qCWarning(lcCore).noquote() << QStringLiteral(
                                           "KcSettingsCheck::run: %1 holds %2, %3; its default is used")
                                           .arg(keyName(group, key), shown(text), why);
        return Verdict::Wrong;
    }
    if (rule->kind == Kind::PresetList)
        return checkPresets(document, group, key, text) == PresetsFound::None ? Verdict::Wrong
                                                                              : Verdict::Kept;
    if (rule->kind == Kind::Number && rule->outside == Outside::Clamp)
        clamp(document, *rule, group, key);
    return Verdict::Kept;
}

} // namespace

QStringList KcSettingsCheck::run(KcXmlSerializer &document)
{
    QStringList removed;
    const pugi::xml_node root = document.rootElement();
    for (pugi::xml_node group : root.children()) {
        // The store reads the first group of a name, and of a group the first
        // value of a key; later ones are never read.
        if (group.type() != pugi::node_element || root.child(group.name()) != group)
            continue;
        document.setGroup(QString::fromUtf8(group.name()));
        std::vector<pugi::xml_node> unreadable;
        std::vector<pugi::xml_node> wrong;
        for (pugi::xml_node value : group.children()) {
            if (value.type() != pugi::node_element || group.child(value.name()) != value)
                continue;
            switch (check(document, group.name(), value)) {
            case Verdict::Kept:
                break;
            case Verdict::Wrong:
                wrong.push_back(value);
                break;
            case Verdict::Unreadable:
                unreadable.push_back(value);
                break;
            }
        }
        for (const pugi::xml_node &value : wrong)
            group.remove_child(value);
        for (const pugi::xml_node &value : unreadable) {
            removed << QStringLiteral("%1/%2").arg(QString::fromUtf8(group.name()),
                                                   QString::fromUtf8(value.name()));
            group.remove_child(value);
        }
    }
    return removed;
}
