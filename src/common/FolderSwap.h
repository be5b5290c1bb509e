#pragma once

#include <QString>

#include <memory>

namespace NativeFiles {
class Lock;
}

// Replaces the contents of a folder whole or not at all. The new contents are written into a
// hidden sibling folder (a temporary name of FileNames), which then takes the folder's place in one
// rename, so whatever moment the program is stopped at, the folder holds all of its old
// contents or all of its new ones. Where the system cannot exchange two folders in one step
// (Windows, some file systems) the old contents first move aside whole (under another temporary
// name): stopped between the two renames, there is no folder, never a mix, and the next swap puts
// the old contents back. What an interrupted replacement left beside the folder is cleaned up by
// the next one; nothing else beside the folder is ever touched.
//
// Two swaps of one folder, from two programs, take turns: a swap holds a lock on the folder's
// parent (on Windows, a hidden ".NAME.lock" beside the folder, gone with the swap) from its start
// to its end, so neither removes what the other is writing. On Windows a rename or removal that
// another program's open file holds up (a virus scanner, an editor) is tried again for about a
// second before it is reported.
//
// Entries of the old folder that the new contents do not replace are carried over, so a file
// someone keeps there is not lost. Errors are raised as KtError naming the file or folder.
class FolderSwap final {
public:
    // Waits for a swap of the same folder by another program, cleans up after an interrupted
    // one, then makes the empty sibling folder. Throws when the folder exists but is not a
    // folder, or when a leftover cannot be removed or the sibling cannot be made.
    explicit FolderSwap(const QString& folder);
    ~FolderSwap(); // an uncommitted sibling folder is removed with what was written into it

    FolderSwap(const FolderSwap&) = delete;
    FolderSwap& operator=(const FolderSwap&) = delete;

    // Where the new contents are written.
    const QString& newFolder() const { return m_newFolder; }

    // Carries the other entries of the old folder over, makes the new contents durable, puts
    // them in the folder's place and removes the old contents.
    void commit();

private:
    void prepare();

    QString m_folder;
    QString m_newFolder;
    bool m_committed = false;
    std::unique_ptr<NativeFiles::Lock> m_lock; // released after the uncommitted folder is gone
};
