/*
 * Writes and reads integers high byte first, and strings and blobs behind a length prefix. Reads
 * pass through take, the one place that moves the position, and a failure there sticks: later
 * reads yield zero or empty, so a decoder may read a whole body and test ok() afterwards.
 */
#include "messaging/wire/ByteCodec.h"

namespace janggi::wire {

void ByteWriter::u16(std::uint16_t v) {
    m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    m_bytes.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::u32(std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(v >> shift));
    }
}

void ByteWriter::i64(std::int64_t v) {
    const auto u = static_cast<std::uint64_t>(v);
    for (int shift = 56; shift >= 0; shift -= 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    }
}

void ByteWriter::str(std::string_view s) {
    // The cast keeps only the low 16 bits: 65537 bytes would get the prefix 1 while the full text
    // follows, hence the caller's check beforehand.
    u16(static_cast<std::uint16_t>(s.size()));
    m_bytes.insert(m_bytes.end(), s.begin(), s.end());
}

void ByteWriter::blob(std::span<const std::uint8_t> b) {
    u32(static_cast<std::uint32_t>(b.size()));
    m_bytes.insert(m_bytes.end(), b.begin(), b.end());
}

bool ByteReader::take(std::size_t n, const std::uint8_t** out) {
    // Compares with the bytes left rather than adding n to m_pos, which could wrap. m_pos never
    // passes the size, so the subtraction cannot underflow.
    if (m_failed || n > m_bytes.size() - m_pos) {
        m_failed = true;
        return false;
    }
    *out = m_bytes.data() + m_pos;
    m_pos += n;
    return true;
}

std::uint8_t ByteReader::u8() {
    const std::uint8_t* p = nullptr;
    return take(1, &p) ? p[0] : 0;
}

std::uint16_t ByteReader::u16() {
    const std::uint8_t* p = nullptr;
    if (!take(2, &p)) return 0;
    return static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::uint32_t ByteReader::u32() {
    const std::uint8_t* p = nullptr;
    if (!take(4, &p)) return 0;
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

std::int64_t ByteReader::i64() {
    const std::uint8_t* p = nullptr;
    if (!take(8, &p)) return 0;
    std::uint64_t u = 0;
    for (int i = 0; i < 8; ++i) u = (u << 8) | p[i];
    return static_cast<std::int64_t>(u);
}

bool ByteReader::boolean() {
    const std::uint8_t v = u8();
    // Other values fail, so each flag has exactly one encoding.
    if (v > 1) m_failed = true;
    return v == 1;
}

std::string ByteReader::str(std::size_t maxLength) {
    const std::size_t n = u16();
    if (n > maxLength) {
        m_failed = true;
        return {};
    }
    const std::uint8_t* p = nullptr;
    if (!take(n, &p)) return {};
    return std::string(reinterpret_cast<const char*>(p), n);
}

std::vector<std::uint8_t> ByteReader::blob(std::size_t maxLength) {
    const std::size_t n = u32();
    if (n > maxLength) {
        m_failed = true;
        return {};
    }
    const std::uint8_t* p = nullptr;
    // The string or vector is built only after take has found all n bytes, so a large claimed
    // length in a short frame allocates nothing.
    if (!take(n, &p)) return {};
    return std::vector<std::uint8_t>(p, p + n);
}

}  // namespace janggi::wire
