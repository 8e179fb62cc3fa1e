/*
 * Checks a file, hands it to the BASS library as an add-on and turns what the library tells of it
 * into the plug-in record and format list shown to the player. load() makes its file checks before
 * the library call, so a file that fails one does not reach BASS_PluginLoad. The handle kept in
 * m_plugin is what unload() gives back, and 0 there means nothing is held. Two static helpers
 * derive the id from the path and the version text from the library's version word.
 */
#include "plugins/bassengine/kcbassextension.h"

#include "platform/audio/addon/kcaudioaddon.h"
#include "platform/audio/addon/kcelfsharedobject.h"
#include "platform/log/kclogger.h"
#include "plugins/bassengine/kcbassenginelog.h"
#include "sdk/keplugintype.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QStringList>

KcBassExtension::KcBassExtension(QObject *parent) : QObject(parent)
{
    m_info.type = PluginTypeSoundEngineExtension;
    // A random id until load() replaces it with the one made from the path.
    m_info.uuid = QUuid::createUuid();
    m_info.name = QString::fromLatin1(QT_TR_NOOP("BASS plugin"));
    m_info.version = QStringLiteral("1.0");
    m_info.vendor = QStringLiteral("un4seen");
}

KcBassExtension::~KcBassExtension() = default;

const QList<QPair<QString, QString>> &KcBassExtension::supportedFormats() const
{
    return m_formats;
}

QUuid KcBassExtension::uuidFromPath(const QString &path)
{
    const QByteArray d = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Md5);
    // The bytes go through uchar because plain char may be signed: 0x80 would widen to a negative
    // number and set the higher bits when the fields are joined. Digest bytes 01 02 03 04 give the
    // first field 0x04030201.
    const auto b = [&d](int i) { return uchar(d[i]); };
    return QUuid(uint(b(0)) | uint(b(1)) << 8 | uint(b(2)) << 16 | uint(b(3)) << 24, ushort(b(4) | b(5) << 8),
                 ushort(b(6) | b(7) << 8), b(8), b(9), b(10), b(11), b(12), b(13), b(14), b(15));
}

QString KcBassExtension::versionText(quint32 word)
{
    QStringList parts;
    for (int shift = 24; shift >= 0; shift -= 8)
        parts << QString::number((word >> shift) & 0xff, 16);
    return parts.join(QLatin1Char('.'));
}

bool KcBassExtension::load(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    const QByteArray localPath = path.toLocal8Bit();
    // The player's own plug-ins share the folder and are passed over
    // silently; anything else that is no add-on is named in the log. An
    // add-on is named before it is loaded, so that one whose loading kills
    // the player can be found and removed.
    const KcElfSharedObject object = KcElfSharedObject::fromFile(localPath.toStdString());
    if (object.exports("qt_plugin_instance"))
        return false;
    const QString &log = KcLogger::GeneralLog;
    const QString named = file.absoluteFilePath();
    if (!object.isComplete()) {
        KcLogger::warning(log, "KcBassExtension::load: skipped " + named +
                                   ": not a complete shared library for this machine");
        return false;
    }
    if (!object.exports(KC_AUDIO_ADDON_INFO_SYMBOL)) {
        KcLogger::warning(log, "KcBassExtension::load: skipped " + named + ": no add-on entry point");
        return false;
    }
    KcLogger::info(log, "KcBassExtension::load: loading add-on " + named);
    // Made from the path as it was passed, not from the absolute one, so another spelling of the
    // same file's path gives another id.
    m_info.uuid = uuidFromPath(path);
    m_plugin = BASS_PluginLoad(localPath.constData(), 0);
    if (!m_plugin) {
        // The code is read straight after the failed call, since later library calls overwrite it.
        // Codes other than the two below return false without a line here.
        const int code = BASS_ErrorGetCode();
        if (code == BASS_ERROR_FILEOPEN || code == BASS_ERROR_VERSION) {
            qCWarning(lcBassEngine).noquote().nospace()
                << "KcBassExtension::load: " << tr("BASS Plugin") << " " << path << " - "
                << (code == BASS_ERROR_FILEOPEN ? tr("Error by open file!") : tr("Unsupported version!"));
        }
        return false;
    }
    // The file's name up to its first dot stands in until the first format supplies a name.
    // Without plug-in information it stays, the version stays "1.0", and the load still counts as
    // done.
    m_info.name = file.baseName();
    const BASS_PLUGININFO *info = BASS_PluginGetInfo(m_plugin);
    m_formats.clear();
    m_info.description.clear();
    if (info) {
        for (DWORD i = 0; i < info->formatc; ++i) {
            const BASS_PLUGINFORM &format = info->formats[i];
            const QString patterns = QString::fromLatin1(format.exts ? format.exts : "");
            const QString formatName = QString::fromLatin1(format.name ? format.name : "");
            m_formats.append({patterns, formatName});
            if (i == 0)
                m_info.name = formatName;
            m_info.description += patterns;
        }
        m_info.version = versionText(info->version);
    }
    return true;
}

bool KcBassExtension::unload()
{
    if (!m_plugin)
        return true;
    // A refusal keeps the handle, so unload() can be tried again.
    if (!BASS_PluginFree(m_plugin))
        return false;
    m_plugin = 0;
    return true;
}
