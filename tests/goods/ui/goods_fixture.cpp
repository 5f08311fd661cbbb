#include "goods_fixture.h"

namespace goodstest {

void GoodsFixture::TearDown() {
    goods::closeModuleTables();
    GoodsTablesFixture::TearDown();
}

void GoodsFixture::openModule() { goods::enterGoodsModule(goodsFolder(), password_, "颜色", "尺码"); }

}  // namespace goodstest
