#ifndef KCLANGUAGEMANAGER_H
#define KCLANGUAGEMANAGER_H

#include <QList>
#include <QObject>
#include <QString>

#include "host/kclanguageentry.h"

class QTranslator;

// The languages of the interface: the built-in English first, then one per
// subfolder of the "lang" folder beside the program. A language is selected
// after its main translation file has been test-loaded, and applied by
// installing all of its translation files into the application, which makes
// Qt send language-change events to the widgets. GUI thread only.
class KcLanguageManager : public QObject
{
    Q_OBJECT

public:
    // The program's one manager, created without a parent on first use.
    static KcLanguageManager *instance();

    explicit KcLanguageManager(QObject *parent = nullptr);
    ~KcLanguageManager() override;

    // The folder scanned for languages; the program's folder + "/lang"
    // unless set.
    void setLanguagesFolder(const QString &folder);
    // Rebuilds the list of languages; the selection is kept as an index.
    void scanLanguages();

    int count() const { return int(languages.size()); }
    // A copy of the entry, or an empty entry for an index outside the list.
    KcLanguageEntry entryAt(int index) const;
    bool isSelected(int index) const { return index != -1 && index == selected; }
    // The code of the selected language, empty when none is selected.
    QString selectedLanguageCode() const;

    // Selects a language without installing it. False when the index is out
    // of range or already selected, or when the language's main translation
    // file cannot be loaded; the selection then stays as it was.
    bool select(int index);
    // Selects each language whose code equals code ignoring case; codes of
    // other lengths than two are ignored.
    void selectByCode(const QString &code);
    // Installs the translation files of the selected language (none for
    // English). False before any selection; false also when the main file
    // of the language no longer loads, in which case English is selected
    // again and announced.
    bool apply();

Q_SIGNALS:
    void selectedChanged(int index);

private:
    void removeTranslators();

    QString languagesFolder;
    QList<KcLanguageEntry> languages;
    int selected = -1;
    QList<QTranslator *> translators;
};

#endif // KCLANGUAGEMANAGER_H
