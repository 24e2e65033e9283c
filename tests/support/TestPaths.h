#pragma once

#include <QString>

// Where the build and the real sample tables live, for tests.
inline QString samplesDir()
{
    return QStringLiteral(MERIVANE_SAMPLES_DIR);
}
inline QString sourceDir()
{
    return QStringLiteral(MERIVANE_SOURCE_DIR);
}
inline QString binaryDir()
{
    return QStringLiteral(MERIVANE_BINARY_DIR);
}
