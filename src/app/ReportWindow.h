#pragma once
// Report windows share their base with the output layer.
#include "output/ReportWindow.h"
