#pragma once
// Copying goods from a template goods: the prepared copy keeps the source's settings and starts
// with blank matrices (no stock, prices, barcodes or descriptions of its own); codes are generated
// in the target category and never repeat a code of the goods table.

#include <optional>
#include <string>
#include <vector>

#include "common/core/rule_result.h"
#include "goods/core/goods_module_state.h"
#include "runtime/data/table_database.h"

namespace goods {

// k + 1 rows of n + 1 empty cells for a header naming k parameters and n positions; "" for "&".
std::string blankMatrixForHeader(const std::string& header);

// The code of the category with this whole "\"-path in the category table, nullopt when none.
std::optional<std::string> categoryCodeOfPath(rt::TableSession& session, const std::string& categoryTablePath,
                                              const std::string& path);

// What the copy window shows of a goods that can serve as a template.
struct CopySource {
    std::string code, name, flags, picture, header, content;
};
// The first goods with the code, nullopt when none has it.
std::optional<CopySource> findCopySource(GoodsModule& module, const std::string& code);
// The goods of the category and below it, in table order, bundle kits left out (they are no
// templates). Read from the goods table: the navigator's work table stays as the navigator left it.
std::vector<CopySource> copySourcesIn(GoodsModule& module, const std::string& categoryPath);

struct PreparedCopy {
    std::vector<std::string> fieldNames;  // the goods table's fields in order
    std::vector<rt::Value> fields;        // the copy record in field order, code/name/category unset
    std::string categoryCode;             // the target category's code among its siblings
    std::vector<std::string> categoryCodes;  // codes of the goods already in the target category
};

// The source record with the copy rule applied into `copy`; refused with the message saying why
// ("本条商品设置不完整…", "商品分类不正确…", "商品不存在！").
common::RuleResult prepareGoodsCopy(GoodsModule& module, const std::string& sourceCode, const std::string& targetPath,
                                    PreparedCopy& copy);

// The next code for a copy in the category, by the editor's code setting (automatic or manual).
std::string nextGoodsCodeInCategory(GoodsModule& module, const PreparedCopy& copy);

// True when any goods of the goods table has the code.
bool goodsCodeTaken(GoodsModule& module, const std::string& code);

// One copy to write: its code, name and shortcut (the caller's pinyin initials of the name).
struct CopyTarget {
    std::string code, name, shortcut;
};

// Appends one copy per target with its code, name, shortcut and category, all in one batch:
// either every copy is written or none is. Before anything is written, a code that is empty,
// that any goods has or that another target repeats is refused ("商品编号已存在，请修改编号"),
// and so is a code wider than its field (it would be stored cut and never be found by it).
common::RuleResult appendGoodsCopies(GoodsModule& module, const PreparedCopy& copy,
                                     const std::vector<CopyTarget>& targets, const std::string& category);

// The codes of a batch: first, then on in sequence (numbers count up, other codes get 1, 2, …
// appended), each moved on past any code the goods table already has.
std::vector<std::string> batchGoodsCodes(GoodsModule& module, const std::string& first, int count);

}  // namespace goods
