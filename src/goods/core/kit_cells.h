#pragma once
// The cells a kit's composition names of its components. A composition (a kit's 合计数量) keeps
// each component's cell by place: the level-1 index into the component's colours and the level-2
// index into that colour's row of 内容. A place means a colour and a size only as the goods stands
// when the composition is written, so every change of a component's colours or sizes carries the
// compositions with it: a place whose colour and size the goods still has is rewritten to where
// they stand now, and a change that takes away a colour or size some composition names is refused
// with a message naming the kit. No stored place ever comes to name another cell.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "goods/core/tables.h"
#include "runtime/data/table_database.h"

namespace goods {

// "套餐<kit>（<kit name>）的构成用到<goods>的<colour>/<size>，请先在套餐合成中改掉它": a save that
// would take the cell away.
std::string kitCellInUseMessage(const std::string& kitCode, const std::string& kitName, const std::string& goodsCode,
                                const std::string& colour, const std::string& size);

// The compositions to rewrite when the goods `before` becomes `after` (the same goods, its 表头,
// 内容 or 扩展方式 changed): the record number of each kit whose composition names a cell of it,
// with the composition rewritten, or the refusal. Nothing is written.
struct KitCellFollowing {
    std::optional<std::string> refusal;
    std::vector<std::pair<int, std::string>> compositions;  // record number, new 合计数量
};
// Reads every kit of the goods table at goodsPath, which the session holds open (the goods
// write's transaction); nullopt when the table cannot be read.
std::optional<KitCellFollowing> followKitCells(rt::TableSession& session, const std::string& goodsPath,
                                               const GoodsRecord& before, const GoodsRecord& after);
// Writes the rewritten compositions into their kits; false when a write fails.
bool writeKitCells(rt::TableSession& session, const std::string& goodsPath, const KitCellFollowing& following);

// The composition text with every component of `before` moved from its place in `before` to the
// place of the same colour and size in `after`. ranged: the kit keeps one composition per cell of
// its own matrix (the text is a matrix of compositions), else one composition of five-field
// components. The refusal's colour and size in *gone when a component names a cell `after` lacks.
std::optional<std::string> compositionAfter(const std::string& composition, bool ranged, const GoodsRecord& before,
                                            const GoodsRecord& after, std::pair<std::string, std::string>* gone);

}  // namespace goods
