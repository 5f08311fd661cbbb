// Precompiled for the window test binaries: what the window halves use, and GoogleTest.
#include "ui.h"

#include <gtest/gtest.h>
