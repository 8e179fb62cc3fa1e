// The shipped translations: every text the code marks for translation has a
// translation, plural texts have every form their language needs, no
// translation loses or invents a placeholder, and the compiled file the
// player loads gives the same texts.
#include "tests/fixtures/kcbuildtree.h"
#include "tests/fixtures/kctesttime.h"

#include <QtTest>

#include <QLibraryInfo>
#include <QRegularExpression>
#include <QTranslator>
#include <QXmlStreamReader>

namespace
{

struct Message {
    QString context;
    QString source;
    bool numerus = false;
    QString type;             // "unfinished", "vanished", "obsolete" or empty
    QStringList translations; // one, or one per plural form
};

QList<Message> readTs(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return {};
    }
    QList<Message> messages;
    QString context;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            Message message;
            message.context = context;
            message.numerus = xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    message.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    message.type = xml.attributes().value(QLatin1String("type")).toString();
                    if (message.numerus) {
                        while (xml.readNextStartElement())
                            message.translations.append(xml.readElementText());
                    } else {
                        message.translations.append(xml.readElementText());
                    }
                } else {
                    xml.skipCurrentElement();
                }
            }
            messages.append(message);
        }
    }
    if (xml.hasError())
        *error = xml.errorString();
    return messages;
}

QString describe(const Message &message)
{
    return message.context + QLatin1String(" / \"") + message.source + QLatin1Char('"');
}

QStringList placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%L?(\\d+|n)"));
    QStringList found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.append(match.captured(1));
    found.sort();
    found.removeDuplicates();
    return found;
}

// The plural forms Qt's translation tools use for a language.
int pluralForms(const QString &code)
{
    static const QHash<QString, int> forms = {{QStringLiteral("ru"), 3}};
    return forms.value(code, -1);
}

QString sourceLang()
{
    return kctree::sourcePath("/resources/lang");
}

// Qt's lupdate, beside Qt's other tools.
QString lupdate()
{
    return QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lupdate");
}

} // namespace

class TestTranslations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void languages_data();
    void languages();
    void compiledFileGivesTheTranslations_data() { languages_data(); }
    void compiledFileGivesTheTranslations();
    void everyMarkedTextIsListed_data() { languages_data(); }
    void everyMarkedTextIsListed();
};

void TestTranslations::languages_data()
{
    QTest::addColumn<QString>("code");
    const QStringList codes = QDir(sourceLang()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &code : codes) {
        if (QFile::exists(sourceLang() + QLatin1Char('/') + code + QLatin1String("/kestrella.ts")))
            QTest::newRow(qPrintable(code)) << code;
    }
    QVERIFY2(codes.contains(QStringLiteral("ru")), "the Russian translation is missing");
}

void TestTranslations::languages()
{
    QFETCH(QString, code);
    QString error;
    const QList<Message> messages =
        readTs(sourceLang() + QLatin1Char('/') + code + QLatin1String("/kestrella.ts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(messages.size() > 100);
    QVERIFY2(pluralForms(code) > 0, qPrintable(QLatin1String("no plural-form count known for ") + code));

    QStringList faults;
    for (const Message &message : messages) {
        if (!message.type.isEmpty()) {
            faults.append(message.type + QLatin1String(": ") + describe(message));
            continue;
        }
        if (message.numerus && message.translations.size() != pluralForms(code)) {
            faults.append(QStringLiteral("%1 plural forms instead of %2: ")
                              .arg(message.translations.size())
                              .arg(pluralForms(code)) +
                          describe(message));
        }
        for (const QString &translation : message.translations) {
            if (translation.trimmed().isEmpty() && !message.source.trimmed().isEmpty())
                faults.append(QLatin1String("empty: ") + describe(message));
            else if (placeholders(translation) != placeholders(message.source))
                faults.append(QLatin1String("placeholders differ in \"") + translation +
                              QLatin1String("\": ") + describe(message));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestTranslations::compiledFileGivesTheTranslations()
{
    QFETCH(QString, code);
    QString error;
    const QList<Message> messages =
        readTs(sourceLang() + QLatin1Char('/') + code + QLatin1String("/kestrella.ts"), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QTranslator translator;
    QVERIFY(translator.load(kctree::bin("/lang/") + code + QLatin1String("/kestrella.qm")));

    QStringList faults;
    for (const Message &message : messages) {
        const QByteArray context = message.context.toUtf8();
        const QByteArray source = message.source.toUtf8();
        if (message.numerus) {
            for (int n : {1, 2, 5, 21})
                if (!message.translations.contains(translator.translate(context, source, nullptr, n)))
                    faults.append(QStringLiteral("n = %1: ").arg(n) + describe(message));
        } else if (translator.translate(context, source) != message.translations.value(0)) {
            faults.append(describe(message));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

// A text marked in the code but missing from a translation, or left there
// after the code dropped it, shows when the marked texts are collected again.
void TestTranslations::everyMarkedTextIsListed()
{
    QFETCH(QString, code);
    if (!QFileInfo(lupdate()).isExecutable())
        QSKIP("lupdate is not installed (package qt6-l10n-tools)");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shipped = sourceLang() + QLatin1Char('/') + code + QLatin1String("/kestrella.ts");
    const QString collected = dir.filePath(QStringLiteral("kestrella.ts"));
    QVERIFY(QFile::copy(shipped, collected));

    QProcess update;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LUPDATE"), lupdate());
    update.setProcessEnvironment(environment);
    update.start(kctree::sourcePath("/scripts/update-translations"), {collected});
    QVERIFY(update.waitForFinished(kctest::waitMs(120000)));
    QVERIFY2(update.exitCode() == 0, update.readAllStandardError().constData());

    QString error;
    const QList<Message> before = readTs(shipped, &error);
    const QList<Message> after = readTs(collected, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const auto keys = [](const QList<Message> &messages) {
        QSet<QString> set;
        for (const Message &message : messages)
            set.insert(describe(message));
        return set;
    };
    QStringList added = (keys(after) - keys(before)).values();
    QStringList dropped = (keys(before) - keys(after)).values();
    added.sort();
    dropped.sort();
    QVERIFY2(added.isEmpty(),
             qPrintable(QLatin1String("marked in the code, not translated:\n") + added.join('\n')));
    QVERIFY2(dropped.isEmpty(),
             qPrintable(QLatin1String("translated, no longer in the code:\n") + dropped.join('\n')));
}

QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
