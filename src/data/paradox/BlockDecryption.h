#pragma once

// Block decryption for password-protected tables, from pxlib's shared object
// (exported there but not declared in its header).

#include <QByteArray>
#include <QString>

extern "C" {
void px_decrypt_db_block(unsigned char* src, unsigned char* dest, unsigned long encryption,
    unsigned long blocksize, unsigned long blockno);
void px_decrypt_mb_block(
    unsigned char* src, unsigned char* dest, unsigned long encryption, unsigned long blocksize);
long px_passwd_checksum(const char* password);
}

namespace paradox {

// The value a table protected by this password stores in its header.
quint32 passwordChecksum(const QString& password);
// Decrypts in place; blockNo counts from 1.
void decryptDbBlock(char* data, int size, quint32 encryption, int blockNo);
// size: a multiple of 256 starting at a blob block boundary.
void decryptMbBlock(char* data, int size, quint32 encryption);

} // namespace paradox
