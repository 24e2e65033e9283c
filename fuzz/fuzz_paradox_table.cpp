// libFuzzer target for the Paradox table reader. Input: 4-byte little-endian
// length of the .DB part, the .DB bytes, then the .MB bytes.

#include "data/paradox/ParadoxTable.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const size_t rest = size - 4;
    size_t dbSize
        = size_t(data[0]) | size_t(data[1]) << 8 | size_t(data[2]) << 16 | size_t(data[3]) << 24;
    if (dbSize > rest)
        dbSize = rest;
    const char* bytes = reinterpret_cast<const char*>(data) + 4;
    const QByteArray db = QByteArray::fromRawData(bytes, qsizetype(dbSize));
    const QByteArray mb = QByteArray::fromRawData(bytes + dbSize, qsizetype(rest - dbSize));
    paradox::OpenOptions options;
    options.password = QStringLiteral("123");
    try {
        auto table = paradox::Table::openMemory(db, mb, QStringLiteral("fuzz.db"), options);
        const int fields = int(table->fields().size());
        while (table->next()) {
            for (int f = 0; f < fields; ++f) {
                table->value(f);
                table->text(f);
                table->decimal(f);
                table->timestamp(f);
                table->bytes(f);
                table->blobSize(f);
            }
        }
    } catch (const paradox::Error&) {
        // A clean rejection is the expected outcome for damaged input.
    }
    return 0;
}
