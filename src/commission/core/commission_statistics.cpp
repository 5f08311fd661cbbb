/*
 * Builds the commission statistics as rows of text for a grid. One public run shows the commission
 * stored with the bills or lines, the other works it out from sales tiers on a person's total.
 * Both check the request, read the period once, group what they read by person and append rows
 * through the builder of the chosen method. The builders share one row list, and the order of
 * appending matters, since a block may take back rows it has just written. The view is marked as
 * built only after its rows and title are complete.
 */
#include "commission/core/commission_statistics.h"

#include <cmath>
#include <unordered_map>

#include "commission/core/commission_persons.h"
#include "common/core/text_items.h"
#include "runtime/data/text_helpers.h"

namespace commission {

namespace {

using Layout = StatsLayout;

const std::string kGoodsCaption = "商品名称";
const std::string kCustomerCaption = "客户名称";
const std::string kPersonCaption = "姓名";

// Sums of doubles seldom cancel exactly: 0.1 + 0.2 - 0.3 leaves about 5.6e-17. The tolerance works
// on both signs, so such a rest counts as no sales.
bool isZero(double x) { return std::fabs(x) <= kZeroSum; }

// The other cells stay empty but exist, so the row is as wide as its neighbours; `columns` must be
// at least 1.
StatsRow personRow(const std::string& name, int columns) {
    StatsRow row{StatsRowStyle::Person, std::vector<std::string>(static_cast<std::size_t>(columns))};
    row.cells[0] = name;
    return row;
}

// The commission goes to the last cell whatever the width, so `amountColumn` must lie strictly
// between the first and last columns, or one text would replace another. With 7 columns and amount
// column 2, cells 1 and 3 to 5 stay empty.
StatsRow totalsRow(int columns, int amountColumn, const std::string& amount, const std::string& last) {
    StatsRow row{StatsRowStyle::Totals, std::vector<std::string>(static_cast<std::size_t>(columns))};
    row.cells[0] = kStatsTotalText;
    row.cells[static_cast<std::size_t>(amountColumn)] = amount;
    row.cells.back() = last;
    return row;
}

StatsRow plainRow(std::vector<std::string> cells) { return {StatsRowStyle::Plain, std::move(cells)}; }

// A cell's text read back as a number, so that a total adds what the rows show.
double shown(const std::string& cell) { return rt::textToNumber(cell); }

// The checks every run makes first: the dates (compared with their times), then the period text.
bool checkPeriod(const StatsRequest& request, StatsView& view) {
    // Only an end before the start fails; equal values pass. On false the caller returns the view
    // at once with the failure in it.
    if (request.end < request.start) {
        view.result = common::RuleResult::failure(kStatsWrongPeriod, common::NoticeIcon::Error);
        return false;
    }
    // Set before the other checks, so a view refused later for its method or person already
    // carries its period text.
    view.periodText = periodText(request.start, request.end);
    return true;
}

// Puts the refusal in the view itself. The callers discard the returned false and hand back the
// view through a comma expression.
bool refuse(StatsView& view, const char* message) {
    view.result = common::RuleResult::failure(message, common::NoticeIcon::Question, kStatsPromptTitle);
    return false;
}

// The persons of the scope in the order of their first line or bill: the chosen one alone, or
// every one when "所有提成人" is chosen.
template <class Item>
std::vector<std::string> personsOf(const std::vector<Item>& items) {
    std::vector<std::string> names;
    std::unordered_map<std::string, bool> seen;
    // The insert is new only for a person's first item, so items of B, A, B give the names B, A.
    // The map itself has no usable order, hence the separate list.
    for (const Item& it : items)
        if (seen.try_emplace(it.person, true).second) names.push_back(it.person);
    return names;
}

// Bucket i belongs to names[i] and keeps the order of `items`. A name without items gets an empty
// bucket, and items of persons not in `names` are left out. The buckets hold pointers into
// `items`, which must stay alive and unchanged while they are used.
template <class Item>
std::vector<std::vector<const Item*>> itemsByPerson(const std::vector<Item>& items, const std::vector<std::string>& names) {
    std::unordered_map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < names.size(); ++i) at.emplace(names[i], i);
    std::vector<std::vector<const Item*>> out(names.size());
    for (const Item& it : items) {
        auto found = at.find(it.person);
        if (found != at.end()) out[found->second].push_back(&it);
    }
    return out;
}

// Runs `block` once per person of the scope, each block after its person row when every person is
// listed; one person is listed without a person row.
template <class Item, class Block>
void perPersonScope(const std::vector<Item>& items, const StatsRequest& request, int columns,
                    std::vector<StatsRow>& rows, Block block) {
    // A single chosen person stays in the list even without items, so the block still runs once on
    // an empty group and can write a totals row of zeros. With all persons and no items the list
    // is empty and no row is written.
    const std::vector<std::string> names = request.allPersons ? personsOf(items) : std::vector{request.person};
    const auto grouped = itemsByPerson(items, names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Must be pushed directly before the block runs: tierSummaryBlock takes the last row
        // present to be this one when it removes a person without sales.
        if (request.allPersons) rows.push_back(personRow(names[i], columns));
        block(grouped[i]);
    }
}

// Counts from 1: of three items, 2 gives the second and 6 gives an empty text. 0 must not be
// passed, because n1 - 1 would wrap round to a huge index.
std::string settlementItem(const std::vector<std::string>& items, std::size_t n1) {
    return n1 <= items.size() ? items[n1 - 1] : std::string();
}

void detailByBill(const std::vector<PeriodBill>& bills, const StatsRequest& request, std::vector<StatsRow>& rows) {
    const int columns = columnsOf(Layout::ByBill);
    perPersonScope(bills, request, columns, rows, [&](const std::vector<const PeriodBill*>& mine) {
        double amount = 0, commission = 0;
        for (const PeriodBill* b : mine) {
            // Items 2, 3 and 6 of the settlement text fill the columns headed 现收, 挂账 and 赠送; a
            // text with fewer items leaves the later ones empty.
            const auto items = common::splitItems(b->settlement, "$");
            rows.push_back(plainRow({b->number, b->party, sumText(b->amount), settlementItem(items, 2),
                                     settlementItem(items, 3), settlementItem(items, 6), sumText(b->commission)}));
            // Adds the bill's numbers themselves, not the texts in the cells as the summaries by
            // key do.
            amount += b->amount;
            commission += b->commission;
        }
        rows.push_back(totalsRow(columns, 2, sumText(amount), sumText(commission)));
    });
}

void detailByLine(const std::vector<PeriodLine>& lines, const StatsRequest& request, std::vector<StatsRow>& rows) {
    const int columns = columnsOf(Layout::ByLine);
    perPersonScope(lines, request, columns, rows, [&](const std::vector<const PeriodLine*>& mine) {
        double amount = 0, commission = 0;
        for (const PeriodLine* l : mine) {
            rows.push_back(plainRow({rt::dateText({l->date.year, l->date.month, l->date.day}), l->goodsName, l->party,
                                     sumText(l->amount), sumText(l->ratio), sumText(l->commission)}));
            amount += l->amount;
            commission += l->commission;
        }
        // The amount stands in column 3 and the commission in the last one. Column 4, the ratio,
        // stays empty, since ratios of separate lines do not add up.
        rows.push_back(totalsRow(columns, 3, sumText(amount), sumText(commission)));
    });
}

// Groups one person's lines by the key, in the order the key first occurs.
std::vector<SalesGroup> groupsOf(const std::vector<const PeriodLine*>& mine, LineText key) {
    // `key` selects the text member to group on, so the same code serves goods and customers. An
    // empty text is a key like any other.
    std::vector<SalesGroup> groups;
    std::unordered_map<std::string, std::size_t> at;
    for (const PeriodLine* l : mine) {
        // Offers the index a new group would get; for a known key the offer is ignored and the old
        // index comes back. Keys x, y, x thus give 0, 1, 0, and a group is appended only for the
        // first two.
        auto [g, fresh] = at.try_emplace((*l).*key, groups.size());
        if (fresh) groups.push_back({(*l).*key, 0, 0});
        groups[g->second].amount += l->amount;
        groups[g->second].commission += l->commission;
    }
    return groups;
}

// The goods or unit summary of the commission as stored: every key gets its row.
void storedSummaryByKey(const std::vector<PeriodLine>& lines, const StatsRequest& request, LineText key,
                        std::vector<StatsRow>& rows) {
    perPersonScope(lines, request, 3, rows, [&](const std::vector<const PeriodLine*>& mine) {
        double amount = 0, commission = 0;
        for (const SalesGroup& g : groupsOf(mine, key)) {
            StatsRow row = plainRow({g.key, sumText(g.amount), sumText(g.commission)});
            // The cells have to be read before the row is moved into `rows` below.
            amount += shown(row.cells[1]);
            commission += shown(row.cells[2]);
            rows.push_back(std::move(row));
        }
        rows.push_back(totalsRow(3, 1, sumText(amount), sumText(commission)));
    });
}

// Every person in turn, whatever the box says: the person row, the person's sums, and a totals
// row that repeats them.
void storedSummaryByPerson(const std::vector<PeriodLine>& lines, std::vector<StatsRow>& rows) {
    // perPersonScope looks at nothing but `allPersons` when that is set, so the rest of this
    // request can stay at its defaults.
    StatsRequest all;
    all.allPersons = true;
    perPersonScope(lines, all, 3, rows, [&](const std::vector<const PeriodLine*>& mine) {
        double amount = 0, commission = 0;
        for (const PeriodLine* l : mine) {
            amount += l->amount;
            commission += l->commission;
        }
        StatsRow sums = plainRow({"", sumText(amount), sumText(commission)});
        // Copied rather than moved, because the totals row takes its texts from the same cells.
        rows.push_back(sums);
        rows.push_back(totalsRow(3, 1, sums.cells[1], sums.cells[2]));
    });
}

// One person's goods or customer listing paid by tier on its total. Keys whose sum is zero get no
// row; a block whose total is zero leaves no row at all, its person row included.
void tierSummaryBlock(const std::vector<const PeriodLine*>& mine, LineText key, const std::vector<SalesTier>& tiers,
                      std::vector<StatsRow>& rows, bool withPersonRow) {
    // With a person row the block starts one row back, at the row perPersonScope has just pushed:
    // if `rows` then holds 5, the start is 4. Passing true without such a row would make the cut
    // below remove a row of the block before.
    const std::size_t blockStart = withPersonRow ? rows.size() - 1 : rows.size();
    double total = 0;
    for (const SalesGroup& g : groupsOf(mine, key)) {
        if (isZero(g.amount)) continue;
        StatsRow row = plainRow({g.key, sumText(g.amount), sumText(g.commission)});
        total += shown(row.cells[1]);
        rows.push_back(std::move(row));
    }
    // Tests the sum over the keys, not each key: goods with 100 and -100 both pass the test above
    // and get rows, yet the total is 0, so cutting back to the start removes them together with
    // the person row.
    if (isZero(total)) {
        rows.resize(blockStart);
        return;
    }
    // The commission is worked out by the tiers on the whole total, not added up from the key
    // rows.
    rows.push_back(totalsRow(3, 1, sumText(total), salesTierCommissionText(tiers, total)));
}

// Each person is paid by the tiers on his own total. The closing row adds those commissions and
// does not apply the tiers to the joint sales, which could fall into another tier.
void tierSummaryByPerson(const std::vector<PeriodLine>& lines, const std::vector<SalesTier>& tiers,
                         std::vector<StatsRow>& rows) {
    const std::vector<std::string> names = personsOf(lines);
    const auto grouped = itemsByPerson(lines, names);
    double sales = 0, commission = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        double s = 0;
        for (const PeriodLine* l : grouped[i]) s += l->amount;
        if (isZero(s)) continue;
        StatsRow row = plainRow({names[i], sumText(s), salesTierCommissionText(tiers, s)});
        sales += s;
        commission += shown(row.cells[2]);
        rows.push_back(std::move(row));
    }
    // Persons with 100 and -100 keep their rows, but their joint sales are 0 and no totals row
    // follows.
    if (!isZero(sales)) rows.push_back(totalsRow(3, 1, sumText(sales), sumText(commission)));
}

// The report title: the chosen person's name before the base, unless every person is listed.
std::string titleFor(const StatsRequest& request, const char* base) {
    return (request.allPersons ? std::string() : request.person) + base;
}

}  // namespace

// The order is bound to the method numbers in regionGoodsCommissionStats: the first entry is
// method 1, by bill, and the second is 2, by line, while 0 is refused as no choice. The list is
// built on the first call and lives on, so the reference stays valid.
const std::vector<std::string>& regionGoodsDetailMethods() {
    static const std::vector<std::string> m = {"按单据统计", "按商品统计"};
    return m;
}
// Bound to the summary branches in the same way: goods, then customer, then the person method, the
// one summary that needs no chosen person.
const std::vector<std::string>& regionGoodsSummaryMethods() {
    static const std::vector<std::string> m = {"按商品汇总", "按单位汇总", "按提成人汇总"};
    return m;
}
const std::vector<std::string>& salesTotalMethods() {
    static const std::vector<std::string> m = {"按商品汇总", "按客户汇总", "按提成人汇总"};
    return m;
}

// The second header row of the bill layout names the three parts of 收款情况. None also counts as 1,
// although headerTextsOf has no texts for it.
int headerRowsOf(StatsLayout layout) { return layout == Layout::ByBill ? 2 : 1; }

// Detail rows, header texts and width fractions must all have this many entries per layout. The
// summary builders write their 3 out themselves, so a change of that width has to be made there
// too.
int columnsOf(StatsLayout layout) {
    switch (layout) {
    case Layout::ByBill: return 7;
    case Layout::ByLine: return 6;
    case Layout::Summary: return 3;
    case Layout::None: break;
    }
    return 0;
}

std::vector<std::vector<std::string>> headerTextsOf(StatsLayout layout, const std::string& caption) {
    switch (layout) {
    case Layout::ByBill:
        return {{"单据编号", "销售单位", "销售金额", "收款情况", "", "", "提成金额"}, {"", "", "", "现收", "挂账", "赠送", ""}};
    case Layout::ByLine: return {{"日期", "商品名称", "销售单位", "销售金额", "提成比例", "提成金额"}};
    case Layout::Summary: return {{caption, "销售总额", "提成总额"}};
    case Layout::None: break;
    }
    return {};
}

// Each width is cut to a whole number, so 805 * 0.18 = 144.9 gives 144. The fractions add up to
// 0.97, 0.94 and 0.5, which leaves part of the grid's width unused; None gives an empty list.
std::vector<int> columnWidthsOf(StatsLayout layout, int gridWidth) {
    std::vector<double> fractions;
    switch (layout) {
    case Layout::ByBill: fractions = {0.18, 0.24, 0.11, 0.11, 0.11, 0.11, 0.11}; break;
    case Layout::ByLine: fractions = {0.16, 0.21, 0.21, 0.12, 0.12, 0.12}; break;
    case Layout::Summary: fractions = {0.2, 0.15, 0.15}; break;
    case Layout::None: break;
    }
    std::vector<int> widths;
    for (double f : fractions) widths.push_back(static_cast<int>(gridWidth * f));
    return widths;
}

std::string salesTierCommissionText(const std::vector<SalesTier>& tiers, double total) {
    return sumText(salesTierCommission(tiers, total));
}

// The first failing check decides the message, in the order dates, mode, method, person, and the
// sales are read only after all of them pass. The commissions shown are those stored with the
// bills or lines.
StatsView regionGoodsCommissionStats(rt::TableSession& session, const StatsRequest& request) {
    StatsView view;
    if (!checkPeriod(request, view)) return view;
    if (!request.detail && !request.summary) return refuse(view, kChooseStatsMode), view;
    if (request.method == 0) return refuse(view, kChooseStatsMethod), view;
    // Looks at the person's text even when all persons are wanted, so the request must carry a
    // text in that case too. The person method is exempt because it lists everyone.
    if (request.summary && request.method != kByPersonMethod && request.person.empty())
        return refuse(view, kChoosePerson), view;

    // Detail wins when both modes are set.
    if (request.detail) {
        if (request.method == 1) {
            const PeriodSelection sel =
                selectPeriodBills(session, request.salesFolder, request.password, request.start, request.end);
            // A failed read passes its own result on, and the view goes back without rows or title
            // and not marked as built.
            if (!sel.result.ok) return view.result = sel.result, view;
            view.layout = Layout::ByBill;
            detailByBill(sel.bills, request, view.rows);
        } else if (request.method == 2) {
            const PeriodSelection sel =
                selectPeriodLines(session, request.salesFolder, request.password, request.start, request.end);
            if (!sel.result.ok) return view.result = sel.result, view;
            view.layout = Layout::ByLine;
            detailByLine(sel.lines, request, view.rows);
        } else {
            // A method number without a detail builder ends quietly: nothing is read and no
            // message is set.
            return view;
        }
        view.title = titleFor(request, kDetailTitle);
        view.built = true;
        return view;
    }

    // Checked before the read, so that the last branch below can only mean the person method.
    if (request.method < 1 || request.method > kByPersonMethod) return view;
    const PeriodSelection sel =
        selectPeriodLines(session, request.salesFolder, request.password, request.start, request.end);
    if (!sel.result.ok) return view.result = sel.result, view;
    view.layout = Layout::Summary;
    if (request.method == 1) {
        view.caption = kGoodsCaption;
        storedSummaryByKey(sel.lines, request, &PeriodLine::goodsName, view.rows);
    } else if (request.method == 2) {
        view.caption = kCustomerCaption;
        storedSummaryByKey(sel.lines, request, &PeriodLine::party, view.rows);
    } else {
        view.caption = kPersonCaption;
        storedSummaryByPerson(sel.lines, view.rows);
    }
    view.title = titleFor(request, kSummaryTitle);
    view.built = true;
    return view;
}

// Has no detail mode, so the method and person alone decide the view. `tiers` determines the
// totals' commission, and the sales come from the same period lines as in the other run.
StatsView salesTotalCommissionStats(rt::TableSession& session, const StatsRequest& request,
                                    const std::vector<SalesTier>& tiers) {
    StatsView view;
    if (!checkPeriod(request, view)) return view;
    if (request.method == 0) return refuse(view, kChooseStatsMethod), view;
    if (request.method != kByPersonMethod && request.person.empty()) return refuse(view, kChoosePerson), view;
    if (request.method < 1 || request.method > kByPersonMethod) return view;

    const PeriodSelection sel =
        selectPeriodLines(session, request.salesFolder, request.password, request.start, request.end);
    if (!sel.result.ok) return view.result = sel.result, view;
    view.layout = Layout::Summary;
    if (request.method == kByPersonMethod) {
        view.caption = kPersonCaption;
        tierSummaryByPerson(sel.lines, tiers, view.rows);
    } else {
        // The person method is handled above and the range is checked, so a method other than 1
        // means by customer here.
        const LineText key = request.method == 1 ? &PeriodLine::goodsName : &PeriodLine::party;
        view.caption = request.method == 1 ? kGoodsCaption : kCustomerCaption;
        // The block appends to the same `view.rows` that perPersonScope fills. Its last argument
        // has to be `allPersons`, the very condition under which a person row was pushed before
        // it.
        perPersonScope(sel.lines, request, 3, view.rows, [&](const std::vector<const PeriodLine*>& mine) {
            tierSummaryBlock(mine, key, tiers, view.rows, request.allPersons);
        });
    }
    view.title = titleFor(request, kSummaryTitle);
    view.built = true;
    return view;
}

// The entry for all persons comes first even when the read fails, and is then the only one. The
// names follow the fallback of loadCommissionPersons, so they may be those of the roster.
std::vector<std::string> commissionPersonBoxEntries(rt::TableSession& session, const std::string& hrFolder,
                                                    const std::string& password, std::string* error) {
    std::vector<std::string> entries{kAllPersons};
    // The returned list lives until the loop ends, so its names can be moved out.
    for (std::string& name : loadCommissionPersons(session, hrFolder, password, error))
        entries.push_back(std::move(name));
    return entries;
}

}  // namespace commission
