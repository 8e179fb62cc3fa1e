#include "sdk/playlist/kiplaylist.h"

namespace sdk::playlist
{

KiPlaylist::KiPlaylist(QObject *parent) : QObject(parent) {}

// Key function: places the vtable and type_info in the shared sdk library.
KiPlaylist::~KiPlaylist() = default;

} // namespace sdk::playlist
