#pragma once
// Only one copy of the program runs per user: the first one holds a lock file in the user's
// runtime folder. A lock left behind by a copy that crashed or was killed is taken over, so
// a crash never locks the user out.
#include <QString>

// 0 when this process now holds the lock for key (or held it already), -1 when another
// running process holds it.
int checkSingleInstance(const char *key);
// Gives the lock up (before the program starts a new copy of itself).
void releaseSingleInstance();
// The lock file used for key.
QString singleInstanceLockPath(const char *key);
