#pragma once
// The printing area's public face: the print settings file every print path and settings window
// reads its layout from.

#include "printing/core/print_settings_file.h"
