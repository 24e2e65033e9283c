#pragma once

// The grid lives with the other shared widgets; this name stays for the blotters.
#include "ui/MultiSelectGrid.h"
