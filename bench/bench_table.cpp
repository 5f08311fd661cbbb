// Table database timings against raw SQLite on the same files. Prints every figure with its
// goal, and the ratios to the raw loops.
//
//   bench_table [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_medians.h"
#include "runtime/data/table_database.h"

namespace {

using rt::FieldKind;
using rt::Row;
using rt::TableSession;
using rt::Value;

// Benchmark names and goal labels spell these sizes out as fixed text (100k, 1k, 10k), so a change
// here leaves them, and the time limits set for them, describing the old size. kBig must also stay
// at 5000 or more for the group totals to meet all 5000 codes.
constexpr int kBig = 100000;
constexpr int kSmall = 1000;
constexpr int kAppends = 10000;

// The directory is made on the first call and its path kept for the rest of the run. The process
// id in the name keeps two runs at the same time from writing to each other's tables. main removes
// the whole directory at the end, so every table belongs under it.
std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("bench_table_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
std::string file(const std::string& name) { return (folder() / name).string(); }

// 25 fields: text, double, int32, date and logical in turn. Field 1 is a code, 2 an amount,
// 3 a quantity: the three the predicates read.
std::vector<rt::FieldDef> fields25() {
    // The kinds repeat every five fields: F01 and F06 are text, F02 and F07 doubles, and so on to
    // the logical F25. record() and the binding switch in BM_RawInsert10k rely on the same order
    // through k % 5, so the three must change together.
    std::vector<rt::FieldDef> f;
    const FieldKind kinds[] = {FieldKind::Text, FieldKind::Double, FieldKind::Int32, FieldKind::DateTime,
                               FieldKind::Logical};
    for (int i = 0; i < 25; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "F%02d", i + 1);
        f.push_back({name, kinds[i % 5], 20});
    }
    return f;
}

// Values depend only on i, so every run gets the same data. For i = 1 the record starts K2919
// (7919 % 5000), 32.25, 3, 2024-02-02, false. Because 7919 and 5000 share no factor, F01 goes
// through all 5000 codes in each 5000 records, which gives 100,000 records 20 of each code. The
// largest product, 99,999 * 7919, still fits a 32-bit int.
std::vector<Value> record(int i) {
    std::vector<Value> v;
    for (int k = 0; k < 25; ++k) {
        switch (k % 5) {
        case 0: v.emplace_back("K" + std::to_string((i * 7919 + k) % 5000)); break;
        case 1: v.emplace_back(static_cast<double>((i * 31 + k) % 1000) + 0.25); break;
        case 2: v.emplace_back((i + k) % 100); break;
        case 3: v.emplace_back(rt::DateTime{2024, 1 + (i % 12), 1 + (i % 28)}); break;
        default: v.emplace_back(i % 2 == 0); break;
        }
    }
    return v;
}

// The new table is opened with an empty password and only then given "bench", which is why later
// sessions open the shared tables with "bench". The appends go into one batch, since an append
// outside a batch is a durable commit of its own and would make filling 100,000 records very slow.
void fill(const std::string& path, int n) {
    TableSession db;
    db.createTable(path, fields25());
    db.open(path, "");
    db.setPassword("bench");
    auto batch = db.batch();
    for (int i = 0; i < n; ++i)
        db.append(record(i));
    batch.commit();
}

std::string filledTable(const std::string& name, int n) {
    std::string path = file(name);
    fill(path, n);
    return path;
}

// Each table is written once, on first use, and shared by every benchmark that reads it.
const std::string& bigTable() {
    // Callers reach this before their timed loop or while the timer is paused, so the cost of
    // filling the table stays out of the figures. A benchmark that deletes or replaces many
    // records works on a copy, because later benchmarks count on the full 100,000.
    static const std::string p = filledTable("big.edb", kBig);
    return p;
}

const std::string& smallTable() {
    static const std::string p = filledTable("small.edb", kSmall);
    return p;
}

// The predicate both sides run: reads a text, a double and an int.
bool hit(const std::string& code, double amount, int qty) { return code.size() > 4 && amount > 500 && qty < 50; }

// Row fields are numbered from 1, so these are F01, F02 and F03, the ones the walks read by name.
// Record i = 17 passes with K4623, 528.25 and 19; i = 1 fails because its amount is 32.25. Codes
// below K1000 fail on length.
bool rowHit(const Row& r) { return hit(r.get(1).text(), r.get(2).number(), r.get(3).integer()); }

// ---- Opening --------------------------------------------------------------------------------

void BM_Open1000(benchmark::State& st) {
    // One iteration is 1000 open and close pairs, so the 1000 ms goal in main allows 1 ms a pair.
    // The pairs share one session, and each iteration starts with a new one.
    const std::string& p = smallTable();
    for (auto _ : st) {
        TableSession db;
        for (int i = 0; i < 1000; ++i) {
            db.open(p, "bench");
            db.close();
        }
    }
}

void BM_OpenReadClose(benchmark::State& st) {
    const std::string& p = smallTable();
    // The session is made outside the loop, so only open, read and close are timed. The read names
    // a field without moving first, so it depends on open leaving a record current.
    TableSession db;
    for (auto _ : st) {
        db.open(p, "bench");
        benchmark::DoNotOptimize(db.read("F01").text());
        db.close();
    }
}

// The same work on a raw connection: open, one prepared lookup of record 1, close.
void BM_RawOpenReadClose(benchmark::State& st) {
    const std::string& p = smallTable();
    for (auto _ : st) {
        sqlite3* db = nullptr;
        // Without the create flag a missing file is an error instead of a new empty database.
        sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM data WHERE __del=0 ORDER BY __rid LIMIT 1", -1, &s, nullptr);
        // The text is copied into a string while the statement is alive, because SQLite's pointer
        // is no longer valid after finalize. The copy also matches the string the session's read
        // hands over.
        if (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}

// A table another connection has just written, opened by a fresh session and read: the open
// must not cost more for a bigger table.
void BM_OpenAfterOtherWrite(benchmark::State& st) {
    const std::string& p = bigTable();
    // The writer stays open through all iterations, so its own opening is not measured and the
    // timed session meets a file that another connection holds open.
    TableSession writer;
    writer.open(p, "bench");
    int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        // The counter gives 1, 2, up to 99, then 0, so each write stores a different value from
        // the one before. Only F03 of one record in the shared big table changes; the record count
        // the other benchmarks need stays the same.
        writer.replace({{"F03", Value(++n % 100)}});
        st.ResumeTiming();
        // A new session for each iteration keeps anything remembered from an earlier open out of
        // the figure. Its construction is therefore timed along with the open.
        TableSession db;
        db.open(p, "bench");
        benchmark::DoNotOptimize(db.read("F01").text());
        db.close();
    }
}

void BM_RawOpenAfterOtherWrite(benchmark::State& st) {
    const std::string& p = bigTable();
    // The write goes through a TableSession here too, so both benchmarks open a file in the same
    // state and differ only in how they open and read it.
    TableSession writer;
    writer.open(p, "bench");
    int n = 0;
    for (auto _ : st) {
        st.PauseTiming();
        writer.replace({{"F03", Value(++n % 100)}});
        st.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM data WHERE __del=0 ORDER BY __rid LIMIT 1", -1, &s, nullptr);
        if (sqlite3_step(s) == SQLITE_ROW)
            benchmark::DoNotOptimize(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 2))));
        sqlite3_finalize(s);
        sqlite3_close(db);
    }
}

// ---- Scans ----------------------------------------------------------------------------------

void BM_RawScan(benchmark::State& st) {
    // This loop is the divisor of the scan ratios in main. It runs the same predicate over the
    // same table, skips records marked deleted, and copies the code into a string because hit()
    // takes one. The statement is prepared once, outside the timing.
    sqlite3* db = nullptr;
    sqlite3_open(bigTable().c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM data", -1, &s, nullptr);
    for (auto _ : st) {
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            // Columns: __rid, __del, then the fields.
            if (sqlite3_column_int(s, 1) != 0)
                continue;
            std::string code(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)), sqlite3_column_bytes(s, 2));
            if (hit(code, sqlite3_column_double(s, 3), sqlite3_column_int(s, 4)))
                ++n;
        }
        // Rewinds the prepared statement so the next iteration starts again at the first row.
        sqlite3_reset(s);
        benchmark::DoNotOptimize(n);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

// A walk the way a window lists a table: move record by record and read three fields by name.
void BM_WalkRead(benchmark::State& st) {
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st) {
        int n = 0;
        // first() and next() return false when there is no record to stand on, so an empty table
        // would give a count of 0.
        for (bool ok = db.first(); ok; ok = db.next())
            if (hit(db.read("F01").text(), db.read("F02").number(), db.read("F03").integer()))
                ++n;
        benchmark::DoNotOptimize(n);
    }
}

// The same walk by record number.
void BM_GotoRead(benchmark::State& st) {
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st) {
        int n = 0;
        // Record numbers run from 1 to the count inclusive. The count is taken once per iteration,
        // inside the timing, and not asked for again at each step.
        const int count = db.recordCount();
        for (int i = 1; i <= count; ++i) {
            db.gotoRecord(i);
            if (hit(db.read("F01").text(), db.read("F02").number(), db.read("F03").integer()))
                ++n;
        }
        benchmark::DoNotOptimize(n);
    }
}

void BM_CountWhere(benchmark::State& st) {
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st)
        benchmark::DoNotOptimize(db.countWhere(rowHit));
}

void BM_SumWhere(benchmark::State& st) {
    // The first routine gives the amount to add and the second picks the records, so each record
    // that hits has F02 read twice.
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st)
        benchmark::DoNotOptimize(db.sumWhere([](const Row& r) { return r.get(2).number(); }, rowHit));
}

void BM_FindToEnd(benchmark::State& st) {
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st) {
        // Going back to the first record makes each iteration cover the whole table, wherever the
        // last find left the position. Codes are K followed by digits, so none equals "never" and
        // the search cannot stop early. rowHit comes first to keep the field reads the same as in
        // the other scans.
        db.first();
        benchmark::DoNotOptimize(db.find([](const Row& r) { return rowHit(r) && r.get(1).text() == "never"; }));
    }
}

// ---- Copies and sorts -------------------------------------------------------------------------

void BM_CopyHalf(benchmark::State& st) {
    // F05 is true for even i, so exactly 50,000 of the 100,000 records are copied. Each iteration
    // writes to the same target name.
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st)
        benchmark::DoNotOptimize(db.copyRecordsTo(file("half.edb"), [](const Row& r) { return r.get(5).logical(); }));
}

void BM_SortTo(benchmark::State& st) {
    // F01 holds 5000 different codes with 20 records each, so the sort meets many equal keys.
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st)
        benchmark::DoNotOptimize(db.sortTo(file("sorted.edb"), "F01"));
}

void BM_ReplaceWhere10k(benchmark::State& st) {
    // Works on a copy so the shared table keeps its amounts.
    std::string p = file("replace.edb");
    std::filesystem::copy_file(bigTable(), p, std::filesystem::copy_options::overwrite_existing);
    TableSession db;
    db.open(p, "bench");
    using Setter = std::variant<Value, rt::ValueRoutine>;
    // The value grows by 1 with each iteration, so every pass writes something new. The first pass
    // does as well, since stored amounts end in .25 and the bump is whole. Record numbers 10, 20,
    // up to 100,000 match, which makes 10,000 replaced records.
    double bump = 0;
    for (auto _ : st) {
        bump += 1;
        benchmark::DoNotOptimize(db.replaceWhere([](const Row& r) { return r.recordNumber() % 10 == 0; },
                                                 {{"F02", Setter(Value(bump))}}));
    }
}

void BM_GroupTotals5k(benchmark::State& st) {
    // The codes repeat after 5000 records, so the 100,000 records fall into 5000 groups of 20.
    TableSession db;
    db.open(bigTable(), "bench");
    for (auto _ : st)
        benchmark::DoNotOptimize(db.groupTotalsTo(file("groups.edb"), "F01", {"F02", "F03"}, {"F04"}));
}

// ---- Appends ----------------------------------------------------------------------------------

std::vector<std::vector<Value>> appendData() {
    // Built before the timed loops, so the append benchmarks measure writing and not the making of
    // strings and values.
    std::vector<std::vector<Value>> rows;
    for (int i = 0; i < kAppends; ++i)
        rows.push_back(record(i));
    return rows;
}

void BM_RawInsert10k(benchmark::State& st) {
    auto rows = appendData();
    std::string p = file("rawins.edb");
    {
        // The table layer creates the file so that the raw inserts meet the same table layout. The
        // block ends the session before the raw connection opens.
        TableSession db;
        db.createTable(p, fields25());
    }
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    // FULL makes SQLite sync to disk at commit, so the raw figure pays for durability as well. The
    // setting belongs to the connection, which is why the raw delete benchmark sets it again.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    // Builds INSERT INTO data(f1,...,f25) with 25 placeholders, one before the loop and 24 in it.
    // The columns __rid and __del are not named, so the table fills them in.
    std::string sql = "INSERT INTO data(";
    for (int i = 1; i <= 25; ++i)
        sql += (i > 1 ? ",f" : "f") + std::to_string(i);
    sql += ") VALUES(?";
    for (int i = 1; i < 25; ++i)
        sql += ",?";
    sql += ")";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr);
    for (auto _ : st) {
        // One transaction per iteration, to match the single batch in BM_BatchAppend10k. The table
        // grows by 10,000 records each time.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const auto& r : rows) {
            for (int k = 0; k < 25; ++k) {
                const Value& v = r[k];
                switch (k % 5) {
                case 0: {
                    std::string t = v.text();
                    // Parameters count from 1, hence k + 1. SQLITE_TRANSIENT makes SQLite take its
                    // own copy, which is needed because t is gone before the statement is stepped;
                    // the date buffer below has the same short life.
                    sqlite3_bind_text(s, k + 1, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
                    break;
                }
                case 1: sqlite3_bind_double(s, k + 1, v.number()); break;
                case 2: sqlite3_bind_int(s, k + 1, v.integer()); break;
                case 3: {
                    // The stored text of the date, its digits written straight as the table
                    // layer writes them.
                    char buf[] = "0000-00-00 00:00:00";
                    const rt::DateTime d = v.date();
                    // Writes n as two digits at the given place, so n must lie between 0 and 99.
                    // That is why the year goes in as two halves: 2024 gives 20 at 0 and 24 at 2.
                    // With month 2 and day 2 the text becomes 2024-02-02 00:00:00, 19 characters.
                    auto two = [&](int at, int n) {
                        buf[at] = static_cast<char>('0' + n / 10);
                        buf[at + 1] = static_cast<char>('0' + n % 10);
                    };
                    two(0, d.year / 100);
                    two(2, d.year % 100);
                    two(5, d.month);
                    two(8, d.day);
                    sqlite3_bind_text(s, k + 1, buf, 19, SQLITE_TRANSIENT);
                    break;
                }
                default: sqlite3_bind_int(s, k + 1, v.logical()); break;
                }
            }
            sqlite3_step(s);
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // the next record depends on this.
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
}

void BM_BatchAppend10k(benchmark::State& st) {
    auto rows = appendData();
    std::string p = file("batch.edb");
    TableSession db;
    db.createTable(p, fields25());
    // No password was set on this table, so it opens with an empty one.
    db.open(p, "");
    for (auto _ : st) {
        auto batch = db.batch();
        for (const auto& r : rows)
            db.append(r);
        // The commit is inside the timing, so the figure includes making the 10,000 records
        // durable.
        batch.commit();
    }
}

// Each append is its own durable commit, so only a sample is timed; the figure is per append.
void BM_UnbatchedAppend(benchmark::State& st) {
    auto rows = appendData();
    std::string p = file("single.edb");
    TableSession db;
    db.createTable(p, fields25());
    db.open(p, "");
    // The index wraps around, so any iteration count works. At the 100 iterations set in main only
    // the first 100 records are used, and main multiplies the figure by kAppends to estimate
    // 10,000 appends.
    size_t i = 0;
    for (auto _ : st)
        db.append(rows[i++ % rows.size()]);
}

// ---- Positions and transactions ---------------------------------------------------------------

// Deletes every record of a fresh copy of the big table one by one, in one batch: each delete
// must keep the position index in O(log n), not move the whole list.
void BM_DeleteCurrentAll(benchmark::State& st) {
    std::string p = file("deleting.edb");
    for (auto _ : st) {
        st.PauseTiming();
        // A fresh copy is needed each time because the iteration before deleted every record. The
        // copy and the open run while the timer is paused.
        std::filesystem::copy_file(bigTable(), p, std::filesystem::copy_options::overwrite_existing);
        {
            TableSession db;
            db.open(p, "bench");
            st.ResumeTiming();
            auto batch = db.batch();
            for (bool ok = db.first(); ok; ok = db.next())
                db.deleteCurrent();
            batch.commit();
            // Pausing inside the block keeps the closing of the session out of the figure. The
            // block then ends before the next iteration copies over the file.
            st.PauseTiming();
        }
        // The benchmark library expects the timer to be running when an iteration ends, so each
        // pause needs its resume.
        st.ResumeTiming();
    }
}

// The same marks set by a raw prepared UPDATE per record in one transaction.
void BM_RawDeleteMarks(benchmark::State& st) {
    std::string p = file("rawdeleting.edb");
    for (auto _ : st) {
        st.PauseTiming();
        std::filesystem::copy_file(bigTable(), p, std::filesystem::copy_options::overwrite_existing);
        sqlite3* db = nullptr;
        sqlite3_open(p.c_str(), &db);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        // The record ids are collected before timing starts, so the figure covers only preparing
        // the UPDATE, setting the marks and committing them.
        std::vector<sqlite3_int64> ids;
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT __rid FROM data WHERE __del=0 ORDER BY __rid", -1, &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int64(s, 0));
        sqlite3_finalize(s);
        st.ResumeTiming();
        sqlite3_prepare_v2(db, "UPDATE data SET __del=1 WHERE __rid=?", -1, &s, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (auto id : ids) {
            sqlite3_bind_int64(s, 1, id);
            sqlite3_step(s);
            sqlite3_reset(s);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(s);
        st.PauseTiming();
        sqlite3_close(db);
        st.ResumeTiming();
    }
}

void BM_Goto10k(benchmark::State& st) {
    TableSession db;
    db.open(bigTable(), "bench");
    // One move before the loop keeps whatever the first gotoRecord has to set up out of the
    // timing.
    db.gotoRecord(1);
    // The fixed seed gives the same targets in every run, so figures can be compared. rng() % kBig
    // is 0 to 99,999, and adding 1 turns it into a valid record number.
    std::mt19937 rng(7);
    std::vector<int> targets(10000);
    for (int& t : targets)
        t = 1 + static_cast<int>(rng() % kBig);
    for (auto _ : st)
        for (int t : targets)
            benchmark::DoNotOptimize(db.gotoRecord(t));
}

void BM_Tx8Files(benchmark::State& st) {
    std::vector<std::string> paths;
    {
        // The eight files are created by a session of their own, which is gone before the timed
        // one starts.
        TableSession db;
        for (int i = 0; i < 8; ++i) {
            paths.push_back(file("tx" + std::to_string(i) + ".edb"));
            db.createTable(paths.back(), fields25());
        }
    }
    TableSession db;
    auto row = record(1);
    for (auto _ : st) {
        // The transaction is given all eight paths before any of them is opened. One session then
        // opens them in turn and appends one record to each, and a single commit covers them all.
        auto tx = db.transaction(paths);
        for (const auto& p : paths) {
            db.open(p, "");
            db.append(row);
        }
        tx.commit();
    }
}

}  // namespace

int main(int argc, char** argv) {
    using benchmark::kMillisecond;
    // These names are the keys that get() looks up below, so a renamed benchmark must be renamed
    // there too. Slow benchmarks have a fixed iteration count; for the microsecond ones the
    // library chooses it.
    benchmark::RegisterBenchmark("open_close_1000", BM_Open1000)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("open_read_close", BM_OpenReadClose)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("open_after_other_write_100k", BM_OpenAfterOtherWrite)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw_open_after_other_write_100k", BM_RawOpenAfterOtherWrite)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw_open_read_close", BM_RawOpenReadClose)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("raw_scan_100k", BM_RawScan)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("walk_read_100k", BM_WalkRead)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("goto_read_100k", BM_GotoRead)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("count_where_100k", BM_CountWhere)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("sum_where_100k", BM_SumWhere)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("find_to_end_100k", BM_FindToEnd)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("copy_records_half_100k", BM_CopyHalf)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("sort_to_100k", BM_SortTo)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("replace_where_10k_of_100k", BM_ReplaceWhere10k)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("group_totals_5k_keys_100k", BM_GroupTotals5k)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("raw_insert_10k", BM_RawInsert10k)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("batch_append_10k", BM_BatchAppend10k)->Unit(kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("unbatched_append_each", BM_UnbatchedAppend)->Unit(kMillisecond)->Iterations(100);
    benchmark::RegisterBenchmark("goto_record_10k", BM_Goto10k)->Unit(kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("delete_current_all_100k", BM_DeleteCurrentAll)->Unit(kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("raw_delete_marks_100k", BM_RawDeleteMarks)->Unit(kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("transaction_8_files", BM_Tx8Files)->Unit(kMillisecond)->Iterations(20);

    // Takes the --benchmark options from the command line, so it has to come before the run for a
    // filter to apply.
    benchmark::Initialize(&argc, argv);
    benchmedians::Collect rep;
    benchmark::RunSpecifiedBenchmarks(&rep);

    // Medians are used as milliseconds below, including those of benchmarks registered in
    // microseconds. A negative result is taken to mean that the benchmark did not run.
    auto get = [&](const char* name) { return rep.median(name); };
    std::printf("\nFigure                                   measured      goal\n");
    struct Goal {
        const char* name;
        double limitMs;
        double scale;  // measured per iteration times this
        const char* label;
    };
    // A limit of -1 means the figure is printed without a verdict. Scale turns a figure per
    // iteration into the one on the label: at 2 ms an append, the unbatched row shows 20,000 ms.
    const Goal goals[] = {
        {"open_close_1000", 1000, 1, "open+close 1k-record table x1000"},
        {"open_read_close", 0.2, 1, "open + read one record + close"},
        {"find_to_end_100k", 150, 1, "find to the end, 100k"},
        {"count_where_100k", 150, 1, "countWhere, 100k"},
        {"sum_where_100k", 150, 1, "sumWhere, 100k"},
        {"copy_records_half_100k", 1000, 1, "copyRecordsTo 50% of 100k"},
        {"sort_to_100k", 1500, 1, "sortTo 100k"},
        {"replace_where_10k_of_100k", 300, 1, "replaceWhere 10k of 100k"},
        {"batch_append_10k", 300, 1, "10k appends in batch()"},
        {"unbatched_append_each", -1, kAppends, "10k appends unbatched (from sample)"},
        {"goto_record_10k", 20, 1, "10k random gotoRecord on 100k"},
        {"delete_current_all_100k", 1000, 1, "deleteCurrent of every record, 100k"},
        {"transaction_8_files", 50, 1, "8-file transaction + commit"},
        {"group_totals_5k_keys_100k", 300, 1, "grouping 100k lines into 5k keys"},
    };
    for (const auto& g : goals) {
        double v = get(g.name) * g.scale;
        if (v < 0)
            std::printf("%-40s   not run\n", g.label);
        else if (g.limitMs > 0)
            std::printf("%-40s %9.3f ms  <= %g ms %s\n", g.label, v, g.limitMs, v <= g.limitMs ? "ok" : "OVER");
        else
            std::printf("%-40s %9.3f ms  (fsync-bound, reported)\n", g.label, v);
    }
    // The raw loop covers the same 100,000 records in one iteration, so the medians divide
    // directly: a walk of 30 ms against 20 ms raw prints 1.50x.
    double raw = get("raw_scan_100k");
    std::printf("\nRatios\n");
    std::printf("walk first/next + 3 reads / raw step loop     %6.2fx  goal <= 1.5x\n", get("walk_read_100k") / raw);
    std::printf("gotoRecord + 3 reads / raw step loop          %6.2fx  goal <= 1.5x\n", get("goto_read_100k") / raw);
    std::printf("scan (countWhere) / raw sqlite3 step loop     %6.2fx  goal <= 1.5x\n", get("count_where_100k") / raw);
    std::printf("scan (find to end) / raw sqlite3 step loop    %6.2fx\n", get("find_to_end_100k") / raw);
    std::printf("10k appends in batch() / raw prepared INSERT  %6.2fx  goal <= 1.3x\n",
                get("batch_append_10k") / get("raw_insert_10k"));
    // One side is per append and the other per 10,000, so the first is scaled up: 1 ms an append
    // against a 200 ms batch gives 50x.
    std::printf("10k appends unbatched / in batch()            %6.1fx  expected >= 20x\n",
                get("unbatched_append_each") * kAppends / get("batch_append_10k"));
    std::printf("deleteCurrent loop / raw UPDATE loop          %6.2fx\n",
                get("delete_current_all_100k") / get("raw_delete_marks_100k"));
    std::printf("open + read one record + close                %6.3f ms  goal <= 0.2 ms (raw %.3f ms)\n",
                get("open_read_close"), get("raw_open_read_close"));
    std::printf("open after another connection's write, 100k    %6.3f ms  raw %.3f ms  %5.2fx  goal <= 2x\n",
                get("open_after_other_write_100k"), get("raw_open_after_other_write_100k"),
                get("open_after_other_write_100k") / get("raw_open_after_other_write_100k"));
    std::printf("(medians over --benchmark_repetitions)\n");
    // Comes last, when the sessions and raw connections of the benchmarks have been closed and no
    // table is needed any more.
    std::filesystem::remove_all(folder());
    return 0;
}
