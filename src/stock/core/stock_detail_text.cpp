#include "stock/core/stock_detail_text.h"
