#ifndef KESKINVALUETYPE_H
#define KESKINVALUETYPE_H

// How a skin property's value is encoded in the document and held in memory
// (see KcSkinProperty): the "type" word of a property node.
enum KeSkinValueType {
    SkinValueInt = 1,
    SkinValueString = 2,
    SkinValueRgb = 3,
    SkinValueRect = 4,
    SkinValuePoint = 5,
    SkinValueFont = 6,
    SkinValueSize = 7,
    SkinValueMargins = 8,
    SkinValueAlignment = 9,
    SkinValueOrientation = 10
};

#endif // KESKINVALUETYPE_H
