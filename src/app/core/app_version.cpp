#include "app/core/app_version.h"
