/*
 * Reads, checks, writes and renames within the statement template, an ini file with a section per
 * statement whose keys hold names and row texts joined by "，" and formulas joined by "。". The
 * tables in the first half supply the text of a new file and the names used when a key is missing.
 * Reading splits the keys and pads the lists to a common length; writing first checks the new
 * sides against the stored ones, then joins them again. A rename changes account formulas only and
 * keeps the old bytes of the file so that it can be undone.
 */
#include "accounting/statements/core/statement_template.h"

#include <algorithm>
#include <set>

#include "runtime/data/file_ops.h"

namespace accounting {

using common::NoticeIcon;
using common::RuleResult;

namespace {

using List = std::vector<std::string>;

// ---- The default balance sheet ----------------------------------------------------------------
// Positions 1 to 58; "0" marks an empty position.
const List& balanceLeftNames() {
    // Row formulas name these entries by number, counted from 1, so an entry added or removed here
    // shifts every later position and the formula tables and slices below must follow. 应收账款净额, for
    // one, is position 9.
    static const List names{
        "流动资产：", "货币资金", "短期投资", "应收票据", "应收股利", "应收利息", "应收账款", "减：坏账准备",
        "应收账款净额", "其他应收款", "预付账款", "期货保证金", "应收补贴款", "应收出口退税", "存货",
        "其中：原材料", "产成品", "待摊费用", "待处理流动资产净损失", "一年内到期的长期债权投资", "其他流动资产",
        "2年以上各类应收账款", "0", "0", "0", "流动资产合计", "长期投资：", "长期股权投资", "长期债券投资",
        "合并价差", "长期投资合计", "固定资产：", "固定资产原价", "累计折旧", "固定资产净值",
        "减：固定资产减值准备", "固定资产净额", "固定资产清理", "工程物资", "在建工程", "待处理固定资产净损失",
        "固定资产合计", "无形资产及递延资产：", "无形资产", "其中：土地使用权", "递延资产", "其中：固定资产修理",
        "固定资产改良支出", "无形资产及递延资产合计", "其他资产", "其他长期资产", "其中：特准储备物资",
        "其他资产合计", "递延税款借项", "0", "0", "0", "资产总计"};
    return names;
}

const List& balanceRightNames() {
    // 58 positions like the left list, with the grand totals of both sides at position 58, so they
    // stand in the same row.
    static const List names{
        "流动负债：", "短期借款", "应付票据", "应付账款", "预收账款", "应付工资", "应付福利费", "应付股利",
        "应交税金", "其他应交款", "其它应付款", "预提费用", "预计负债", "一年内到期的长期负债", "其他流动负债",
        "0", "0", "0", "0", "0", "流动负债合计", "0", "长期负债：", "长期借款", "应付债券", "长期应付款",
        "专项应付款", "其他长期负债", "其中：特准储备资金", "0", "长期负债合计", "0", "0", "递延税项：",
        "递延税款贷项", "负债合计", "0", "有者权益：", "少数股东权益", "实收资本", "国家资本", "集体资本",
        "法人资本", "其中：国有法人资本", "集体法人资本", "个人资本", "外商资本", "资本公积", "盈余公积",
        "其中：法定盈余公积", "公益金", "补充流动资本", "未确认投资损失", "未分配利润", "外币报表折算差额",
        "所有者权益合计", "或有负债", "负债权益类总计"};
    return names;
}

struct PositionFormula {
    int position;
    const char* formula;
};

// "$+<name>y" at the positions whose item bears the account's own name, the listed formulas at
// theirs, "0" elsewhere.
List balanceFormulas(const List& names, std::initializer_list<int> ownBalance,
                     std::initializer_list<PositionFormula> others) {
    List formulas(names.size(), kNoFormula);
    // The item name must be the exact account name and p must lie within the list, as nothing
    // checks either. Position 3 on the left gives "$+短期投资y".
    for (int p : ownBalance) formulas[p - 1] = std::string("$+") + names[p - 1] + "y";
    // Runs after the own-balance loop so that a listed formula wins where a position is in both
    // lists, as 5 is on the right side.
    for (const PositionFormula& f : others) formulas[f.position - 1] = f.formula;
    return formulas;
}

const List& balanceLeftFormulas() {
    // An item whose caption differs from its account, such as "减：坏账准备", needs its formula spelled
    // out. The subtotal at 26 takes 15 but not 16 and 17, whose accounts 15 already holds, and
    // takes 7 and 8 through their net value at 9, so nothing is counted twice.
    static const List formulas = balanceFormulas(
        balanceLeftNames(), {3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 17, 18, 28, 29, 30, 34, 38, 39, 40, 44, 46},
        {{2, "$+现金y，+银行存款y，+其他货币资金y"},
         {8, "$+坏账准备y"},
         // The shop's own stock account, which every stock posting books, is counted with the
         // manufacturer's ones.
         {15, "$+原材料y，+产成品y，+材料采购y，+材料成本差异y，+低值易耗品y，+存货y"},
         {16, "$+原材料y"},
         {33, "$+固定资产y"},
         {9, "%+07应收账款，-08减：坏账准备"},
         {26, "%+02货币资金，+03短期投资，+04应收票据，+05应收股利，+06应收利息，+09应收账款净额，+10其他应收款，"
              "+11预付账款，+12期货保证金，+13应收补贴款，+14应收出口退税，+15存货，+18待摊费用，"
              "+19待处理流动资产净损失"},
         {31, "%+28长期股权投资，+29长期债券投资，+30合并价差"},
         {35, "%+33固定资产原价，-34累计折旧"},
         {37, "%+35固定资产净值，-36减：固定资产减值准备"},
         {42, "%+37固定资产净额，+38固定资产清理，+39工程物资，+40在建工程"},
         {49, "%+44无形资产，+46递延资产"},
         {58, "%+26流动资产合计，+31长期投资合计，+42固定资产合计，+49无形资产及递延资产合计"}});
    return formulas;
}

const List& balanceRightFormulas() {
    // The totals build on each other: 2 to 13 make 21, 24 to 28 make 31, those two make 36, and 36
    // with the equity total at 56 makes 58. An item added to a group needs a term in the total of
    // that group to be counted.
    static const List formulas = balanceFormulas(
        balanceRightNames(), {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24, 25, 26, 27, 28, 40, 48, 49, 51},
        // The cards' stored value is money customers paid in advance.
        {{5, "$+预收账款y，+储值金y"},
         {11, "$+其他应付款y"},
         // Nothing closes the income and expense accounts into 利润分配, so the profit they still
         // hold is counted here by their balances: income less cost and expense, every account the
         // default income statement reads. Without it the right side falls short by the year's
         // profit, and by every year's after a carry forward, which takes their balances into the
         // next year's openings.
         {54, "$+利润分配y，+营业收入y，+营业外收入y，-生产成本y，-营业成本y，-营业税金及附加y，-销售费用y，-管理费用y，"
              "-财务费用y，-营业外支出y，-所得税y"},
         {21, "%+02短期借款，+03应付票据，+04应付账款，+05预收账款，+06应付工资，+07应付福利费，+08应付股利，"
              "+09应交税金，+10其他应交款，+11其它应付款，+12预提费用，+13预计负债"},
         {31, "%+24长期借款，+25应付债券，+26长期应付款，+27专项应付款，+28其他长期负债"},
         {36, "%+21流动负债合计，+31长期负债合计"},
         {56, "%+40实收资本，+46个人资本，+48资本公积，+49盈余公积，+51公益金，+54未分配利润"},
         {58, "%+36负债合计，+56所有者权益合计"}});
    return formulas;
}

// ---- The default income and profit-distribution statements -------------------------------------
const List& incomeNames() {
    // The leading spaces are part of the names and reappear in the row formulas. incomeFormulas
    // must keep one entry per name in the same order, 16 in each list.
    static const List names{"一、主营业务收入",
                            "    减：主营业务成本",
                            "        主营业务税金及附加",
                            "二、主营业务利润",
                            "    加：其他业务利润",
                            "    减：营业费用",
                            "        管理费用",
                            "        财务费用",
                            "三、营业利润",
                            "    加：投资收益",
                            "        补贴收入",
                            "        营业外收入",
                            "    减：营业外支出",
                            "四、利润总额",
                            "    减：所得税",
                            "五、净利润"};
    return names;
}

// Every account item nets its accounts' movements in their own direction: income credit less
// debit, costs and expenses debit less credit. A sales return, a refund credited to 管理费用 or
// bank interest credited to 财务费用 lies on the other side of its account and comes off. The
// movements and not the balances, so that 累计数 is the year's own however much a carry forward
// brought into the openings. The tax of 主营业务税金及附加 is the expense account's, never the
// balance of the tax owed, a liability. So 净利润 is the whole profit the balance sheet's
// 未分配利润 counts by the same accounts' balances.
const List& incomeFormulas() {
    // With 1000 on the credit side of 营业收入 and a return of 50 on the debit side, item 1 gives 950.
    // Items 5, 10 and 11 have no formula of their own, yet the totals at 9 and 14 already name
    // them, so a formula entered there later counts at once.
    static const List formulas{
        "$+营业收入d，-营业收入j",
        "$+生产成本j，-生产成本d，+营业成本j，-营业成本d",
        "$+营业税金及附加j，-营业税金及附加d",
        "%+01一、主营业务收入，-02    减：主营业务成本，-03        主营业务税金及附加",
        "0",
        "$+销售费用j，-销售费用d",
        "$+管理费用j，-管理费用d",
        "$+财务费用j，-财务费用d",
        "%+04二、主营业务利润，+05    加：其他业务利润，-06    减：营业费用，-07        管理费用，-08        财务费用",
        "0",
        "0",
        "$+营业外收入d，-营业外收入j",
        "$+营业外支出j，-营业外支出d",
        "%+09三、营业利润，+10    加：投资收益，+11        补贴收入，+12        营业外收入，-13    减：营业外支出",
        "$+所得税j，-所得税d",
        "%+14四、利润总额，-15    减：所得税"};
    return formulas;
}

const List& profitDistributionNames() {
    // The third entry holds an ASCII comma, which is not the separator "，", so it stays one name
    // and one position. The list has 22 entries.
    static const List names{"一、净利润",
                            "    加：年初未分配利润",
                            "        其他转入,二、可供分配利润",
                            "    减：提取法定盈余公积",
                            "        提取法定公益金",
                            "        提取职工奖励及福利基金",
                            "        提取储备基金",
                            "        提取企业发展基金",
                            "        利润归还投资",
                            "三、可供投资者分配的利润",
                            "    减：应付优先股股利",
                            "        提取任意盈余公积",
                            "        应付普通股股利",
                            "        转作资本（股本）的普通股股利",
                            "四、未分配利润",
                            "补充资料：",
                            "1、出售、处置部门或被投资单位所得收入",
                            "2、自然灾害发生的损失",
                            "3、会计政策变更增加（或减少）利润总额",
                            "4、会计估计变更增加（或减少）利润总额",
                            "5、债务重组损失",
                            "6、其他"};
    return names;
}

// ---- The built-in lists of a missing name key --------------------------------------------------
List concat(std::initializer_list<List> parts) {
    List out;
    for (const List& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
List slice(const List& list, int from, int to) {  // positions from..to, counted from 1
    // Both ends are included, so slice(list, 1, 21) copies 21 entries. The bounds are not checked:
    // from must be at least 1 and to at most the size.
    return List(list.begin() + (from - 1), list.begin() + to);
}
List blanks(int n) { return List(static_cast<size_t>(n), ""); }

const List& builtinBalanceLeft() {
    // This list has its own numbering, with 61 entries against the 58 of the default sheet:
    // 2年以上各类应收账款 stands at 23 and 流动资产合计 at 27. The row formulas of the default sheet go by the
    // other numbering.
    static const List names = concat({slice(balanceLeftNames(), 1, 21), blanks(1), {"2年以上各类应收账款"}, blanks(3),
                                      slice(balanceLeftNames(), 26, 54), blanks(6)});
    return names;
}

const List& builtinBalanceRight() {
    // The blanks bring this side to 61 entries as well, the length of the left list. The slices
    // take their names from the default sheet, so a change of positions there changes this list
    // too.
    static const List names = concat({slice(balanceRightNames(), 1, 21), blanks(2), slice(balanceRightNames(), 23, 29),
                                      blanks(1), {"长期负债合计"}, blanks(2), slice(balanceRightNames(), 34, 36),
                                      blanks(1), slice(balanceRightNames(), 38, 55), blanks(3), {"所有者权益合计", "或有负债"}});
    return names;
}

const List& builtinCashFlowLeft() {
    // These names are joined with "，" to serve as the default of a missing key, so none of them
    // may contain that character; "、" does no harm.
    static const List names{"一、经营活动产生的现金流量:",
                            "  销售商品、提供劳务收到的现金",
                            "  收到的税费返还",
                            "  收到的其他与经营活动有关的现金",
                            "  现金流入小计",
                            "  购买商品、提供劳务支付的现金",
                            "  支付给职工以及为职工支付的现金",
                            "  支付的各项税费",
                            "  支付的其他与经营活动有关的现金",
                            "  现金流出小计",
                            "  经营活动产生的现金流量净额",
                            "二、投资活动产生的现金流量:",
                            "  收回投资所收到的现金",
                            "  其中：出售子公司所收到的现金",
                            "  取得投资收益所收到的现金",
                            "  处置固定资产、无形资产和其他长期资产所收回的现",
                            "  收到的其他与投资活动有关的现金",
                            "  现金流入小计",
                            "  构建固定资产、无形资产和其他长期资产所支付的现",
                            "  投资所支付的现金",
                            "  其中：购买子公司所支付的现金",
                            "  支付其他与投资活动有关的现金",
                            "  现金流出小计",
                            "  投资活动产生的现金流量净额",
                            "三、筹资活动产生的现金流量：",
                            "  吸收投资所收到的现金",
                            "  借款收到的现金",
                            "  收到的其他与筹资活动有关的现金",
                            "  现金流入小计",
                            "  偿还债务所支付的现金",
                            "  分配股利、利润或偿付利息所支付的现金",
                            "  支付的其他与筹资活动有关的现金",
                            "  现金流出小计",
                            "  筹资活动产生的现金流量净额",
                            "四、汇率变动对现金的影响:",
                            "五、现金及现金等价物净增加额:"};
    return names;
}

const List& builtinCashFlowRight() {
    // 31 names and five blanks make 36, the length of the left list, so both sides fill the same
    // number of rows.
    static const List names = concat({{"            补充资料",
                                       "1、将净利润调节为经营活动现金流量",
                                       "净利润",
                                       "加：少数股东权益",
                                       "减：未确认投资损失",
                                       "加：计提资产减值准备",
                                       "固定资产折旧",
                                       "无形资产摊销",
                                       "长期待摊费用摊销",
                                       "待摊费用减少（减：增加）",
                                       "预提费用增加（减：减少）",
                                       "处置固定资产、无形资产和其他长期资产的损失（减：",
                                       "固定资产报废损失",
                                       "财务费用",
                                       "投资损失（减：收益）",
                                       "递延税款贷项（减：借项）",
                                       "存货减少（减：增加）",
                                       "经营性应收项目的减少（减：增加）",
                                       "经营性应收项目的增加（减：减少）",
                                       "其他",
                                       "经营活动产生的现金流量净额",
                                       "2、不涉及现金收支的投资和筹资活动",
                                       "债额转为资本",
                                       "一年内到期的可转换公司债卷",
                                       "融资租入固定资产",
                                       "3、现金及现金等价物增加情况",
                                       "现金的期末余额",
                                       "减：现金的期初余额",
                                       "减：现金等价物的期初余额",
                                       "加：现金等价物的期末余额",
                                       "现金及现金等价物净增加额"},
                                      blanks(5)});
    return names;
}

// ---- The default print sections ------------------------------------------------------------------
struct PrintSectionDefault {
    // Holds what differs between the default print sections; printSectionText supplies the values
    // they share.
    const char* section;
    const char* title;
    const char* fields;
    const char* bodyFont;
    const char* right;
};

const char* const kPrintKeys[] = {"预览", "标题", "打印字段", "字体", "纸型", "打印方向", "行数", "线型", "字体大小",
                                  "是否序号", "保存配置", "全选", "上", "下", "左", "右", "行高"};

std::string printSectionText(const PrintSectionDefault& d) {
    // Matched to kPrintKeys by index, 17 in each array. The loop runs over the keys, so a key
    // added there without a value here would read past the end, and one added in the middle would
    // shift the values after it.
    const std::string values[] = {"真", d.title, d.fields, "黑体,14", "2", "1", "", " 1", d.bodyFont,
                                  "假", "真",   "假",    "100",    "120", "200", d.right, "60"};
    std::string out = std::string("[") + d.section + "]\r\n";
    for (size_t i = 0; i < std::size(kPrintKeys); ++i) out += std::string(kPrintKeys[i]) + "=" + values[i] + "\r\n";
    return out;
}

std::string keyLine(const char* key, const List& list, const char* separator) {
    return std::string(key) + "=" + joinStatementList(list, separator) + "\r\n";
}

std::string oneSidedSection(const char* section, const List& names, const List& formulas) {
    // Writes the left keys only. Each name gets the row text "0", which reads as empty, so the
    // three lists start out with equal lengths.
    return std::string("[") + section + "]\r\n" + keyLine(kItemNamesLeft, names, kItemSeparator) +
           keyLine(kRowTextsLeft, List(names.size(), "0"), kItemSeparator) +
           keyLine(kFormulasLeft, formulas, kFormulaSeparator);
}

std::string buildDefaultTemplate() {
    // The section names here must equal those of statementSection, or the reader would not find
    // them. The cash flow statement gets no item section, only a print section further down, so
    // its names come from the built-in lists until it is saved.
    std::string text = "[zcfzb]\r\n";
    text += keyLine(kItemNamesLeft, balanceLeftNames(), kItemSeparator);
    text += keyLine(kItemNamesRight, balanceRightNames(), kItemSeparator);
    text += keyLine(kRowTextsLeft, List(balanceLeftNames().size(), "0"), kItemSeparator);
    text += keyLine(kRowTextsRight, List(balanceRightNames().size(), "0"), kItemSeparator);
    text += keyLine(kFormulasLeft, balanceLeftFormulas(), kFormulaSeparator);
    text += keyLine(kFormulasRight, balanceRightFormulas(), kFormulaSeparator);
    text += oneSidedSection("lrb", incomeNames(), incomeFormulas());
    // The list begins with "。": item 1 has an empty formula, the others "0".
    List distributionFormulas(profitDistributionNames().size(), "0");
    distributionFormulas.front() = "";
    text += oneSidedSection("lrfpb", profitDistributionNames(), distributionFormulas);
    for (const PrintSectionDefault& d : {PrintSectionDefault{"资产负债打印设置", "资产负债表", "1,1,1,1,1,1,1,1,1", "宋体,10", "100"},
                                         PrintSectionDefault{"利润打印设置", "利润表", "", "宋体,10", "120"},
                                         PrintSectionDefault{"资产负债整体设置", "资产负债表计算模板", "1,1,1,1,1,1,1", "宋体,10", "100"},
                                         PrintSectionDefault{"利润分配打印设置", "利润分配表", "", "宋体,11", "150"},
                                         PrintSectionDefault{"现金流量打印设置", "现金流量表", "", "宋体,10", "150"}})
        text += printSectionText(d);
    return text;
}

// The key names are the same in each section; the section tells the statements apart and the key
// tells the sides apart.
struct SideKeys {
    const char* names;
    const char* rowTexts;
    const char* formulas;
};
SideKeys keysOf(StatementSideId side) {
    return side == StatementSideId::Left ? SideKeys{kItemNamesLeft, kRowTextsLeft, kFormulasLeft}
                                         : SideKeys{kItemNamesRight, kRowTextsRight, kFormulasRight};
}

// The loops that read, check, save and rename go by this list, so the right side of a one-sided
// statement is neither read nor written.
std::vector<StatementSideId> sidesOf(StatementKind kind) {
    if (isTwoSided(kind)) return {StatementSideId::Left, StatementSideId::Right};
    return {StatementSideId::Left};
}

// Only lengthens: a list that is already longer than n keeps its extra entries.
void padTo(List& list, size_t n, const std::string& with) {
    if (list.size() < n) list.resize(n, with);
}

const char* sideWord(StatementSideId side) { return side == StatementSideId::Left ? "左" : "右"; }

}  // namespace

const char* statementSection(StatementKind kind) {
    switch (kind) {
    case StatementKind::BalanceSheet: return "zcfzb";
    case StatementKind::Income: return "lrb";
    case StatementKind::ProfitDistribution: return "lrfpb";
    case StatementKind::CashFlow: return "xjllb";
    }
    // Reached only by a value cast from a number that is none of the four kinds.
    return "";
}

bool isTwoSided(StatementKind kind) { return kind == StatementKind::BalanceSheet || kind == StatementKind::CashFlow; }

const char* statementTitle(StatementKind kind) {
    switch (kind) {
    case StatementKind::BalanceSheet: return "资产负债表";
    case StatementKind::Income: return "利润表";
    case StatementKind::ProfitDistribution: return "利润分配表";
    case StatementKind::CashFlow: return "现金流量表";
    }
    return "";
}

std::string statementTemplatePath(const std::string& acctFolder) { return acctFolder + "\\" + kStatementTemplateFile; }

const std::string& defaultStatementTemplate() {
    // Built on the first call and kept, so the returned reference stays valid while the program
    // runs.
    static const std::string text = buildDefaultTemplate();
    return text;
}

bool createDefaultStatementTemplate(const std::string& acctFolder) {
    const std::string path = statementTemplatePath(acctFolder);
    // A file already there counts as success and is not touched, so calling this again cannot
    // overwrite an edited template.
    if (rt::exists(path)) return true;
    return rt::writeAll(path, defaultStatementTemplate());
}

std::vector<std::string> builtinStatementItems(StatementKind kind, StatementSideId side) {
    const bool left = side == StatementSideId::Left;
    switch (kind) {
    case StatementKind::BalanceSheet: return left ? builtinBalanceLeft() : builtinBalanceRight();
    case StatementKind::Income: return left ? incomeNames() : List{};
    case StatementKind::ProfitDistribution: return left ? profitDistributionNames() : List{};
    case StatementKind::CashFlow: return left ? builtinCashFlowLeft() : builtinCashFlowRight();
    }
    return {};
}

// The file stores "0" where an entry is empty, so both spellings mean the same for names, row
// texts and formulas.
bool isEmptyEntry(const std::string& entry) { return entry.empty() || entry == kNoFormula; }
std::string shownEntry(const std::string& entry) { return isEmptyEntry(entry) ? std::string() : entry; }

// Gives lists of at least rowCount entries for the sides the statement has, whatever the file
// holds, so callers can index them by row without a check.
StatementTemplate readStatementTemplate(const std::string& iniPath, StatementKind kind) {
    StatementTemplate t;
    t.kind = kind;
    const char* section = statementSection(kind);
    for (StatementSideId id : sidesOf(kind)) {
        const SideKeys k = keysOf(id);
        StatementSide& side = id == StatementSideId::Left ? t.left : t.right;
        // Only the names get a built-in text to fall back on; the other two keys are read without
        // one.
        const std::string builtin = joinStatementList(builtinStatementItems(kind, id), kItemSeparator);
        side.names = splitStatementList(rt::IniFile::read(iniPath, section, k.names, builtin), kItemSeparator);
        side.rowTexts = splitStatementList(rt::IniFile::read(iniPath, section, k.rowTexts), kItemSeparator);
        side.formulas = splitStatementList(rt::IniFile::read(iniPath, section, k.formulas), kFormulaSeparator);
        // Counts names alone, over both sides. Formulas or row texts beyond the last name stay in
        // their lists but do not raise the count.
        t.rowCount = std::max(t.rowCount, static_cast<int>(side.names.size()));
    }
    // A second pass is needed because rowCount is final only after both sides are read: with 61
    // names on the left and 58 on the right, the right lists grow by three.
    for (StatementSide* side : {&t.left, &t.right}) {
        if (side == &t.right && !isTwoSided(kind)) break;
        for (List* list : {&side->names, &side->rowTexts, &side->formulas}) padTo(*list, t.rowCount, "");
    }
    return t;
}

std::vector<rt::IniKey> statementTemplateKeys(StatementKind kind, const StatementSide& left, const StatementSide& right) {
    size_t n = 0;
    const std::vector<StatementSideId> sides = sidesOf(kind);
    for (StatementSideId id : sides) {
        const StatementSide& s = id == StatementSideId::Left ? left : right;
        // The longest of the lists of both sides sets the length of all of them, so the saved
        // lists stay aligned by row: 20 names with 18 formulas are saved with two formulas of "0"
        // added.
        n = std::max({n, s.names.size(), s.rowTexts.size(), s.formulas.size()});
    }
    auto joined = [n](List list, const char* separator) {
        // The list is a copy, so the caller's sides stay as they are. Writing "0" for an empty
        // entry also keeps the count: a single empty entry would join to "", which reads back as
        // no entry at all.
        padTo(list, n, kNoFormula);
        for (std::string& e : list)
            if (e.empty()) e = kNoFormula;
        return joinStatementList(list, separator);
    };
    const std::string section = statementSection(kind);
    std::vector<rt::IniKey> keys;
    auto add = [&](const char* key, const List& list, const char* separator) {
        keys.push_back({section, key, joined(list, separator)});
    };
    // The balance sheet alternates left and right for each kind of list, the order the default
    // template uses. The other statements write the three lists of one side together.
    if (kind == StatementKind::BalanceSheet) {
        add(kItemNamesLeft, left.names, kItemSeparator);
        add(kItemNamesRight, right.names, kItemSeparator);
        add(kRowTextsLeft, left.rowTexts, kItemSeparator);
        add(kRowTextsRight, right.rowTexts, kItemSeparator);
        add(kFormulasLeft, left.formulas, kFormulaSeparator);
        add(kFormulasRight, right.formulas, kFormulaSeparator);
        return keys;
    }
    for (StatementSideId id : sides) {
        const StatementSide& s = id == StatementSideId::Left ? left : right;
        const SideKeys k = keysOf(id);
        add(k.names, s.names, kItemSeparator);
        add(k.rowTexts, s.rowTexts, kItemSeparator);
        add(k.formulas, s.formulas, kFormulaSeparator);
    }
    return keys;
}

// Refuses what would not survive being stored and read back, and new formulas the parser rejects.
// The first fault ends the check, with the left side looked at before the right and rows from the
// top down.
RuleResult checkStatementSides(StatementKind kind, const StatementSide& left, const StatementSide& right,
                               const StatementTemplate& stored) {
    for (StatementSideId id : sidesOf(kind)) {
        const StatementSide& s = id == StatementSideId::Left ? left : right;
        const StatementSide& before = stored.side(id);
        // Formulas already stored on this side are accepted as they are, so an old one outside the
        // grammar does not block the saving of other edits. They are compared by text and not by
        // row, so such a formula may also move to another row.
        const std::set<std::string> kept(before.formulas.begin(), before.formulas.end());
        // The three lists may differ in length, hence the longest is walked and each list has its
        // own bound test.
        const size_t n = std::max({s.names.size(), s.rowTexts.size(), s.formulas.size()});
        for (size_t i = 0; i < n; ++i) {
            // Builds texts such as "左第3行：项目名称含有“，”", with the row counted from 1. One-sided
            // statements get the word 左 too.
            auto refuse = [&](const std::string& problem) {
                return RuleResult::failure(sideWord(id) + std::string("第") + std::to_string(i + 1) + "行：" + problem,
                                           NoticeIcon::Warning);
            };
            // A separator inside an entry would split it in two on the next read and move each
            // later entry down a row, away from its row text and formula.
            if (i < s.names.size() && s.names[i].find(kItemSeparator) != std::string::npos)
                return refuse("项目名称含有“，”");
            if (i < s.rowTexts.size() && s.rowTexts[i].find(kItemSeparator) != std::string::npos)
                return refuse("行次含有“，”");
            if (i >= s.formulas.size()) continue;
            const std::string& f = s.formulas[i];
            // Stands before the exemption for stored formulas, so it holds for every formula.
            if (f.find(kFormulaSeparator) != std::string::npos) return refuse("计算公式含有“。”");
            if (isEmptyEntry(f) || kept.count(f)) continue;
            const ParsedFormula parsed = parseStatementFormula(f);
            if (!parsed.ok()) return refuse("计算公式" + parsed.errorText());
        }
    }
    return RuleResult::success();
}

RuleResult writeStatementTemplate(const std::string& iniPath, StatementKind kind, const StatementSide& left,
                                  const StatementSide& right) {
    // The stored template is read afresh for the comparison, and a refusal returns before anything
    // is written.
    if (RuleResult r = checkStatementSides(kind, left, right, readStatementTemplate(iniPath, kind)); !r) return r;
    if (!rt::IniFile::writeKeys(iniPath, statementTemplateKeys(kind, left, right)))
        return RuleResult::failure(kSaveFailed, NoticeIcon::Error);
    RuleResult done;
    done.notify(kSaveDone);
    return done;
}

// Works in two modes. With an empty oldDetail it renames the account, both alone and before a "/";
// otherwise it renames that one detail under the account and leaves the account name. Names are
// compared whole, so renaming 现金 does not touch a longer name that contains it.
std::string renameInFormula(const std::string& formula, const std::string& account, const std::string& oldDetail,
                            const std::string& newName) {
    // Row formulas, "0" and a lone "$" hold no account name and come back as they are.
    if (account.empty() || formula.size() <= 1 || formula.compare(0, 1, kAccountFormulaPrefix) != 0) return formula;
    const ParsedFormula parsed = parseStatementFormula(formula);
    List terms;
    bool changed = false;
    // Goes by the terms even when the formula has errors. A term that does not match, or has more
    // than one "/", is carried over byte for byte.
    for (const AccountTerm& t : parsed.accountTerms) {
        std::string text = t.text;
        const bool detailRename = !oldDetail.empty();
        if (t.parts == 1 && !detailRename && t.account == account) {
            // Only the name moves; spaces around it and the sign and letter keep their bytes.
            const size_t at = text.find(account, t.sign.size());
            if (at != std::string::npos) {
                text.replace(at, account.size(), newName);
                changed = true;
            }
        } else if (t.parts == 2 && t.account == account && (!detailRename || t.detail == oldDetail)) {
            // For a detail the tail is cut off and rebuilt: "+其他应付款/代收运费y" loses 代收运费 and y, keeps
            // "+其他应付款/" and gets the new name and y. For an account, everything from the "/" on is
            // kept and sign and new name go before it.
            if (detailRename) text = text.substr(0, text.size() - t.letter.size() - t.detail.size()) + newName + t.letter;
            else text = t.sign + newName + text.substr(t.sign.size() + t.account.size());
            changed = true;
        }
        terms.push_back(std::move(text));
    }
    return changed ? std::string(kAccountFormulaPrefix) + joinStatementList(terms, kItemSeparator) : formula;
}

// Only collects the keys to write and changes no file, so the caller can tell beforehand whether
// there is anything to do.
std::vector<rt::IniKey> renamedFormulaKeys(const std::string& iniPath, const std::string& account,
                                           const std::string& oldDetail, const std::string& newName) {
    // Passed as the default so that a missing key can be told from one that is present but empty.
    // A missing key is skipped and so not created by a rename.
    static const std::string kMissing("\x01");
    std::vector<rt::IniKey> keys;
    for (StatementKind kind : {StatementKind::BalanceSheet, StatementKind::Income, StatementKind::ProfitDistribution,
                               StatementKind::CashFlow}) {
        for (StatementSideId id : sidesOf(kind)) {
            const char* key = keysOf(id).formulas;
            const std::string value = rt::IniFile::read(iniPath, statementSection(kind), key, kMissing);
            if (value == kMissing) continue;
            List formulas = splitStatementList(value, kFormulaSeparator);
            for (std::string& f : formulas) f = renameInFormula(f, account, oldDetail, newName);
            std::string renamed = joinStatementList(formulas, kFormulaSeparator);
            // Splitting and joining give back the same text, so a difference can only come from a
            // renamed term. Keys without one are left out of the write.
            if (renamed != value) keys.push_back({statementSection(kind), key, std::move(renamed)});
        }
    }
    return keys;
}

// Undoes the rename by default: unless kept_ is set before the object goes, the old bytes are
// written back. before_ is empty when apply changed nothing, and then the file is left alone.
StatementTemplateRename::~StatementTemplateRename() {
    if (!kept_ && before_) rt::writeAll(path_, *before_);
}

bool StatementTemplateRename::apply(const std::string& account, const std::string& oldDetail,
                                    const std::string& newName) {
    // A missing file, like a template without the name, counts as success: there is nothing to
    // rename and nothing to restore.
    if (!rt::exists(path_)) return true;
    const std::vector<rt::IniKey> keys = renamedFormulaKeys(path_, account, oldDetail, newName);
    if (keys.empty()) return true;
    // The bytes must be read before the write, as they are what the destructor restores. If they
    // cannot be read, nothing is written.
    std::optional<std::string> bytes = rt::readAll(path_);
    if (!bytes || !rt::IniFile::writeKeys(path_, keys)) return false;
    // Set only after a successful write, so the destructor acts only on a file this call has
    // changed. An object should serve one rename, since a second one would replace these bytes
    // with those that already hold the first.
    before_ = std::move(bytes);
    return true;
}

}  // namespace accounting
