// Feeds arbitrary bytes to the parser of update-service replies as the body
// of a reply, and reads every result a good reply offers.
#include <cstddef>
#include <cstdint>

#include <QByteArray>

#include "common/kcupdatesreply.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const updater::KcUpdatesReply reply(body);
    if (!reply.hasError()) {
        reply.lastVersion();
        reply.response();
    }
    return 0;
}
