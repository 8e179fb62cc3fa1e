#ifndef KESTARTUPBEHAVIOR_H
#define KESTARTUPBEHAVIOR_H

// The stored start-up choices of "AdvancedStartupAndShutdown": what plays
// when the player starts ("StartupBehavior") and which volume it starts with
// ("StartupVolumeBehavior"). Values are stored; they never change.
enum class KeStartupBehavior { Nothing = 1, PlayFromBeginning = 2, Resume = 3 };
enum class KeStartupVolume { SetVolume = 1, KeepVolume = 2 };

#endif // KESTARTUPBEHAVIOR_H
