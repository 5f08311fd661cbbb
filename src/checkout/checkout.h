#pragma once
// The checkout area's public core: the payment split of a bill and what settling it hands to the
// posting, so a run of a bill through the checkout needs no window. The checkout window itself is
// in checkout/checkout_windows.h.

#include "checkout/core/checkout_settlement.h"
#include "checkout/core/checkout_split.h"
