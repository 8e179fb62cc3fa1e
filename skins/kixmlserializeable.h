#ifndef KIXMLSERIALIZEABLE_H
#define KIXMLSERIALIZEABLE_H

#include <QtPlugin>

class KcXmlSerializer;

// Anything that writes itself into, and reads itself from, a document of
// the XML serializer. Both answer false when the object cannot be written
// or read whole.
class KiXmlSerializeable
{
public:
    virtual bool serialize(KcXmlSerializer *serializer) = 0;
    virtual bool deserialize(KcXmlSerializer *serializer) = 0;

protected:
    ~KiXmlSerializeable() = default;
};

Q_DECLARE_INTERFACE(KiXmlSerializeable, "org.kestrella.KiXmlSerializeable")

#endif // KIXMLSERIALIZEABLE_H
