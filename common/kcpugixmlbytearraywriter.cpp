/*
 * Appends each chunk pugixml prints; what the array already held stays.
 */
#include "common/kcpugixmlbytearraywriter.h"

void KcPugiXmlByteArrayWriter::write(const void *data, size_t size)
{
    target->append(static_cast<const char *>(data), qsizetype(size));
}
