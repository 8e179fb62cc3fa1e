/*
 * Lists the interface languages, keeps the selected one and installs its translators. The order of
 * use is setLanguagesFolder(), scanLanguages(), select() or selectByCode(), then apply():
 * selecting only changes the choice and emits selectedChanged(), and the texts change with
 * apply(). Index 0 is the built-in English, which needs no file and is what apply() falls back to.
 * The installed translators are kept in a list, so that the next apply() or the destructor can
 * take them out.
 */
#include "host/kclanguagemanager.h"

#include "host/kchostlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTranslator>

namespace
{

const char *const mainTranslation = "kestrella.qm";
// Each translation describes itself by translating this text.
const char *const descriptionText = QT_TRANSLATE_NOOP("KcLanguageManager", "DESCRIPTION_TEMPLATE");
// The built-in English's description, untranslated: the language list
// shows it in the language of the moment.
const char *const defaultDescription = QT_TRANSLATE_NOOP("KcLanguageManager", "Default language");

} // namespace

// Stands outside any namespace because Q_INIT_RESOURCE cannot be used within one.
static void initLanguageResources()
{
    Q_INIT_RESOURCE(kclanguages);
}

KcLanguageManager *KcLanguageManager::instance()
{
    // Held by pointer, so the end of the program does not run the destructor, which would call
    // QCoreApplication late.
    static KcLanguageManager *manager = new KcLanguageManager();
    return manager;
}

KcLanguageManager::KcLanguageManager(QObject *parent) : QObject(parent)
{
    initLanguageResources();
}

KcLanguageManager::~KcLanguageManager()
{
    removeTranslators();
}

void KcLanguageManager::setLanguagesFolder(const QString &folder)
{
    languagesFolder = folder;
}

void KcLanguageManager::scanLanguages()
{
    languages.clear();
    // Must stay first: select() and apply() take index 0 for the language without files.
    languages.append({QString(), QStringLiteral("English"), QPixmap(QStringLiteral(":/Images/gb.png")),
                      QStringLiteral("en"), QString::fromLatin1(defaultDescription)});

    const QDir dir(languagesFolder.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1String("/lang")
                                             : languagesFolder);
    const QStringList folders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &code : folders) {
        KcLanguageEntry entry;
        entry.folder = dir.path() + QLatin1Char('/') + code;
        entry.code = code;
        // An unknown code gives the C locale, whose name says nothing.
        const QLocale::Language language = QLocale(code).language();
        entry.name = language == QLocale::C || language == QLocale::AnyLanguage
                         ? QString()
                         : QLocale::languageToString(language);
        if (entry.name.isEmpty())
            entry.name = code;
        entry.flag = QPixmap(entry.folder + QLatin1String("/flag.png"));
        // Loaded only to ask for the description and never installed, so the scan does not change
        // the language shown. Without a readable main file the description stays empty, but the
        // folder is still listed.
        QTranslator translator;
        if (translator.load(entry.folder + QLatin1Char('/') + QLatin1String(mainTranslation)))
            entry.description = translator.translate("KcLanguageManager", descriptionText);
        languages.append(entry);
    }
}

KcLanguageEntry KcLanguageManager::entryAt(int index) const
{
    // value() gives an empty entry for an index out of range.
    return languages.value(index);
}

QString KcLanguageManager::selectedLanguageCode() const
{
    return selected >= 0 && selected < languages.size() ? languages.at(selected).code : QString();
}

bool KcLanguageManager::select(int index)
{
    // Choosing the current language again also gives false and emits nothing.
    if (index < 0 || index >= languages.size() || index == selected)
        return false;
    if (index != 0) {
        // A trial load: a language whose main file cannot be read is refused and the old choice
        // stays.
        QTranslator test;
        if (!test.load(languages.at(index).folder + QLatin1Char('/') + QLatin1String(mainTranslation)))
            return false;
    }
    selected = index;
    Q_EMIT selectedChanged(index);
    return true;
}

void KcLanguageManager::selectByCode(const QString &code)
{
    // Only two-character codes are looked up: "de" finds a folder "DE", while "pt_BR" is ignored
    // even if such a folder exists.
    if (code.size() != 2)
        return;
    for (int i = 0; i < languages.size(); ++i) {
        if (languages.at(i).code.compare(code, Qt::CaseInsensitive) == 0)
            select(i);
    }
}

bool KcLanguageManager::apply()
{
    if (selected < 0 || selected >= languages.size())
        return false;
    // The old translators go first; otherwise English would still show their texts, and another
    // language would show them wherever it lacks its own.
    removeTranslators();
    if (selected == 0)
        return true;

    const QDir dir(languages.at(selected).folder);
    const QStringList files =
        dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    bool mainLoaded = false;
    for (const QString &file : files) {
        auto *translator = new QTranslator(this);
        if (translator->load(dir.filePath(file))) {
            translators.append(translator);
            // Qt asks the translator installed last first, so of two files with the same text the
            // later in name order wins.
            QCoreApplication::installTranslator(translator);
            mainLoaded = mainLoaded || file == QLatin1String(mainTranslation);
        } else {
            delete translator;
        }
    }
    // Other files may have loaded, but without the main one the language would be partial: all are
    // removed and English becomes the choice. The result is then false, and selectedChanged(0)
    // tells the listeners.
    if (!mainLoaded) {
        qCWarning(lcHost, "KcLanguageManager::apply: unable to load %s of %s; back to the default language",
                  mainTranslation, qPrintable(languages.at(selected).code));
        removeTranslators();
        selected = 0;
        Q_EMIT selectedChanged(selected);
        return false;
    }
    return true;
}

void KcLanguageManager::removeTranslators()
{
    // The list holds only installed translators, as apply() deletes at once those that failed to
    // load.
    for (QTranslator *translator : std::as_const(translators)) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    translators.clear();
}
