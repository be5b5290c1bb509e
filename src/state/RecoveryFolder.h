#pragma once

#include "common/NativeFiles.h"
#include "state/RecoveryFile.h"

#include <QString>

#include <memory>
#include <vector>

// The recovery files a configuration folder holds, as the offer finds them, and what becomes of
// each: discarded, or kept aside when it cannot be applied.
namespace RecoveryFolder {

struct Found {
    QString path;   // the recovery file
    QString target; // the name of the file it stands for, in the same folder
    RecoveryFile::Content content;
    // Held by this program from now on, so that no other one offers the same file meanwhile.
    std::unique_ptr<NativeFiles::OwnerLock> lock;
};

// The lock of the recovery file at `path`, taken now; not held when another program has it.
std::unique_ptr<NativeFiles::OwnerLock> lockOf(const QString& path);

// The recovery files of `folder` that no other running program holds, in name order, each read
// and checked against the file it stands for as that file is now.
std::vector<Found> find(const QString& folder);

void discard(Found& found);
// Renames the file to a name the offer passes by; its new path. Throws KtError when it cannot be
// renamed (it then stays, and is offered again).
QString keepAside(Found& found);

} // namespace RecoveryFolder
