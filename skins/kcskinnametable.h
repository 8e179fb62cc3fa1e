#ifndef KCSKINNAMETABLE_H
#define KCSKINNAMETABLE_H

#include <QMap>
#include <QString>

#include <initializer_list>
#include <utility>

// One word table of the skin format: words of a skin document and their
// numbers, both ways. Lookups are exact and case-sensitive; a number without
// a word gives empty text. The seven tables are built once and never change,
// so they may be read from any thread.
class KcSkinNameTable
{
public:
    KcSkinNameTable(std::initializer_list<std::pair<QString, int>> entries);

    // The number of word; false (number untouched) when word is not in the
    // table.
    bool lookup(const QString &word, int *number) const;
    bool contains(const QString &word) const { return words.contains(word); }
    // The word of number, or empty text.
    QString word(int number) const;
    int size() const { return int(words.size()); }
    const QMap<QString, int> &entries() const { return words; }

    // KeSkinElementType: "type" of element, window, container and menu nodes.
    static const KcSkinNameTable &elementTypes();
    // KeSkinElementId: "name" of element nodes.
    static const KcSkinNameTable &elementNames();
    // KeSkinElementId: "name" of window, container and menu nodes.
    static const KcSkinNameTable &sectionNames();
    // KeSkinPixmapRole: "name" of pixmap nodes.
    static const KcSkinNameTable &pixmapRoles();
    // KeSkinProperty: "name" of property nodes.
    static const KcSkinNameTable &propertyNames();
    // KeSkinValueType: "type" of property nodes.
    static const KcSkinNameTable &valueTypes();
    // KeSkinPixmapStyle: "type" of pixmap nodes.
    static const KcSkinNameTable &pixmapStyles();

    // Value words, read without regard to letter case. Alignment: "justify"
    // 8, "right" 2, "center" 4, anything else 1 (left); written "justify",
    // "right", "center" (4 and 132), "left".
    static int alignmentFromWord(const QString &word);
    static QString alignmentWord(int alignment);
    // Orientation: "vertical" 2, anything else 1; written "horizontal" for 1
    // and "vertical" for any other value.
    static int orientationFromWord(const QString &word);
    static QString orientationWord(int orientation);
    // Pixmap frame direction (KeSkinPixmapDirection): "horizontal"
    // Horizontal, anything else Vertical; written "Horizontal" for
    // Horizontal and "Vertical" for any other value.
    static int directionFromWord(const QString &word);
    static QString directionWord(int direction);

private:
    QMap<QString, int> words;
    QMap<int, QString> numbers;
};

#endif // KCSKINNAMETABLE_H
