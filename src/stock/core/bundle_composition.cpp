#include "stock/core/bundle_composition.h"
