/*
 * Adapts the pxlib C entry points to Qt strings and caller buffers: the password goes over as
 * Latin-1 bytes, and each block decryption fills a scratch vector that is then copied back over
 * the input.
 */
#include "BlockDecryption.h"

#include <vector>

namespace paradox {

quint32 passwordChecksum(const QString& password)
{
    // Paradox passwords are 8-bit text; Latin-1 keeps the bytes as typed.
    const QByteArray bytes = password.toLatin1();
    return quint32(px_passwd_checksum(bytes.constData()));
}

void decryptDbBlock(char* data, int size, quint32 encryption, int blockNo)
{
    // The C call writes to a separate destination, and copying that back gives callers in-place
    // decryption.
    std::vector<unsigned char> out(static_cast<size_t>(size));
    px_decrypt_db_block(reinterpret_cast<unsigned char*>(data), out.data(), encryption,
        unsigned(size), unsigned(blockNo));
    std::copy(out.begin(), out.end(), data);
}

void decryptMbBlock(char* data, int size, quint32 encryption)
{
    std::vector<unsigned char> out(static_cast<size_t>(size));
    px_decrypt_mb_block(
        reinterpret_cast<unsigned char*>(data), out.data(), encryption, unsigned(size));
    std::copy(out.begin(), out.end(), data);
}

} // namespace paradox
