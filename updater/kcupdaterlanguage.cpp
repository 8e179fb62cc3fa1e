/*
 * Checks a language code, then loads the translation files of its folder into the running
 * application.
 */
#include "updater/kcupdaterlanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QTranslator>

bool kcupdaterlanguage::install(const QString &folder, const QString &code)
{
    // Dots and slashes do not match, which keeps the code a single folder name: pt_BR passes,
    // ../ru fails.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z]{2,3}([_-][A-Za-z0-9]+)*$"));
    if (code.isEmpty() || code == QLatin1String("en") || !plainName.match(code).hasMatch())
        return false;
    const QDir dir(folder + QLatin1Char('/') + code);
    if (!dir.exists(QStringLiteral("kestrella.qm")))
        return false;
    bool installed = false;
    // Qt asks the translator installed last first, so on a shared text the later file name wins.
    for (const QString &file : dir.entryList({QStringLiteral("*.qm")}, QDir::Files, QDir::Name)) {
        // The translators live as long as the program.
        auto *translator = new QTranslator(QCoreApplication::instance());
        if (translator->load(dir.filePath(file)))
            installed = QCoreApplication::installTranslator(translator) || installed;
        else
            delete translator;
    }
    return installed;
}
