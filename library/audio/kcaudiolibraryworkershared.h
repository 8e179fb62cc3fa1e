#ifndef KCAUDIOLIBRARYWORKERSHARED_H
#define KCAUDIOLIBRARYWORKERSHARED_H

// Small helpers shared by the kcaudiolibraryworker*.cpp files; not for other
// users.

#include "library/kclibrarylog.h"

#include <QString>

namespace library::audio::kcworker
{

// Tag and cover jobs hand their tracks back in batches of this size; a save
// job stores the tracks of a transaction the database refused again in
// batches of it.
inline constexpr int batchSize = 10;

// Runs one provider call; an exception it lets out costs only the file at
// hand, and a warning names the provider and the file.
template <class Call>
void guarded(const char *operation, const QString &provider, const QString &file, Call call)
{
    try {
        call();
    } catch (...) {
        qCWarning(lcLibrary).noquote().nospace()
            << "KcAudioLibraryWorker::" << operation << ": the provider \"" << provider << "\" failed"
            << (file.isEmpty() ? QString() : QStringLiteral(" on ") + file);
    }
}

} // namespace library::audio::kcworker

#endif // KCAUDIOLIBRARYWORKERSHARED_H
