#pragma once
// The program's temporary folders in the system's temporary folder: one per
// running program, "tuvexa-" and six letters or digits, made for its user
// alone. Inside each lies the owner's lock file, locked for as long as the
// program runs: a folder whose lock can be taken belongs to a program that
// has ended without removing it (killed, or its computer stopped).

#include <string>

#include "platform/sys/locks.h"

namespace tuvexa {

inline constexpr const char* kTemporaryFolderPrefix = "tuvexa-";
inline constexpr const char* kTemporaryOwnerLock = ".owner.lock";

// The system's temporary folder ($TMPDIR, else /tmp), without a trailing "/".
std::string SystemTemporaryBase();

// Makes a new temporary folder in base, its owner lock taken and held by
// *lock. The folder gets its name only once the lock is held, so that no
// other program ever sees it unlocked. Its path, or empty when it cannot be
// made.
std::string MakeOwnedTemporaryFolder(const std::string& base, FileLock* lock);

// Removes from base the temporary folders of this user's programs that no
// longer run. Only folders by the program's name, owned by this user, that
// hold an owner lock file nobody holds are removed; a symbolic link is never
// followed, neither among them nor inside. Returns how many were removed.
int RemoveStaleTemporaryFolders(const std::string& base);

// Removes a folder and everything in it, without following any symbolic link
// (a link is removed, not what it names); the owner lock file at its top goes
// last. True when the folder is gone.
bool RemoveFolderTree(const std::string& path);

}  // namespace tuvexa
