#pragma once
// Putting whole table files in place of current ones as one job, through the guarded replace
// (guarded_replace.h): for a job that builds new tables (a restructured goods table, another
// unit's chart) and must never leave one of them new and another old, even when it is killed
// between two of them. A whole copy of each current file (and its memo file) is kept, the job is
// marked begun, the new files are built in a work folder of the job's own, copied over the current
// ones, and the mark cleared. A failure puts the kept copies back at once and removes the work
// folder; a kill leaves the mark, and the program's start does the same.

#include <functional>
#include <string>
#include <vector>

namespace common {

struct TableReplacement {
    std::string target;       // program path of the current table file (.edb)
    // Program path of its whole new file; its memo file, when it has one, goes with it. "" for a
    // table the build changes where it is (in a transaction of its own), which is kept and put
    // back all the same.
    std::string replacement;
    std::string kept;         // where the whole copy of the current file (and its memo file) is kept
};

struct GuardedTableJob {
    std::string job;      // names the marker ("warehouses")
    std::string caption;  // how the program's start names the job when it puts one back ("添加仓库")
    std::vector<TableReplacement> tables;
    // Where build makes the replacements: emptied before it runs, removed when the job is done or
    // put back, so nothing a killed build left there stays. "" when the replacements are there
    // already.
    std::string workFolder;
    // Makes every replacement, wholly, closing each table it opened; false when it could not.
    std::function<bool()> build;
};

enum class ReplacementOutcome {
    Done,        // every target holds its replacement
    NotBegun,    // a copy could not be kept, or the job is still marked from a killed run: nothing changed
    PutBack,     // building or putting the new files in place failed: every target is as it was
    LeftMarked,  // that failed and putting back failed too: the mark stays for the next start
};

// Replaces every target by its replacement, all or none. A job left marked by a killed run must be
// put back (putBackUnfinished) before what the replacements are made from is read: until then this
// refuses with NotBegun.
ReplacementOutcome replaceTablesGuarded(const GuardedTableJob& job);

}  // namespace common
