/*
 * Closes the module's tables before the base fixture's teardown; opening uses the module's entry.
 */
#include "goods_fixture.h"

namespace goodstest {

void GoodsFixture::TearDown() {
    goods::closeModuleTables(module_);
    GoodsTablesFixture::TearDown();
}

void GoodsFixture::openModule() { goods::enterGoodsModule(module_, goodsFolder(), password_, "颜色", "尺码"); }

}  // namespace goodstest
