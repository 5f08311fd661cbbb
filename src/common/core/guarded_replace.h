#pragma once
// Replacing several files and folders as one: wholly or not at all, even when the program is
// killed or the power fails halfway. The caller first keeps a whole copy of everything it will
// change, then marks the replacement begun (a small marker file in the data root, flushed), then
// replaces, then clears the mark. A mark found later, at start-up or before the next such job,
// means the job never finished: every item is put back from its kept copy and the mark goes.

#include <string>
#include <vector>

namespace common {

// One file or folder the replacement may change.
struct GuardedItem {
    std::string target;   // program path
    std::string kept;     // program path of its whole copy from before; unused when !existed
    bool folder = false;
    bool existed = true;  // false: there was nothing, so putting it back removes the target
};

// The marker of a job ("restore"), in the data root.
std::string replacementMarker(const std::string& job);

// Writes the marker naming the job's caption (shown when it is put back: "恢复") and its items,
// after flushing everything written so far, so the kept copies are on the disk before it.
// False when it could not be written: nothing may be replaced then.
bool markReplacementBegun(const std::string& marker, const std::string& caption,
                          const std::vector<GuardedItem>& items);
// Flushes what the job wrote, then removes the marker. False when either failed.
bool clearReplacementMark(const std::string& marker);

// Puts every item back from its kept copy (a folder wholly: the target is emptied first).
// False when any item could not be put back.
bool putBackItems(const std::vector<GuardedItem>& items);

// When the marker is there, its job never finished: puts its items back, flushes, removes the
// marker. True when there was none or all went back; *caption takes the job's caption when one
// was put back.
bool putBackUnfinished(const std::string& marker, std::string* caption = nullptr);

// putBackUnfinished for every marker in the data root, for the program's start: the notice to
// show for each job put back (and for one that could not be, which stays marked).
std::vector<std::string> putBackUnfinishedJobs();

// The notices putBackUnfinishedJobs gives.
std::string putBackNotice(const std::string& caption);
std::string putBackFailedNotice(const std::string& caption);

}  // namespace common
