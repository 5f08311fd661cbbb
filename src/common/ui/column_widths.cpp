#include "common/ui/column_widths.h"

#include "common/core/receipt_rows.h"
#include "runtime/ui/grid.h"

namespace common {

int applyColumnWidths(rt::Grid& grid, const std::vector<std::string>& stored,
                      const std::vector<std::string>& defaults, bool useDefaults) {
    const auto& source = useDefaults ? defaults : stored;
    for (size_t i = 0; i < stored.size() && i < source.size(); ++i)
        grid.setColumnWidth(static_cast<int>(i), widthEntry(source, i));
    return static_cast<int>(stored.size());
}

}  // namespace common
