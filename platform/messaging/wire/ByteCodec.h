// Big-endian byte writer and bounds-checked reader for the room-service frames.
// Plain value types; each instance belongs to the one thread that encodes or
// decodes a frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace janggi::wire {

// Appends fields to a growing buffer. Lengths that do not fit their prefix are
// the caller's fault; the encoder checks them before writing (see Frame.cpp).
class ByteWriter {
  public:
    void u8(std::uint8_t v) { m_bytes.push_back(v); }
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
    void i64(std::int64_t v);
    void boolean(bool v) { u8(v ? 1 : 0); }
    // u16 length, then the bytes.
    void str(std::string_view s);
    // u32 length, then the bytes.
    void blob(std::span<const std::uint8_t> b);

    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

  private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads fields from a received frame. Any read past the end, or a length over
// the caller's bound, sets the failed flag and yields zero/empty; the decoder
// checks ok() once at the end, so a truncated frame can never read out of bounds.
class ByteReader {
  public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    std::int32_t i32() { return static_cast<std::int32_t>(u32()); }
    std::int64_t i64();
    bool boolean();
    std::string str(std::size_t maxLength);
    std::vector<std::uint8_t> blob(std::size_t maxLength);

    bool ok() const { return !m_failed; }
    bool atEnd() const { return m_pos == m_bytes.size(); }
    void fail() { m_failed = true; }

  private:
    bool take(std::size_t n, const std::uint8_t** out);

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

}  // namespace janggi::wire
