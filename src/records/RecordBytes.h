// Bounds-checked cursors over the bytes of a record or index file. Every read
// says whether the bytes were there, so a truncated file is read only as far as
// it reaches. Multi-byte integers are big-endian except where the file keeps a
// native-order word (the first four bytes). Used by GiboData and GiboInfoData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace records {

class RecordReader {
  public:
    RecordReader(const std::uint8_t* bytes, std::size_t length)
        : m_bytes(bytes), m_length(bytes != nullptr ? length : 0) {}

    std::size_t remaining() const { return m_length - m_pos; }
    std::size_t position() const { return m_pos; }

    bool skip(std::size_t n) {
        if (remaining() < n) return false;
        m_pos += n;
        return true;
    }

    bool readU8(std::uint8_t& out) {
        if (remaining() < 1) return false;
        out = m_bytes[m_pos++];
        return true;
    }

    bool readI32(std::int32_t& out) {
        std::uint64_t v = 0;
        if (!readBig(4, v)) return false;
        out = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        return true;
    }

    bool readI64(std::int64_t& out) {
        std::uint64_t v = 0;
        if (!readBig(8, v)) return false;
        out = static_cast<std::int64_t>(v);
        return true;
    }

    // The four bytes as they lie in memory, unconverted.
    bool readNative32(std::int32_t& out) {
        if (remaining() < 4) return false;
        std::memcpy(&out, m_bytes + m_pos, 4);
        m_pos += 4;
        return true;
    }

    // Copies up to n bytes; returns how many were there.
    std::size_t readBytes(std::uint8_t* out, std::size_t n) {
        const std::size_t take = n < remaining() ? n : remaining();
        if (take > 0) std::memcpy(out, m_bytes + m_pos, take);
        m_pos += take;
        return take;
    }

  private:
    bool readBig(std::size_t n, std::uint64_t& out) {
        if (remaining() < n) return false;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i) v = (v << 8) | m_bytes[m_pos + i];
        m_pos += n;
        out = v;
        return true;
    }

    const std::uint8_t* m_bytes;
    std::size_t m_length;
    std::size_t m_pos = 0;
};

class RecordWriter {
  public:
    explicit RecordWriter(std::size_t reserve) { m_bytes.reserve(reserve); }

    void writeU8(std::uint8_t v) { m_bytes.push_back(v); }
    void writeI32(std::int32_t v) { writeBig(static_cast<std::uint32_t>(v), 4); }
    void writeI64(std::int64_t v) { writeBig(static_cast<std::uint64_t>(v), 8); }
    void writeNative32(std::int32_t v) {
        std::uint8_t raw[4];
        std::memcpy(raw, &v, 4);
        m_bytes.insert(m_bytes.end(), raw, raw + 4);
    }
    void writeBytes(const std::uint8_t* p, std::size_t n) {
        m_bytes.insert(m_bytes.end(), p, p + n);
    }
    void pad(std::size_t totalSize) {
        if (m_bytes.size() < totalSize) m_bytes.resize(totalSize, 0);
    }

    std::vector<std::uint8_t> take() { return std::move(m_bytes); }

  private:
    void writeBig(std::uint64_t v, std::size_t n) {
        for (std::size_t i = n; i > 0; --i) {
            m_bytes.push_back(static_cast<std::uint8_t>(v >> (8 * (i - 1))));
        }
    }

    std::vector<std::uint8_t> m_bytes;
};

}  // namespace records
