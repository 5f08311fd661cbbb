// Precompiled for the benchmark program: what the window halves use, and the benchmark library.
#include "ui.h"

#include <benchmark/benchmark.h>
