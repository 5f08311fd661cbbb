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

// A job whose last step is one table transaction can be carried forward instead of put back when
// it is killed after that transaction committed but before its mark was cleared: the transaction
// also appends a record to the job's commit table, an empty table without a password that the job
// makes (makeCommitTable) before the mark. A job left marked whose commit table holds a record
// had done all its work: nothing is put back, the mark is cleared and then its work folder goes.
// The commit table must not be the transaction's first member, whose folder holds the
// transaction's own journal.
struct CommitRecord {
    std::string table;       // program path of the commit table; "" for a job that is only put back
    std::string workFolder;  // program path of the folder holding it, removed once the job is done
};

// Makes the commit table anew, empty; false when it could not.
bool makeCommitTable(const std::string& table);

// The marker of a job ("restore"), in the data root.
std::string replacementMarker(const std::string& job);

// Writes the marker naming the job's caption (shown when it is put back: "恢复") and its items,
// after flushing everything written so far, so the kept copies are on the disk before it.
// False when it could not be written: nothing may be replaced then. A job that changes none of
// the data and only marks the work folders it makes (the manual backup's staging) gives no
// caption: putting it back only removes them, and the program's start says nothing of it.
bool markReplacementBegun(const std::string& marker, const std::string& caption,
                          const std::vector<GuardedItem>& items, const CommitRecord& commit = {});
// Flushes what the job wrote, then removes the marker. False when either failed.
bool clearReplacementMark(const std::string& marker);

// Puts every item back from its kept copy (a folder wholly: the target is emptied first).
// False when any item could not be put back.
bool putBackItems(const std::vector<GuardedItem>& items);

// When the marker is there, its job never finished: puts its items back, flushes, removes the
// marker (or, when its commit table holds a record, carries it forward). True when there was none,
// all went back or the job was carried forward; *caption takes the job's caption when one was put
// back.
bool putBackUnfinished(const std::string& marker, std::string* caption = nullptr);

// putBackUnfinished for every marker in the data root, for the program's start: the notice to
// show for each job put back (and for one that could not be, which stays marked; none for a job
// carried forward or one without a caption).
std::vector<std::string> putBackUnfinishedJobs();

// The notices putBackUnfinishedJobs gives.
std::string putBackNotice(const std::string& caption);
std::string putBackFailedNotice(const std::string& caption);

}  // namespace common
