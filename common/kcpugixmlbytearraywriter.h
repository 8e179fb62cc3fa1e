#ifndef KCPUGIXMLBYTEARRAYWRITER_H
#define KCPUGIXMLBYTEARRAYWRITER_H

#include <QByteArray>

#include <pugixml.hpp>

// pugixml output sink that appends everything printed to a QByteArray.
// The array is not owned and must outlive the writer.
class KcPugiXmlByteArrayWriter : public pugi::xml_writer
{
public:
    explicit KcPugiXmlByteArrayWriter(QByteArray *givenTarget) : target(givenTarget) {}

    void write(const void *data, size_t size) override;

private:
    QByteArray *target;
};

#endif // KCPUGIXMLBYTEARRAYWRITER_H
