#include "sdk/playlist/kiplaylistitem.h"

namespace sdk::playlist
{

KiPlaylistItem::KiPlaylistItem(QObject *parent) : QObject(parent) {}

// Key function: places the vtable and type_info in the shared sdk library.
KiPlaylistItem::~KiPlaylistItem() = default;

} // namespace sdk::playlist
