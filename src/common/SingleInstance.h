#pragma once
// Only one copy of the program runs per user: the first one holds a lock file in the user's
// runtime folder and one in the user's data folder (the company databases' folder), so that a
// copy started with another runtime folder but the same home is refused as well. A lock left
// behind by a copy that crashed or was killed is taken over, so a crash never locks the user
// out. The locks stay across a restart (the program replaces its own image, keeping its pid),
// and the new image takes them over.
#include <QString>

// 0 when this process now holds both locks for key (or held them already); -1 when another
// running copy holds one of them; -2 when a lock file cannot be made (its folder cannot be
// created or written): *unusablePath names it. Nothing is held unless 0 is returned.
int checkSingleInstance(const char *key, QString *unusablePath = nullptr);
// Gives both locks up.
void releaseSingleInstance();
// The lock files used for key: in the runtime folder, and in the data folder.
QString singleInstanceLockPath(const char *key);
QString singleInstanceDataLockPath(const char *key);
