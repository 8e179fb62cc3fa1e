#include "sdk/library/kilibraryentity.h"

namespace sdk::library
{

KiLibraryEntity::KiLibraryEntity(QObject *parent) : QObject(parent) {}

// Key function: places the vtable and type_info in the shared sdk library.
KiLibraryEntity::~KiLibraryEntity() = default;

} // namespace sdk::library
