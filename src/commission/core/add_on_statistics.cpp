/*
 * Builds the add-on share statistics from the link table, the ratio table and a period's sales
 * lines. checkAddOnRun judges the request and checkAddOnTables the field kinds, which the loaders
 * don't test because they turn every field into text. addOnViewRows then groups the lines by
 * add-on object and by goods or customer, and addOnShare turns an object's total into its share.
 * The loaders report a failed read through *error; the empty result alone looks the same as an
 * empty table.
 */
#include "commission/core/add_on_statistics.h"

#include <cmath>

#include "commission/core/add_on_settings.h"
#include "common/core/table_store.h"
#include "runtime/data/file_ops.h"
#include "runtime/data/text_helpers.h"

namespace commission {

namespace {

// Sums of doubles can miss 0 by a tiny residue, so amounts within kZeroSum of 0 on either side
// count as 0.
bool nonZero(double x) { return std::fabs(x) > kZeroSum; }

// The glyg.edb fields read: the name and the share mode.
constexpr size_t kLinkNameField = 0, kLinkModeField = 2;
// The fcbl.edb fields read: 起点, 最高 and 比例.
constexpr size_t kTierLowerField = 1, kTierUpperField = 2, kShareRatioField = 4;

const std::string& cell(const std::vector<std::string>& row, size_t i) {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller read it.
    static const std::string empty;
    return i < row.size() ? row[i] : empty;
}

// The key rows and the closing row of one link; nothing when its total is 0.
void appendKeyRows(std::vector<AddOnRow>& rows, const std::string* title, const SalesBlock& block,
                   const AddOnRatios& ratios, const std::string& mode) {
    // Rows are gathered aside and appended at the end, so an object whose total is 0 leaves no
    // title or key rows behind. Groups of 50 and −50 cancel out and show nothing, though neither
    // is 0 itself.
    std::vector<AddOnRow> out;
    if (title) out.push_back({AddOnRowKind::LinkTitle, {*title, "", ""}});
    double total = 0;
    for (const SalesGroup& group : block.groups) {
        if (!nonZero(group.amount)) continue;
        out.push_back({AddOnRowKind::Key, {group.key, sumText(group.amount), ""}});
        total += group.amount;
    }
    if (!nonZero(total)) return;
    // The share is worked out once from the total, not added up from the keys, because under tiers
    // the total decides which ratio applies.
    out.push_back({AddOnRowKind::Closing, {kAddOnTotalRow, sumText(total), addOnShare(ratios, mode, total)}});
    rows.insert(rows.end(), out.begin(), out.end());
}

}  // namespace

std::string addOnKeyCaption(AddOnMethod method) {
    switch (method) {
    case AddOnMethod::ByGoods: return "商品名称";
    case AddOnMethod::ByCustomer: return "客户名称";
    case AddOnMethod::ByLink: return "姓名";
    case AddOnMethod::None: break;
    }
    return "";
}

common::RuleResult checkAddOnRun(const rt::DateTime& start, const rt::DateTime& end, AddOnMethod method) {
    // The period is judged before the method, so a run with both wrong reports the period. Equal
    // start and end pass.
    if (start > end) return common::RuleResult::failure(kAddOnWrongPeriod, common::NoticeIcon::Error);
    if (method == AddOnMethod::None)
        return common::RuleResult::failure(kAddOnNoMethod, common::NoticeIcon::Question, kAddOnNoMethodTitle);
    return common::RuleResult::success();
}

namespace {

// A text field only: a memo or a number read as text would give names or ratios the settings
// window never wrote.
bool isTextField(rt::TableSession& session, int pos1) {
    // The lower bound also catches the 0 that fieldPosition returns for an unknown name, so a
    // missing field is refused like one of the wrong kind.
    return pos1 >= 1 && pos1 <= session.fieldCount() && session.fieldKind(pos1) == rt::FieldKind::Text;
}

int fieldPosition(rt::TableSession& session, const std::string& name) {
    for (int i = 1; i <= session.fieldCount(); ++i)
        if (session.fieldName(i) == name) return i;
    return 0;
}

}  // namespace

namespace {

// A table that is there but will not open would give no links or no ratios, so every share would
// read as none.
common::RuleResult unopened(const std::string& path, const std::string& error) {
    return common::RuleResult::failure(common::saysDamaged(error) ? common::damagedTableMessage(path) : error,
                                       common::NoticeIcon::Error);
}

}  // namespace

common::RuleResult checkAddOnTables(rt::TableSession& session, const std::string& commissionFolder,
                                    const std::string& password) {
    std::string error;
    const std::string linkPath = addOnLinkTable().pathIn(commissionFolder);
    // A table that doesn't exist passes the check, and the loaders then give no rows for it. Each
    // TableUse ends with its block, before the same session turns to the next table.
    if (rt::exists(linkPath)) {
        common::TableUse use(session, linkPath, password, error);
        if (!use) return unopened(linkPath, error);
        if (!(isTextField(session, static_cast<int>(kLinkNameField) + 1) &&
                     isTextField(session, static_cast<int>(kLinkModeField) + 1)))
            return common::RuleResult::failure(kAddOnLinkFieldsNotText, common::NoticeIcon::Error);
    }
    const std::string ratioPath = addOnRatioTable().pathIn(commissionFolder);
    if (rt::exists(ratioPath)) {
        common::TableUse use(session, ratioPath, password, error);
        if (!use) return unopened(ratioPath, error);
        if (!isTextField(session, fieldPosition(session, bills::kAddOnShare)))
            return common::RuleResult::failure(kAddOnShareFieldNotText, common::NoticeIcon::Error);
    }
    return common::RuleResult::success();
}

std::vector<AddOnLink> loadAddOnLinks(rt::TableSession& session, const std::string& commissionFolder,
                                      const std::string& password, std::string* error) {
    std::vector<AddOnLink> links;
    for (const auto& row : loadTableRows(session, addOnLinkTable().pathIn(commissionFolder), password, error))
        links.push_back({cell(row, kLinkNameField), cell(row, kLinkModeField)});
    return links;
}

AddOnRatios loadAddOnRatios(rt::TableSession& session, const std::string& commissionFolder,
                            const std::string& password, std::string* error) {
    AddOnRatios ratios;
    const TextRows rows = loadTableRows(session, addOnRatioTable().pathIn(commissionFolder), password, error);
    if (rows.empty()) return ratios;
    // The first record holds the fixed ratio and the rest are tiers in table order, which matters
    // because addOnShare stops at the first match.
    ratios.fixedRatio = cell(rows.front(), kShareRatioField);
    for (size_t r = 1; r < rows.size(); ++r)
        ratios.tiers.push_back(
            {cell(rows[r], kTierLowerField), cell(rows[r], kTierUpperField), cell(rows[r], kShareRatioField)});
    return ratios;
}

std::string addOnShare(const AddOnRatios& ratios, const std::string& mode, double amount) {
    // Stays 0 when no tier takes the amount, so the share comes out as 0.
    double ratio = 0;
    if (mode == kFixedShareLabel) {
        ratio = rt::textToNumber(ratios.fixedRatio);
    } else if (mode == kTierShareLabel) {
        for (const AddOnTier& tier : ratios.tiers) {
            const double lower = rt::textToNumber(tier.lower);
            const double upper = rt::textToNumber(tier.upper);
            if (amount - lower > kZeroSum && amount - upper <= kZeroSum) {
                // The tier's ratio applies to the whole amount, not to the part above its lower
                // bound: 3000 in a tier from 1000 to 5000 at 0.1 gives 300.
                ratio = rt::textToNumber(tier.ratio);
                break;
            }
        }
    } else {
        return "0";
    }
    // numberText writes a rounded −0 as "0".
    return rt::numberText(rt::roundTo(amount * ratio, 2));
}

AddOnView addOnViewRows(const AddOnRequest& request, const std::vector<AddOnLink>& links,
                        const AddOnRatios& ratios, const std::vector<PeriodLine>& lines) {
    AddOnView view;
    // With all objects shown, the loop below overwrites this for each link, even one that adds no
    // rows, so the caller gets the last link's mode back. Without links the requested mode stays.
    view.currentMode = request.currentMode;
    if (request.method == AddOnMethod::None) return view;
    // One walk over the lines groups every add-on object's lines by the view's key.
    const LineText key = request.method == AddOnMethod::ByCustomer ? &PeriodLine::party : &PeriodLine::goodsName;
    const std::vector<SalesBlock> blocks = groupPeriodLines(lines, &PeriodLine::link, key);

    // One chosen object: its rows carry no title, and the mode comes from the request instead of
    // the link table. ByLink goes on to the loop even when a single object was requested.
    if (request.method != AddOnMethod::ByLink && !request.allLinks) {
        appendKeyRows(view.rows, nullptr, blockNamed(blocks, request.linkText), ratios, request.currentMode);
        return view;
    }
    for (const AddOnLink& link : links) {
        view.currentMode = link.mode;
        const SalesBlock block = blockNamed(blocks, link.name);
        if (request.method == AddOnMethod::ByLink) {
            // One row per object with its total and share; objects whose sales come to 0 are left
            // out.
            if (nonZero(block.amount))
                view.rows.push_back({AddOnRowKind::LinkShare,
                                     {link.name, sumText(block.amount), addOnShare(ratios, link.mode, block.amount)}});
            continue;
        }
        appendKeyRows(view.rows, &link.name, block, ratios, link.mode);
    }
    return view;
}

std::string addOnReportTitle(bool allLinks, const std::string& linkText) {
    // The name is used just for a single object: 甲 gives "甲分成表".
    return allLinks ? "提成关联人分成表" : linkText + "分成表";
}

}  // namespace commission

