/*
 * Defines the scratch tables of the goods statistics by deriving their layouts from the kept bill
 * lines and the goods table, so field types are not stated a second time. Each definition is built
 * on its first use and then shared by reference for the rest of the run. The path functions turn
 * these definitions into the files the queries open.
 */
#include "statistics/core/tables.h"

#include "bills/bills.h"
#include "goods/goods.h"

namespace statistics {

namespace {

// A work table with the given fields of a source layout, in the order asked for.
common::TableDef pickFields(const std::string& file, const common::TableDef& source,
                            const std::vector<std::string>& names) {
    common::TableDef def{common::kWorkTableFolder, file, {}};
    for (const auto& n : names)
        if (const rt::FieldDef* f = source.field(n)) def.fields.push_back(*f);
    return def;
}

common::TableDef keptLayout(const std::string& file) {
    return {common::kWorkTableFolder, file, bills::keptLineTable().fields};
}

}  // namespace

const std::vector<std::string>& sortedLineFields() {
    // The order is part of the layout: pickFields creates the columns in this sequence, so moving
    // a name moves its column in both sorted tables.
    static const std::vector<std::string> names{
        bills::kKeptGoodsCode, bills::kKeptActualCode, bills::kKeptGoodsName, bills::kKeptColour,
        bills::kKeptSize,      bills::kKeptQuantity,   bills::kKeptUnit,      bills::kKeptAmount,
        bills::kKeptProfit,    bills::kKeptDate,       bills::kKeptNumber};
    return names;
}

const std::vector<std::string>& goodsCopyFields() {
    static const std::vector<std::string> names{goods::kGoodsShortcut, goods::kGoodsCode, goods::kGoodsName,
                                                 goods::kGoodsFlags, goods::kGoodsHeader, goods::kGoodsBarcode};
    return names;
}

const common::TableDef& collectedLinesTable() {
    static const common::TableDef def = common::defineTable(keptLayout("sjk.edb"));
    return def;
}

const common::TableDef& sortedLinesTable() {
    static const common::TableDef def =
        common::defineTable(pickFields("yjsjk.edb", bills::keptLineTable(), sortedLineFields()));
    return def;
}

const common::TableDef& detailLinesTable() {
    static const common::TableDef def =
        common::defineTable(pickFields("mssjk.edb", bills::keptLineTable(), sortedLineFields()));
    return def;
}

const common::TableDef& goodsCopyTable() {
    static const common::TableDef def =
        common::defineTable(pickFields("lskj.edb", goods::goodsTable(), goodsCopyFields()));
    return def;
}

WorkPaths workPaths() {
    return {collectedLinesTable().programPath(), sortedLinesTable().programPath(), detailLinesTable().programPath(),
            goodsCopyTable().programPath()};
}

std::string collectionCopyPath(int collection, std::size_t k) {
    // The prefix must keep matching kCollectionCopyPattern. The underscore keeps the numbers
    // apart: collection 1, copy 12 gives sjkly1_12.edb, while collection 11, copy 2 gives
    // sjkly11_2.edb.
    return std::string(common::kWorkTableFolder) + "\\sjkly" + std::to_string(collection) + "_" + std::to_string(k) +
           ".edb";
}

}  // namespace statistics
