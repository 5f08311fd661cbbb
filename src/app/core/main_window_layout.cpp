/*
 * Holds the navigation tables of the main window and computes where its drawn items go for a given
 * window size. The rectangle functions take 1-based tile numbers, while the tables and the
 * visibility array are 0-based. The item list of a module is split at the full-width comma, and
 * the resulting position decides which function tile shows each caption and icon.
 */
#include "app/core/main_window_layout.h"

#include <cstdlib>

namespace app {

const std::array<std::string, kModuleCount> kModuleCaptions = {
    "营业", "商品管理", "统计查询", "往来管理", "人事工资", "财务管理", "数据管理"};
const std::array<std::string, kModuleCount> kModuleIconNames = {"yy", "sp", "tj", "wl", "rs", "cw", "sj"};
// Position in the list is the tile number, so empty or space-only items are placeholders and must
// stay. The list of module 4 starts with a comma, which leaves tile 1 blank and puts 客户 on tile 2.
const std::array<std::string, kModuleCount> kModuleItemLists = {
    "销售，采购，仓储，结算",
    "仓库增减，商品录入，库存录入，套件合成",
    "销售统计，采购统计，提成统计，附加统计",
    "，客户，供应，个人 ",
    " ，人事，工资， ",
    "凭证，账簿，报表，科目",
    "备份，修复，清理，转移"};
const std::array<std::string, kPanelTileCount> kPanelTileCaptions = {
    "基本设置", "权限设置", "提成设置", "对账提示汇总", "历史收银查询", "结算单据查询", "收银交班"};
const std::array<std::string, kServiceButtonCount> kPanelButtonCaptions = {"官网", "电话", "QQ", "帮助", "锁定"};
const std::array<std::string, kFunctionTileCount> kFunctionIconNames = {"xs", "cg", "cc", "js"};
const std::array<std::string, kFunctionTileCount> kCommissionItemCaptions = {"提成方案", "提成人", "业务附加", "提成比例"};

int truncCoord(double v) { return static_cast<int>(v); }

ItemRect moduleTitleRect(int w, int h) {
    return {truncCoord((w - 120) / 2.0), truncCoord((h - 90) / 2.0 - 40), 120, 30};
}

// Seven tiles of 80 make the 560 wide row that is centred. At w = 1000 tile 1 starts at 220 and
// tile 7 at 700.
ItemRect moduleTileRect(int w, int i) { return {truncCoord((w - 560) / 2.0 + (i - 1) * 80), 90, 80, 92}; }

ItemRect functionTileRect(int w, int h, int i) {
    return {truncCoord((w - 360) / 2.0 + (i - 1) * 90), truncCoord((h - 80) / 2.0), 90, 80};
}

ItemRect createdFunctionTileRect(int w, int h, int i) {
    ItemRect r = functionTileRect(w, h, i);
    r.w = 94;
    return r;
}

ItemRect createdPanelTileRect() { return {110, 110, 100, 58}; }

ItemRect panelTileRect(int w, int h, int i) {
    const int top = truncCoord((h - 60) / 2.0 + 100);
    // Tiles 1 to 3 and 4 to 7 are centred as separate rows at the same height, so they would
    // overlap if shown together; panelTileVisibility shows one set at a time.
    if (i <= 3) return {truncCoord((w - 300) / 2.0 + (i - 1) * 100), top, 100, 30};
    return {truncCoord((w - 440) / 2.0 + (i - 4) * 110), top, 110, 30};
}

ItemRect serviceButtonRect(int w, int h, int i, int n) {
    return {truncCoord((w - 70.0 * n) / 2.0 + (i - 1) * 70), h - 110, 70, 32};
}

ItemRect statusLabelRect(int w, int h) { return {truncCoord((w - 300) / 2.0), h - 140, 300, 28}; }
ItemRect sloganLabelRect(int w, int h) { return {0, h - 40, w, 40}; }
ItemRect loginLabelRect(int, int h) { return {0, h - 40, 200, 40}; }

std::array<bool, kPanelTileCount> panelTileVisibility(int currentModule) {
    std::array<bool, kPanelTileCount> v{};
    const bool queries = currentModule == kStatisticsModule;
    for (int i = 0; i < kPanelTileCount; ++i) v[i] = (i < 3) != queries;
    return v;
}

std::vector<std::string> splitItemCaptions(const std::string& list) {
    static const std::string comma = "，";
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        // Empty items are kept, including one after a trailing comma, so the result has at least
        // one element even for an empty list.
        const std::size_t at = list.find(comma, start);
        if (at == std::string::npos) {
            out.push_back(list.substr(start));
            return out;
        }
        out.push_back(list.substr(start, at - start));
        start = at + comma.size();
    }
}

namespace {
bool isBlank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }
}  // namespace

FunctionTileState functionTilesForModule(int module) {
    FunctionTileState st;
    // The commission items use module number 8, which has no entry in these tables, so it gets the
    // empty state with no tile visible.
    if (module < 1 || module > kModuleCount) return st;
    const auto items = splitItemCaptions(kModuleItemLists[module - 1]);
    for (int j = 0; j < kFunctionTileCount; ++j) {
        st.captions[j] = j < static_cast<int>(items.size()) ? items[j] : std::string();
        st.visible[j] = !isBlank(st.captions[j]);
        st.iconFiles[j] = "skin\\" + kFunctionIconNames[j] + std::to_string(module) + ".png";
    }
    return st;
}

std::string loginLabelText(const std::string& group, const std::string& name) {
    return "分 组：" + group + "    姓 名：" + name;
}

std::string backgroundPicturePath(const std::string& setting) {
    // The explicit length 4 keeps the NUL in the set of refused characters; without it the string
    // would end before it. An empty setting also falls back to picture 2.
    const bool plainName = !setting.empty() && setting.find_first_of(std::string("\\/:\0", 4)) == std::string::npos &&
                           setting.find("..") == std::string::npos;
    return std::string("skin\\bk\\") + (plainName ? setting : std::string("2")) + ".jpg";
}

}  // namespace app
