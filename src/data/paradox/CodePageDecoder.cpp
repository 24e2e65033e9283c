/*
 * For each code page, the constructor either builds a 256-entry byte-to-UTF-16 table with a
 * matching UTF-8 table or keeps an open iconv descriptor when the page proves multi-byte. It
 * probes every byte through iconv once. decode() then uses table lookup or decodeMultiByte(), and
 * appendUtf8() serves single-byte pages only. The iconv handle is closed in the constructor for
 * single-byte pages and in the destructor otherwise.
 */
#include "CodePageDecoder.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <stdexcept>
#include <string>

namespace paradox {

namespace {

// Converts one byte; returns false with errno set when iconv refuses it.
bool convertByte(iconv_t cd, unsigned char byte, char16_t* out)
{
    char in = char(byte);
    char buf[8];
    char* inPtr = &in;
    size_t inLeft = 1;
    char* outPtr = buf;
    size_t outLeft = sizeof buf;
    // Resets the conversion state so a byte left unfinished by the previous probe cannot affect
    // this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) == size_t(-1))
        return false;
    // Only the first UTF-16 unit is kept; a byte that converts to nothing becomes U+FFFD.
    const QString s = QString::fromUtf8(buf, int(sizeof buf - outLeft));
    *out = s.isEmpty() ? u'\uFFFD' : char16_t(s.at(0).unicode());
    return true;
}

} // namespace

CodePageDecoder::CodePageDecoder(int codePage)
{
    const std::string name = "CP" + std::to_string(codePage);
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == iconv_t(-1))
        throw std::runtime_error("unsupported code page " + std::to_string(codePage));
    for (int b = 0; b < 256; ++b) {
        if (convertByte(cd, uchar(b), &table_[size_t(b)]))
            continue;
        if (errno == EINVAL) { // a lead byte: the code page is multi-byte
            singleByte_ = false;
            break;
        }
        // Any other refusal, such as a byte the code page does not map, marks just that byte as
        // U+FFFD.
        table_[size_t(b)] = u'\uFFFD';
    }
    if (singleByte_) {
        iconv_close(cd);
        asciiAsIs_ = true;
        for (int b = 0; b < 256; ++b) {
            // The bytes SQLite would store for this character bound as UTF-16.
            const QByteArray u = QString(QChar(table_[size_t(b)])).toUtf8();
            auto& e = utf8_[size_t(b)];
            // Each entry stores its length in [0] followed by up to three UTF-8 bytes, enough for
            // any single QChar.
            e[0] = char(qMin<qsizetype>(u.size(), 3));
            std::memcpy(e.data() + 1, u.constData(), size_t(uchar(e[0])));
            // asciiAsIs_ stays true only if every byte from 1 to 0x7F decodes to itself; byte 0 is
            // not checked.
            if (b > 0 && b < 0x80 && table_[size_t(b)] != char16_t(b))
                asciiAsIs_ = false;
        }
    } else
        iconv_ = cd;
}

CodePageDecoder::~CodePageDecoder()
{
    if (iconv_)
        iconv_close(iconv_t(iconv_));
}

QString CodePageDecoder::decode(const char* data, qsizetype len) const
{
    if (!singleByte_)
        return decodeMultiByte(data, len);
    QString out(len, Qt::Uninitialized);
    char16_t* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < len; ++i)
        dst[i] = table_[uchar(data[i])];
    return out;
}

void CodePageDecoder::appendUtf8(const char* data, qsizetype len, std::string& out) const
{
    for (qsizetype i = 0; i < len; ++i) {
        const auto& e = utf8_[uchar(data[i])];
        out.append(e.data() + 1, size_t(uchar(e[0])));
    }
}

QString CodePageDecoder::decodeZ(const char* data, qsizetype maxLen) const
{
    const void* nul = std::memchr(data, 0, size_t(maxLen));
    const qsizetype len = nul ? static_cast<const char*>(nul) - data : maxLen;
    return decode(data, len);
}

QString CodePageDecoder::decodeMultiByte(const char* data, qsizetype len) const
{
    iconv_t cd = iconv_t(iconv_);
    // The descriptor is shared between calls, so its state is reset before each conversion.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    QByteArray out;
    out.resize(len * 4 + 8);
    char* inPtr = const_cast<char*>(data);
    size_t inLeft = size_t(len);
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        // E2BIG, or too little room for the three-byte mark, stops the loop, and the text
        // converted so far is returned.
        if (errno == E2BIG || outLeft < 4)
            break;
        // Undecodable or cut-off sequence: mark it and go on.
        std::memcpy(outPtr, "\xEF\xBF\xBD", 3);
        outPtr += 3;
        outLeft -= 3;
        ++inPtr;
        --inLeft;
    }
    return QString::fromUtf8(out.constData(), qsizetype(outPtr - out.constData()));
}

} // namespace paradox
