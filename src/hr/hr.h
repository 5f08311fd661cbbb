#pragma once
// The HR area's public face: the roster tables of the HR folder and their read store. Bills,
// vouchers and partners read who may handle a document from here; nothing outside HR writes them.

#include "hr/core/roster.h"
