#include "stock/core/bundle_matrix.h"
