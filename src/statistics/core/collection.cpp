#include "statistics/core/collection.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "bills/bills.h"
#include "common/core/year_letters.h"
#include "runtime/data/file_ops.h"
#include "statistics/core/tables.h"

namespace statistics {

namespace {

// Calendar day as one comparable number.
int dayKey(const rt::DateTime& d) { return d.year * 10000 + d.month * 100 + d.day; }

// The sums that a combined returns source turns negative; a value within the tolerance stays.
constexpr double kZeroTolerance = 1e-7;

rt::Value negated(const rt::Row& row, int pos) {
    const double x = row.get(pos).number();
    return std::fabs(x) > kZeroTolerance ? rt::Value(-x) : rt::Value(x);
}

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
    const std::string suffix = bare.substr(bare.find_last_of("\\/") + 1);
    for (const std::string& file : rt::listFiles(folder, "*" + suffix, false)) {
        const std::string name = file.substr(file.find_last_of("\\/") + 1);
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

rt::ConditionRoutine sourceCondition(const std::string& code, const rt::DateTime& start, const rt::DateTime& end) {
    struct Positions {
        int date = 0, month = 0, number = 0;
    };
    auto pos = std::make_shared<Positions>();
    const int from = dayKey(start), to = dayKey(end);
    return [code, from, to, pos](const rt::Row& row) {
        if (pos->date == 0) {
            pos->date = row.position(bills::kKeptDate);
            pos->month = row.position(bills::kKeptMonth);
            pos->number = row.position(bills::kKeptNumber);
        }
        const rt::Value number = row.get(pos->number);
        const std::string* text = number.rawText();
        if (!text || text->size() < code.size() || text->compare(0, code.size(), code) != 0) return false;
        if (row.get(pos->month).number() == kExcludedLineMonth) return false;
        const int day = dayKey(row.get(pos->date).date());
        return day >= from && day <= to;
    };
}

bool makeWorkTable(rt::TableSession& session, const common::TableDef& def, const std::string& password) {
    const std::string path = def.programPath();
    session.close(path);
    if (!rt::isFolder(def.folder) && !rt::createFolder(def.folder)) return false;
    if (!session.createTable(path, def.fields) || !session.open(path, "")) return false;
    const bool locked = password.empty() || session.setPassword(password);
    session.close(path);
    return locked;
}

Collection collectStatisticsSources(rt::TableSession& session, const CollectionRequest& request) {
    Collection out;
    if (dayKey(request.start) > dayKey(request.end)) {
        out.result = common::RuleResult::failure(kWrongPeriod, common::NoticeIcon::Error);
        return out;
    }
    const WorkPaths paths = workPaths();
    auto fail = [&]() {
        out.result = common::RuleResult::failure(session.lastError(), common::NoticeIcon::Error);
        session.close(paths.collected);
        session.close(paths.returns);
        return out;
    };
    if (!makeWorkTable(session, collectedLinesTable(), request.password)) return fail();

    std::vector<std::string> linePaths;
    for (int y : periodYearsWithTables(request.docFolder, request.start, request.end, bills::keptLinePath))
        linePaths.push_back(bills::keptLinePath(request.docFolder, common::yearToLetters(y)));

    bool anyTicked = false;
    const std::size_t last = request.sources.empty() ? 0 : request.sources.size() - 1;
    for (std::size_t r = 0; r < request.sources.size(); ++r) {
        if (r >= request.ticked.size() || !request.ticked[r]) continue;
        const std::string& code = request.sources[r].code;
        const bool returns = r == last && anyTicked;
        anyTicked = true;
        if (!returns) {
            if (!session.open(paths.collected, request.password)) return fail();
            for (const std::string& source : linePaths)
                if (session.appendFrom(source, sourceCondition(code, request.start, request.end)) < 0) return fail();
            continue;
        }
        // The returns of every year first gather in their own table, are negated there in one
        // pass, and then follow the other sources' lines.
        if (!makeWorkTable(session, returnsLinesTable(), request.password) ||
            !session.open(paths.returns, request.password))
            return fail();
        for (const std::string& source : linePaths)
            if (session.appendFrom(source, sourceCondition(code, request.start, request.end)) < 0) return fail();
        using Change = std::pair<std::string, std::variant<rt::Value, rt::ValueRoutine>>;
        std::vector<Change> changes;
        for (const char* field : {bills::kKeptQuantity, bills::kKeptAmount, bills::kKeptProfit}) {
            auto p = std::make_shared<int>(0);
            const std::string name = field;
            changes.emplace_back(name, rt::ValueRoutine([p, name](const rt::Row& row) {
                                     if (*p == 0) *p = row.position(name);
                                     return negated(row, *p);
                                 }));
        }
        if (session.replaceWhere([](const rt::Row&) { return true; }, changes) < 0) return fail();
        session.close(paths.returns);
        if (!session.open(paths.collected, request.password)) return fail();
        if (session.appendFrom(paths.returns) < 0) return fail();
    }

    if (!session.open(paths.collected, request.password)) return fail();
    out.lineCount = session.recordCount();
    session.close(paths.collected);
    out.title = collectionTitle(request.sources, request.ticked);
    out.timeText = statisticsTimeText(request.start, request.end);
    if (!anyTicked) out.result.notify(kNoSourceTicked, common::NoticeIcon::Information);
    return out;
}

}  // namespace statistics
