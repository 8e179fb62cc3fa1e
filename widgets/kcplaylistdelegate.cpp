/*
 * Paints track rows and file rows through a cache of finished row pixmaps. On a miss paint() has
 * the row drawn into a pixmap, taking font, colour and picture frame from stateOf() and the
 * stretched picture from background(); on a hit it only copies the pixmap to the screen.
 * readSkin() has to run before the first painting and after each skin change, as it loads what the
 * other methods draw with. Cached rows are found by row number and pixel size alone, so a row
 * whose data, selection or hover state changed needs forgetRow() or clearCache() to be drawn anew
 * at once. A timer drops rows that have not been painted lately.
 */
#include "widgets/kcplaylistdelegate.h"

#include "library/playlist/kcplaylistmanager.h"
#include "library/playlist/ketrackrole.h"
#include "skins/kcskinelement.h"
#include "skins/keskinpixmapdirection.h"
#include "skins/keskinpixmaprole.h"
#include "skins/keskinproperty.h"
#include "widgets/kcelidedtext.h"
#include "widgets/kcfilesystemlistmodel.h"
#include "widgets/kcplaylistwidget.h"

#include <QDateTime>
#include <QItemSelectionModel>
#include <QPainter>
#include <QTime>

namespace
{

constexpr qint64 CacheBytes = 16 * 1024 * 1024;

// A value that is not a QColor is read as a number with alpha in its top byte: 0x80FF0000 is
// half-transparent red, while 0x00FF0000 is fully transparent. An invalid value gives an invalid
// colour.
QColor colorValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QColor)
        return value.value<QColor>();
    return value.isValid() ? QColor::fromRgba(value.toUInt()) : QColor();
}

// pixelSize() is -1 for a font sized in points, hence the fallback to the measured height.
int lineHeight(const KcColoredFont &font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
}

quint32 nowSeconds()
{
    return quint32(QDateTime::currentSecsSinceEpoch());
}

} // namespace

// The view becomes the parent and so owns the delegate. sizeHint() uses the selection model
// unchecked, so it must not be null.
KcPlaylistDelegate::KcPlaylistDelegate(QItemSelectionModel *givenSelectionModel, KcPlaylistWidget *givenView)
    : QStyledItemDelegate(givenView), view(givenView), selectionModel(givenSelectionModel)
{
    cacheTimer.setInterval(1000);
    connect(&cacheTimer, &QTimer::timeout, this, &KcPlaylistDelegate::onCachETimeout);
    cacheTimer.start();
}

KcPlaylistDelegate::~KcPlaylistDelegate() = default;

// Copies everything the painting needs out of the view, so a later skin change is not seen until
// this runs again. A picture the skin lacks becomes a null pixmap, which makes the painting fall
// back to a plain fill.
void KcPlaylistDelegate::readSkin()
{
    auto fontOf = [this](int id) { return KcColoredFont(view->KaSkinable::property(id).toString()); };
    font = fontOf(SkinPropertyFont);
    fontPlayed = fontOf(SkinPropertyFontPlayed);
    fontSelected = fontOf(SkinPropertyFontSelected);
    fontNotAvailable = fontOf(SkinPropertyFontNotAvailable);
    fontDisabled = fontOf(SkinPropertyFontDisabled);
    color = colorValue(view->KaSkinable::property(SkinPropertyColor));
    colorPlayed = colorValue(view->KaSkinable::property(SkinPropertyColorPlayed));
    colorSelected = colorValue(view->KaSkinable::property(SkinPropertyColorSelected));
    count = view->KaSkinable::property(SkinPropertyCount).toInt();
    auto pictureOf = [this](int role) {
        const QPixmap *picture = view->pixmap(role);
        return picture ? *picture : QPixmap();
    };
    fullPixmap = pictureOf(SkinPixmapFull);
    shortPixmap = pictureOf(SkinPixmapShort);
    switchPixmap = pictureOf(SkinPixmapSwitch);
    ratingPixmap = pictureOf(SkinPixmapRating);
    const KcSkinElement *element = view->skinElement();
    fullRects = element ? element->pixmaps.value(SkinPixmapFull).rects : QList<QRect>();
    shortRects = element ? element->pixmaps.value(SkinPixmapShort).rects : QList<QRect>();
    // The keys of this cache hold only width, kind and frame, not the picture, so entries from the
    // former skin would still match.
    backgrounds.clear();
    clearCache();
}

// Picks the picture by the same test as sizeHint(), so true means that row heights come from the
// picture and not from the font.
bool KcPlaylistDelegate::hasRowPicture() const
{
    const bool trackList = view->isTrackList();
    const QPixmap &picture = trackList && secondLineShown() && view->skinElement() ? fullPixmap : shortPixmap;
    return !picture.isNull();
}

void KcPlaylistDelegate::setSecondLineAlpha(int alpha)
{
    secondLineAlpha = alpha;
}

bool KcPlaylistDelegate::secondLineShown() const
{
    return view->itemFlags & KcPlaylistWidget::RowSecondLine;
}

// Hours show only when there are some: 75 seconds give "01:15", 3725 give "01:02:05". A queue
// position goes in front, as in "[2] 01:15", and is shown even when the time is not; with neither
// the text is empty.
QString KcPlaylistDelegate::timeText(int seconds, int queue, bool showTime)
{
    QString text;
    if (showTime) {
        const QTime time = QTime(0, 0).addSecs(seconds);
        text = time.toString(time.hour() != 0 ? QStringLiteral("hh:mm:ss") : QStringLiteral("mm:ss"));
    }
    if (queue > 0)
        text = QLatin1Char('[') + QString::number(queue) + QStringLiteral("] ") + text;
    return text;
}

// The comparisons are strict, so 1024 bytes stay "1024.0 b" while 1536 become "1.5 kb". Megabytes
// are the largest unit: 5 GB read "5120.0 mb".
QString KcPlaylistDelegate::sizeText(qint64 bytes)
{
    double value = double(bytes);
    QString unit = tr("b");
    if (value > 1024) {
        value /= 1024;
        unit = tr("kb");
        if (value > 1024) {
            value /= 1024;
            unit = tr("mb");
        }
    }
    return QString::number(value, 'f', 1) + QLatin1Char(' ') + unit;
}

// The picture holds seven frames side by side, and the result is relative to the row's top left
// corner. Without a picture the rectangle is empty but keeps x at 3, so paintTrackRow() can still
// derive its left edge from it.
QRect KcPlaylistDelegate::switcherArea(const QRect &row) const
{
    if (switchPixmap.isNull())
        return QRect(3, 0, 0, 0);
    const int width = switchPixmap.width() / 7;
    const int height = switchPixmap.height();
    int y;
    if (secondLineShown()) {
        // Centres the switch in the upper half, 2 pixels lower: a 40-pixel row and a 16-pixel
        // picture give (20 - 16) / 2 + 2 = 4. A picture too tall for that half, say 24 pixels,
        // gives 0 and is put at 3 instead.
        y = (row.height() / 2 - height) / 2 + 2;
        if (y < 1)
            y = 3;
    } else {
        y = (row.height() - height) / 2;
    }
    return QRect(3, y, width, height);
}

// The picture has four columns, one per star state, and one row per star. With a 40 x 50 picture,
// five stars and a 200 x 40 row, a star is 10 x 10 and the area spans x 143 to 192 with its top at
// 23. The early return also keeps a count of 0 out of the division.
QRect KcPlaylistDelegate::ratingArea(const QRect &row) const
{
    if (ratingPixmap.isNull() || count == 0)
        return QRect();
    const int starWidth = ratingPixmap.width() / 4;
    const int starHeight = ratingPixmap.height() / count;
    const int width = count * starWidth;
    const int right = row.width() - 1 - 7;
    const int top = (row.height() / 2 - starHeight) / 2 + row.height() / 2 - 2;
    return QRect(right - width + 1, top, width, starHeight);
}

// Selection wins over playing for colour and frame, and a missing file wins over a disabled track
// for the font. Frames are 0 plain, 1 selected, 2 playing and 3 selected but missing; a missing
// track that is playing but not selected goes back to 0. The font pointer refers to a member of
// the delegate, so it must not be kept beyond the painting.
KcPlaylistDelegate::State KcPlaylistDelegate::stateOf(const QStyleOptionViewItem &option,
                                                      const QModelIndex &index, bool trackRow) const
{
    const bool selected = option.state & QStyle::State_Selected;
    State state{color, &font, 0};
    if (selected)
        state = {colorSelected, &fontSelected, 1};
    else if (trackRow && index.data(int(KeTrackRole::Playing)).toBool())
        state = {colorPlayed, &fontPlayed, 2};
    if (trackRow) {
        if (!index.data(int(KeTrackRole::Exists)).toBool()) {
            state.font = &fontNotAvailable;
            state.frame = selected ? 3 : 0;
        } else if (!index.data(int(KeTrackRole::Enabled)).toBool()) {
            state.font = &fontDisabled;
        }
    }
    return state;
}

// Returns one of the picture's four stacked frames, stretched to width, and keeps it for other
// rows of the same look. The callers make sure that width is positive and the picture at least 4
// pixels high. The reference points into the cache, so use it before the next call or readSkin().
const QPixmap &KcPlaylistDelegate::background(bool full, int frame, int width) const
{
    // The frame, 0 to 3, fits below bit 4 and the kind below bit 8, so keys cannot collide: width
    // 300, full, frame 2 gives 76800 + 16 + 2 = 76818.
    const quint64 key = (quint64(width) << 8) | (quint64(full) << 4) | quint64(frame);
    auto found = backgrounds.constFind(key);
    if (found != backgrounds.constEnd())
        return *found;
    const QPixmap &image = full ? fullPixmap : shortPixmap;
    const int frameHeight = image.height() / 4;
    const QPixmap strip = image.copy(0, frameHeight * frame, std::min(width, image.width()), frameHeight);
    QList<QRect> rects = full ? fullRects : shortRects;
    // The strip is a single frame, so each rectangle gets exactly one frame's height.
    for (QRect &rect : rects)
        rect.setBottom(rect.top() + frameHeight - 1);
    QPixmap fitted(width, frameHeight);
    fitted.fill(Qt::transparent);
    stretchPixmap(&strip, &fitted, rects, int(KeSkinPixmapDirection::Horizontal));
    return *backgrounds.insert(key, fitted);
}

// Draws at the origin, since paint() hands over a rectangle moved to 0, 0. The steps build on each
// other: the switch sets the left edge, the time text limits the first line, and the stars limit
// the second.
void KcPlaylistDelegate::paintTrackRow(QPainter *painter, const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    const int w = option.rect.width();
    const int h = option.rect.height();
    const QRect row(0, 0, w, h);
    const int flags = view->itemFlags;
    const bool second = flags & KcPlaylistWidget::RowSecondLine;
    const bool switcher = flags & KcPlaylistWidget::RowSwitcher;
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const State state = stateOf(option, index, true);
    const QPixmap &picture = second ? fullPixmap : shortPixmap;
    const QRect switchRect = switcherArea(row);
    const int left = switcher ? switchRect.right() + 3 : 2;
    if (!picture.isNull()) {
        if (w - left - 3 > 0 && picture.height() / 4 > 0)
            painter->drawPixmap(left, 0, background(second, state.frame, w - left - 3));
    } else {
        painter->fillRect(row, state.color);
    }
    painter->setFont(*state.font);
    painter->setPen(state.font->color());
    const QFontMetrics metrics(*state.font);
    const int lh = lineHeight(*state.font);
    const int band = second ? h / 2 : h;
    // drawText() takes a baseline, so this centres the text in its band: a band of 20 and a line
    // height of 12 put it at 16.
    const int y1 = (band + lh) / 2;

    const QVariant length = index.data(int(KeTrackRole::Length));
    const QString time = timeText(length.toInt(), index.data(int(KeTrackRole::Queue)).toInt(),
                                  (flags & KcPlaylistWidget::RowPlayTime) && length.isValid());
    // The time is measured first because the title gets what is left. Starting at left + 6 with
    // this limit, the title ends at w - timeWidth - 9 at the latest, just where the time begins.
    const int timeWidth = metrics.horizontalAdvance(time);
    const QString first = KcElidedText::elideRight(
        metrics, index.data(int(KeTrackRole::FirstLine)).toString(), w - left - timeWidth - 15);
    const bool exists = index.data(int(KeTrackRole::Exists)).toBool();
    const bool enabled = index.data(int(KeTrackRole::Enabled)).toBool();
    if (switcher && !switchPixmap.isNull()) {
        // Frame 6 marks a missing file. Otherwise the row under the pointer takes the view's state
        // and other rows 0, with 3 added for a disabled track, so state 1 becomes 4. The state
        // must stay within 0 to 2 to keep clear of frame 6.
        int frame = 6;
        if (exists) {
            frame = view->switcherRow == index.row() ? view->switcherState : 0;
            if (!enabled)
                frame += 3;
        }
        painter->drawPixmap(switchRect, switchPixmap,
                            QRect(frame * switchRect.width(), 0, switchRect.width(), switchRect.height()));
    }
    painter->drawText(left + 6, y1, first);
    painter->drawText(w - timeWidth - 9, y1, time);
    if (!second)
        return;

    // Moves the baseline into the lower half, 2 pixels up: with h 40 and y1 16 it is 34.
    const int y2 = y1 + h / 2 - 2;
    int limit = w - left - 12;
    const QRect stars = ratingArea(row);
    if ((flags & KcPlaylistWidget::RowRating) && !ratingPixmap.isNull() && !stars.isEmpty()) {
        const int starWidth = stars.width() / count;
        const int starHeight = stars.height();
        limit = stars.left() - left - 12;
        const int rating = index.data(int(KeTrackRole::Rating)).toInt();
        const bool inactive = !enabled || !exists;
        const bool hovered = view->ratingHoverRow == index.row();
        for (int i = 0; i < count; ++i) {
            // The set rating wins over the hover preview: with rating 2 and hover value 4, stars 0
            // and 1 use column 2, stars 2 and 3 column 1, and star 4 column 0. A disabled or
            // missing track shows column 3 throughout.
            int column = 0;
            if (inactive)
                column = 3;
            else if (i < rating)
                column = 2;
            else if (hovered && i < view->ratingHoverValue)
                column = 1;
            painter->drawPixmap(stars.left() + i * starWidth, stars.top(), ratingPixmap, column * starWidth,
                                i * starHeight, starWidth, starHeight);
        }
    }
    QColor faded = painter->pen().color();
    faded.setAlpha(secondLineAlpha);
    painter->setPen(faded);
    const QString secondText =
        KcElidedText::elideRight(metrics, index.data(int(KeTrackRole::SecondLine)).toString(), limit);
    painter->drawText(left + 6, y2, secondText);
}

// Uses the short picture across the whole width, with only the plain and selected frames, since
// stateOf() skips the track checks for file rows.
void KcPlaylistDelegate::paintFileRow(QPainter *painter, const QStyleOptionViewItem &option,
                                      const QModelIndex &index) const
{
    const int w = option.rect.width();
    const int h = option.rect.height();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const State state = stateOf(option, index, false);
    if (!shortPixmap.isNull() && shortPixmap.height() / 4 > 0)
        painter->drawPixmap(0, 0, background(false, state.frame, w));
    else
        painter->fillRect(QRect(0, 0, w, h), state.color);
    painter->setFont(*state.font);
    painter->setPen(state.font->color());
    const QFontMetrics metrics(*state.font);
    const int y = (h + lineHeight(*state.font)) / 2;
    // The icon is a square of h - 2, so a row of 2 pixels or less has no room for one. In a
    // 20-pixel row it covers x 5 to 22 and the name starts at 28.
    if (h - 2 > 0) {
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        painter->drawPixmap(5, 2, icon.pixmap(h - 2, h - 2));
    }
    const int nameX = h + 8;
    QString size = QStringLiteral("<DIR>");
    // The file test comes first, so the size is shown for whatever passes it; what is neither file
    // nor link keeps "<DIR>".
    if (KcFileSystemListModel::isFile(index))
        size = sizeText(index.data(int(KcFileSystemListModel::Role::Size)).toLongLong());
    else if (KcFileSystemListModel::isLink(index))
        size = QStringLiteral("<LINK>");
    const int sizeWidth = metrics.horizontalAdvance(size);
    // Leaves a gap of at least 5 pixels between the name and the size.
    painter->drawText(nameX, y,
                      KcElidedText::elideRight(metrics, index.data(Qt::DisplayRole).toString(),
                                               w - nameX - sizeWidth - 10));
    painter->drawText(w - sizeWidth - 5, y, size);
}

void KcPlaylistDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const bool fileRow = view->isFileSystem();
    if ((!fileRow && !view->isTrackList()) || option.rect.width() <= 0 || option.rect.height() <= 0)
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // The cache works in device pixels: a 200 x 20 row at ratio 1.5 is 300 x 30. Resizing the row
    // or moving to a screen with another ratio therefore fails the size check below and redraws
    // it.
    const QSize pixels = option.rect.size() * ratio;
    auto entry = cache.find(index.row());
    if (entry == cache.end() || entry->pixmap.size() != pixels) {
        // Trimming may erase the very entry found above, so entry is not touched again until
        // insert() sets it anew.
        trimCache(option.rect.height());
        QPixmap pixmap(pixels);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter rowPainter(&pixmap);
        QStyleOptionViewItem local(option);
        local.rect = QRect(QPoint(0, 0), option.rect.size());
        if (fileRow)
            paintFileRow(&rowPainter, local, index);
        else
            paintTrackRow(&rowPainter, local, index);
        // Ends the painting before the pixmap is copied into the cache.
        rowPainter.end();
        entry = cache.insert(index.row(), KcRowCacheEntry{0, pixmap, 0});
    }
    // Hits renew the expiry too, so a track row repainted every second stays cached until
    // something else drops it.
    entry->expiry = nowSeconds() + (fileRow ? 0 : 2);
    // A running count orders uses within the same second, which the expiry cannot; trimCache()
    // relies on it.
    entry->lastUse = ++uses;
    painter->drawPixmap(option.rect.topLeft(), entry->pixmap);
}

// The height is one of the picture's four frames when there is one, otherwise it follows from the
// font, picked in the order selected, playing, plain as in stateOf(). A measured font height of 14
// gives 18 for one line and (14 + 2) * 2 + 2 = 34 for two.
QSize KcPlaylistDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QSize base = QStyledItemDelegate::sizeHint(option, index);
    const bool trackList = view->isTrackList();
    const bool twoLines = trackList && secondLineShown();
    const QPixmap &picture = twoLines && view->skinElement() ? fullPixmap : shortPixmap;
    if (!picture.isNull())
        return QSize(base.width(), picture.height() / 4);
    const KcColoredFont *rowFont = &font;
    if (selectionModel->isSelected(index))
        rowFont = &fontSelected;
    else if (index.data(int(KeTrackRole::Playing)).toBool())
        rowFont = &fontPlayed;
    int height = QFontMetrics(*rowFont).height() + 2;
    if (twoLines)
        height *= 2;
    return QSize(base.width(), height + 2);
}

// Counts four bytes per pixel, in device pixels.
qint64 KcPlaylistDelegate::cachedBytes() const
{
    qint64 bytes = 0;
    for (const KcRowCacheEntry &entry : std::as_const(cache))
        bytes += qint64(entry.pixmap.width()) * entry.pixmap.height() * 4;
    return bytes;
}

void KcPlaylistDelegate::trimCache(int rowHeight) const
{
    // About three screens of rows, and never more than 16 MB of pixels.
    rowHeight = std::max(1, rowHeight);
    // A 400-pixel viewport with 20-pixel rows gives 3 * (20 + 1) = 63 rows. The floor of 8 is
    // applied last, so it wins over both bounds.
    const int screens = 3 * (view->viewport()->height() / rowHeight + 1);
    const int rowBytes = std::max(1, view->viewport()->width() * rowHeight * 4);
    const int limit = std::max(8, std::min<int>(screens, int(CacheBytes / rowBytes)));
    // Stops one below the limit, leaving room for the row paint() is about to insert.
    while (cache.size() >= limit) {
        auto oldest = cache.begin();
        for (auto it = cache.begin(); it != cache.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        cache.erase(oldest);
    }
}

// Leaves the stretched backgrounds alone, as they depend only on the skin and the width.
void KcPlaylistDelegate::clearCache()
{
    cache.clear();
}

// Enough when one row changed in place. After rows were inserted, removed or moved the numbers
// mean other rows, so clearCache() is needed.
void KcPlaylistDelegate::forgetRow(int row)
{
    cache.remove(row);
}

void KcPlaylistDelegate::onCachETimeout()
{
    const quint32 now = nowSeconds();
    // The comparison is strict: a track row last painted at second 100 expires at 102 and goes
    // with the first tick at 103 or later, a file row with the first at 101 or later.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->expiry < now ? cache.erase(it) : std::next(it);
}
