// Precompiled for the core halves and the Qt-free tools: the standard headers, SQLite and ICU.
#include "std.h"

#include <sqlite3.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>
