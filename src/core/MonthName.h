#pragma once

#include <QString>

// English month name for 1..12; "Error" for any other number.
QString monthName(int month);
