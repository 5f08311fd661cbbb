#pragma once
// The printing area's public face: the print settings file every print path and settings window
// reads its layout from, and the save rules of the bill print settings window.

#include "printing/core/bill_print_settings.h"
#include "printing/core/print_settings_file.h"
