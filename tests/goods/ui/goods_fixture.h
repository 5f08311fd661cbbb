#pragma once
// A data root with the goods folder's tables, built from the goods table definitions, and the
// goods module opened through its entry as the windows find it.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../core/goods_tables_fixture.h"
#include "goods/ui/goods_module.h"

namespace goodstest {

class GoodsFixture : public GoodsTablesFixture {
protected:
    void TearDown() override;

    // Opens the module through its entry, which warns when the shop has no warehouse.
    void openModule();
};

}  // namespace goodstest
