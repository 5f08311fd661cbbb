#pragma once
// A data root with the goods folder's tables, built from the goods table definitions, and the
// fixture's goods module opened through its entry, ready to hand to the windows under test.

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

    // Opens module_ through its entry, which warns when the shop has no warehouse.
    void openModule();
};

}  // namespace goodstest
