#pragma once
// Copying goods from a template goods: the prepared copy keeps the source's settings and starts
// with blank matrices (no stock, prices, barcodes or descriptions of its own); codes are generated
// in the target category and never repeat a code of the goods table.

#include <optional>
#include <string>
#include <vector>

#include "runtime/data/table_database.h"

namespace goods {

// k + 1 rows of n + 1 empty cells for a header naming k parameters and n positions; "" for "&".
std::string blankMatrixForHeader(const std::string& header);

// The code of the category with this whole "\"-path in the category table, nullopt when none.
std::optional<std::string> categoryCodeOfPath(rt::TableSession& session, const std::string& categoryTablePath,
                                              const std::string& path);

struct PreparedCopy {
    std::vector<rt::Value> fields;        // the copy record in field order, code/name/category unset
    std::string categoryCode;             // the target category's code among its siblings
    std::vector<std::string> categoryCodes;  // codes of the goods already in the target category
};

// The source record with the copy rule applied, or nullopt after the message saying why
// ("本条商品设置不完整…", "商品分类不正确…", "商品不存在！").
std::optional<PreparedCopy> prepareGoodsCopy(rt::TableSession& session, const std::string& sourceCode,
                                             const std::string& targetPath);

// The next code for a copy in the category, by the editor's code setting (automatic or manual).
std::string nextGoodsCodeInCategory(rt::TableSession& session, const PreparedCopy& copy);

// True when any goods of the goods table has the code.
bool goodsCodeTaken(rt::TableSession& session, const std::string& code);

// Appends the prepared copy with its code, name, shortcut and category. Refuses a code that any
// goods has ("商品编号已存在，请修改编号").
bool appendGoodsCopy(rt::TableSession& session, const PreparedCopy& copy, const std::string& code,
                     const std::string& name, const std::string& category);

// The codes of a batch: first, then on in sequence (numbers count up, other codes get 1, 2, …
// appended), each moved on past any code the goods table already has.
std::vector<std::string> batchGoodsCodes(rt::TableSession& session, const std::string& first, int count);

}  // namespace goods
