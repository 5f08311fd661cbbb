#include "statistics/core/collection.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/paths.h"
#include "statistics/core/tables.h"

namespace statistics {

namespace {

// Calendar day as one comparable number.
int dayKey(const rt::DateTime& d) { return d.year * 10000 + d.month * 100 + d.day; }

// The sums that a combined returns source turns negative; a value within the tolerance stays.
constexpr double kZeroTolerance = 1e-7;

}  // namespace

std::vector<int> periodYears(const rt::DateTime& start, const rt::DateTime& end) {
    std::vector<int> years;
    if (dayKey(start) > dayKey(end)) return years;
    for (int y = start.year; y <= end.year; ++y) years.push_back(y);
    return years;
}

std::vector<int> periodYearsWithTables(const std::string& folder, const rt::DateTime& start, const rt::DateTime& end,
                                       std::string (*pathOf)(const std::string&, const std::string&)) {
    std::vector<int> years;
    if (dayKey(start) > dayKey(end)) return years;
    // The file name a table of any year ends with: what the path of a year without letters holds.
    const std::string bare = pathOf("", "");
    const std::string suffix = rt::fileNameOf(bare);
    for (const std::string& file : rt::listFiles(folder, "*" + suffix, false)) {
        const std::string name = rt::fileNameOf(file);
        if (name.size() <= suffix.size() || name.size() - suffix.size() > 4) continue;
        const std::string letters = name.substr(0, name.size() - suffix.size());
        int year = 0;
        for (char c : letters) year = year * 10 + (c == 'j' ? 0 : c >= 'a' && c <= 'i' ? c - 'a' + 1 : -100000);
        // Only a name the year's own letters make is that year's table ("jbjb" is nobody's).
        if (year < start.year || year > end.year || common::yearToLetters(year) != letters) continue;
        if (rt::exists(pathOf(folder, letters))) years.push_back(year);
    }
    std::sort(years.begin(), years.end());
    years.erase(std::unique(years.begin(), years.end()), years.end());
    return years;
}

std::string collectionTitle(const std::vector<StatisticsSource>& sources, const std::vector<bool>& ticked) {
    std::string names;
    for (std::size_t r = 0; r < sources.size(); ++r) {
        if (r >= ticked.size() || !ticked[r]) continue;
        if (!names.empty()) names += "、";
        names += sources[r].name;
    }
    return "商品" + names + "综合统计表";
}

std::string statisticsTimeText(const rt::DateTime& start, const rt::DateTime& end) {
    return "时间：" + rt::dateText({start.year, start.month, start.day}) + "-" +
           rt::dateText({end.year, end.month, end.day});
}

std::vector<rt::StoredTest> sourceTests(const std::string& code, const rt::DateTime& start, const rt::DateTime& end) {
    using K = rt::StoredTest::Kind;
    return {{K::TextBeginsWith, bills::kKeptNumber, code, 0, {}, {}, {}},
            {K::NumberIsNot, bills::kKeptMonth, {}, kExcludedLineMonth, {}, {}, {}},
            {K::DayBetween, bills::kKeptDate, {}, 0, start, end, {}}};
}

bool makeWorkTable(rt::TableSession& session, const common::TableDef& def, const std::string& password,
                   rt::FileLayout layout) {
    const std::string path = def.programPath();
    session.close(path);
    if (!rt::isFolder(def.folder) && !rt::createFolder(def.folder)) return false;
    if (!session.createTable(path, def.fields, layout) || !session.open(path, "")) return false;
    const bool locked = password.empty() || session.setPassword(password);
    session.close(path);
    return locked;
}

namespace {

// A line table made anew in one go, filled with the passing lines of each part in turn and read
// through whole afterwards: the records appended, -1 on failure.
int buildWorkTable(rt::TableSession& session, const common::TableDef& def, const std::string& password,
                   const std::vector<rt::PassingPart>& parts) {
    const std::string path = def.programPath();
    session.close(path);
    if (!rt::isFolder(def.folder) && !rt::createFolder(def.folder)) return -1;
    return session.buildFromPassing(path, def.fields, rt::FileLayout::Bulk, password, parts);
}

// The parts of a collection, every ticked source in panel order, each over every year file,
// earlier year first; the returns beside an earlier source go straight in, negated. False when no
// source is ticked.
bool collectionParts(const CollectionRequest& request, const std::vector<std::string>& linePaths,
                     std::vector<rt::PassingPart>& parts) {
    bool anyTicked = false;
    const std::size_t last = request.sources.empty() ? 0 : request.sources.size() - 1;
    for (std::size_t r = 0; r < request.sources.size(); ++r) {
        if (r >= request.ticked.size() || !request.ticked[r]) continue;
        const bool returns = r == last && anyTicked;
        anyTicked = true;
        const std::vector<rt::StoredTest> tests = sourceTests(request.sources[r].code, request.start, request.end);
        std::vector<std::string> negated;
        if (returns) negated = {bills::kKeptQuantity, bills::kKeptAmount, bills::kKeptProfit};
        for (const std::string& source : linePaths)
            parts.push_back({source, tests, negated, returns ? kZeroTolerance : -1});
    }
    return anyTicked;
}

std::vector<std::string> periodLinePaths(const CollectionRequest& request) {
    std::vector<std::string> linePaths;
    for (int y : periodYearsWithTables(request.docFolder, request.start, request.end, bills::keptLinePath))
        linePaths.push_back(bills::keptLinePath(request.docFolder, common::yearToLetters(y)));
    return linePaths;
}

// A start after the end collects nothing.
bool refusedPeriod(const CollectionRequest& request, Collection& out) {
    if (dayKey(request.start) <= dayKey(request.end)) return false;
    out.result = common::RuleResult::failure(kWrongPeriod, common::NoticeIcon::Error);
    return true;
}

void finishCollection(Collection& out, const CollectionRequest& request, bool anyTicked) {
    out.title = collectionTitle(request.sources, request.ticked);
    out.timeText = statisticsTimeText(request.start, request.end);
    if (!anyTicked) out.result.notify(kNoSourceTicked, common::NoticeIcon::Information);
}

// The copies of the owed collections alive in this program; any other copy under lsk\ was left by
// an earlier run.
std::set<std::string>& liveCopies() {
    static std::set<std::string> copies;
    return copies;
}

void removeCopy(rt::TableSession& session, const std::string& copy) {
    session.close(copy);
    if (rt::exists(copy)) rt::deleteFile(copy);
    liveCopies().erase(copy);
}

// Removes the copies no owed collection of this program reads.
void removeLeftCopies(rt::TableSession& session) {
    const std::string folder = common::kWorkTableFolder;
    for (const std::string& file : rt::listFiles(folder, kCollectionCopyPattern, false)) {
        const std::string copy = folder + "\\" + rt::fileNameOf(file);
        if (!liveCopies().count(copy)) removeCopy(session, copy);
    }
}

}  // namespace

Collection collectStatisticsSources(rt::TableSession& session, const CollectionRequest& request) {
    Collection out;
    if (refusedPeriod(request, out)) return out;
    // One build writes every part, each one copy inside SQLite. (One scan of a year for every
    // source would need the whole collection sorted back into this order, which costs more than
    // the scans it saves.)
    std::vector<rt::PassingPart> parts;
    const bool anyTicked = collectionParts(request, periodLinePaths(request), parts);
    const int n = buildWorkTable(session, collectedLinesTable(), request.password, parts);
    if (n < 0) {
        out.result = common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
        return out;
    }
    out.lineCount = n;
    finishCollection(out, request, anyTicked);
    return out;
}

Collection collectOwedLines(rt::TableSession& session, const CollectionRequest& request, OwedCollection& into) {
    Collection out;
    if (refusedPeriod(request, out)) return out;
    if (!rt::isFolder(common::kWorkTableFolder) && !rt::createFolder(common::kWorkTableFolder)) {
        out.result = common::RuleResult::failure("无法建立文件夹“" + std::string(common::kWorkTableFolder) + "”",
                                                 common::NoticeIcon::Error);
        return out;
    }
    static int collections = 0;
    ++collections;
    OwedCollection owed;
    owed.owed = true;
    std::vector<std::string> linePaths = periodLinePaths(request);
    std::vector<rt::PassingPart> parts;
    // Without a ticked source nothing is read, so nothing is copied.
    if (!collectionParts(request, linePaths, parts)) linePaths.clear();
    std::vector<std::string> copied;
    for (std::size_t k = 0; k < linePaths.size(); ++k) {
        const std::string copy = collectionCopyPath(collections, k);
        rt::TableReading reading(linePaths[k], request.password);
        liveCopies().insert(copy);
        owed.copies.push_back(copy);
        if (!reading.copyTo(copy)) {
            dropOwedCollection(session, owed);
            out.result = common::RuleResult::failure("读取表（" + rt::nativePath(linePaths[k]) + "）失败：" + reading.error(),
                                                     common::NoticeIcon::Error);
            return out;
        }
        copied.push_back(copy);
    }
    const bool anyTicked = collectionParts(request, copied, owed.parts);
    into = std::move(owed);
    out.lineCount = -1;
    finishCollection(out, request, anyTicked);
    removeLeftCopies(session);
    return out;
}

int writeOwedCollection(rt::TableSession& session, OwedCollection& owed, const std::string& path,
                        const std::string& password) {
    common::TableDef def = collectedLinesTable();
    def.folder = rt::folderOf(path);
    def.file = rt::fileNameOf(path);
    const int n = buildWorkTable(session, def, password, owed.parts);
    if (n >= 0) dropOwedCollection(session, owed);
    return n;
}

void dropOwedCollection(rt::TableSession& session, OwedCollection& owed) {
    for (const std::string& copy : owed.copies) removeCopy(session, copy);
    owed = {};
}

}  // namespace statistics
