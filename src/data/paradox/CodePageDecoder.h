#pragma once

// Decodes text stored in a DOS/Windows code page to QString through iconv.
// Single-byte code pages use a 256-entry table built once, so decoding a
// field costs no iconv call.

#include <QString>

#include <array>
#include <string>

namespace paradox {

class CodePageDecoder {
public:
    // Throws std::runtime_error when iconv does not know the code page.
    explicit CodePageDecoder(int codePage);
    ~CodePageDecoder();
    CodePageDecoder(const CodePageDecoder&) = delete;
    CodePageDecoder& operator=(const CodePageDecoder&) = delete;

    QString decode(const char* data, qsizetype len) const;
    // Up to the first NUL byte.
    QString decodeZ(const char* data, qsizetype maxLen) const;

    // UTF-8 straight from the bytes, without a QString: a single-byte code
    // page only (else false). ASCII bytes that map to themselves are the
    // common case, so those need no conversion at all (asciiAsIs()).
    bool singleByte() const { return singleByte_; }
    bool asciiAsIs() const { return asciiAsIs_; }
    void appendUtf8(const char* data, qsizetype len, std::string& out) const;

private:
    QString decodeMultiByte(const char* data, qsizetype len) const;

    void* iconv_ = nullptr; // iconv_t, only for multi-byte code pages
    bool singleByte_ = true;
    bool asciiAsIs_ = false;
    std::array<char16_t, 256> table_ {};
    std::array<std::array<char, 4>, 256> utf8_ {}; // [0] = length
};

} // namespace paradox
