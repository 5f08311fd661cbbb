#pragma once
// What the two stock totals windows (the navigator and the level-1 sheet) share around their
// warehouse list: the choice a listing needs, and the check made when the warehouse changes that
// the shared work table still holds the listed goods.

#include <functional>

namespace goods {
struct GoodsModule;
}
namespace rt {
class Grid;
class ListBox;
}  // namespace rt

namespace stock {

// An item with a text is chosen in the list.
bool hasWarehouseChosen(const rt::ListBox& warehouses);
// hasWarehouseChosen; otherwise asks the user to choose one and returns false.
bool requireWarehouseChosen(const rt::ListBox& warehouses);

// True when the work table still holds the grid's goods. Another window may have refilled it; the
// rows would then take the wrong goods' values, so relist (when there is a listing) makes the
// listing again under the wait cursor and the result is false.
bool listedGoodsStillInWorkTable(goods::GoodsModule& module, const rt::Grid& grid, bool hasListing,
                                 const std::function<void()>& relist);

}  // namespace stock
