// Precompiled for the Qt-free test binaries: what the core halves use, and GoogleTest.
#include "core.h"

#include <gtest/gtest.h>
