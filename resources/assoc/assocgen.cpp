// Draws the file-type pictures of the associations page: for every
// associable extension a page with a folded corner, a band in its group's
// colour and the extension in capitals, as "<ext>.png" (64 px) and
// "<ext>.ico" (48, 32 and 16 px), and writes "assoc.qrc" listing them under
// "Icons/". Usage: assocgen OUTPUT_FOLDER

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace
{
struct Group {
    const char *extensions;
    QColor top;
    QColor bottom;
};

const Group Groups[] = {
    {"mp1 mp2 mp3 wav wma flac ogv oga ogx ogg spx aiff aif aifc m4b m4p m4v m4r mp4 aac m4a mpc mp+ mpp tta "
     "ape ofr "
     "opus wv mod xm it s3m",
     QColor(0x3f, 0x8e, 0xd8), QColor(0x1b, 0x3f, 0x7a)},
    {"m3u m3u8 pls cue", QColor(0x4c, 0xb0, 0x6e), QColor(0x1f, 0x6b, 0x3c)},
    {"ktskin", QColor(0xff, 0xb3, 0x47), QColor(0xe0, 0x6c, 0x10)},
};

QImage draw(const QString &extension, const Group &group, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 64.0, size / 64.0);

    // The page with its folded corner.
    QPainterPath page;
    page.moveTo(12.5, 3.5);
    page.lineTo(40.5, 3.5);
    page.lineTo(52.5, 15.5);
    page.lineTo(52.5, 60.5);
    page.lineTo(12.5, 60.5);
    page.closeSubpath();
    QLinearGradient paper(0, 3, 0, 61);
    paper.setColorAt(0, QColor(0xfd, 0xfd, 0xfe));
    paper.setColorAt(1, QColor(0xe4, 0xe8, 0xee));
    p.setPen(QPen(QColor(0x8a, 0x94, 0xa3), 1));
    p.setBrush(paper);
    p.drawPath(page);
    QPainterPath fold;
    fold.moveTo(40.5, 3.5);
    fold.lineTo(40.5, 15.5);
    fold.lineTo(52.5, 15.5);
    fold.closeSubpath();
    p.setBrush(QColor(0xc9, 0xd0, 0xda));
    p.drawPath(fold);

    // The band with the extension.
    QLinearGradient band(0, 34, 0, 52);
    band.setColorAt(0, group.top);
    band.setColorAt(1, group.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRoundedRect(QRectF(6, 34, 52, 18), 3, 3);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(extension.size() > 4 ? 9 : 12);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(6, 34, 52, 18), Qt::AlignCenter, extension.toUpper());

    // A note on the page.
    p.setBrush(QColor(0x7a, 0x85, 0x96));
    p.save();
    p.translate(24.5, 26);
    p.rotate(-20);
    p.drawEllipse(QRectF(-5, -3.6, 10, 7.2));
    p.restore();
    p.drawRect(QRectF(27.6, 8, 2.2, 18));
    QPainterPath flag;
    flag.moveTo(29.8, 8);
    flag.cubicTo(31, 12, 37, 12.5, 35.5, 19.5);
    flag.cubicTo(35, 15.5, 32.5, 14, 29.8, 14);
    flag.closeSubpath();
    p.drawPath(flag);
    return image;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    QString qrc;
    QTextStream list(&qrc);
    list << "<RCC>\n    <qresource prefix=\"/\">\n";
    for (const Group &group : Groups) {
        for (const QString &extension : QString::fromLatin1(group.extensions).split(QLatin1Char(' '))) {
            if (!draw(extension, group, 64).save(out.filePath(extension + ".png")))
                return 1;
            if (!draw(extension, group, 32).save(out.filePath(extension + ".ico"), "ico"))
                return 1;
            list << "        <file alias=\"Icons/" << extension << ".png\">" << extension << ".png</file>\n";
            list << "        <file alias=\"Icons/" << extension << ".ico\">" << extension << ".ico</file>\n";
        }
    }
    list << "    </qresource>\n</RCC>\n";
    list.flush();
    QFile file(out.filePath(QStringLiteral("assoc.qrc")));
    if (!file.open(QIODevice::WriteOnly) || file.write(qrc.toUtf8()) != qrc.toUtf8().size())
        return 1;
    return 0;
}
