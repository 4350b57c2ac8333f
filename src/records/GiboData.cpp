/*
 * Keeps a game as a map of five-byte turns under rising keys and turns it into record bytes and
 * back. Appending takes the next key, and the map's key order is then the play order that getData
 * writes. Loading numbers the turns afresh from 0, so the keys themselves are not part of the
 * bytes. The turn count is taken from the map after each change, while the next key is tracked
 * separately.
 */
#include "records/GiboData.h"

#include "base/Log.h"
#include "records/RecordBytes.h"

namespace {

// Keeps the low eight bits, so a value outside 0..255 wraps: 256 is stored as 0.
std::uint8_t cellByte(int v) { return static_cast<std::uint8_t>(v & 0xff); }

}  // namespace

void GiboData::init() {
    for (auto& r : m_reserved) r = 0;
    m_index = 0;
    m_turnCount = 0;
    m_myColor = m_myArrangement = m_oppColor = m_oppArrangement = 0;
    m_turns.clear();
    m_nextKey = 0;
}

void GiboData::setBase(int myColor, int myArrangement, int oppColor, int oppArrangement) {
    m_myColor = cellByte(myColor);
    m_myArrangement = cellByte(myArrangement);
    m_oppColor = cellByte(oppColor);
    m_oppArrangement = cellByte(oppArrangement);
}

void GiboData::addTurn(int fromCol, int fromRow, int toCol, int toRow, int captured) {
    _TurnData t;
    t.fromCol = cellByte(fromCol);
    t.fromRow = cellByte(fromRow);
    t.toCol = cellByte(toCol);
    t.toRow = cellByte(toRow);
    t.captured = cellByte(captured);
    m_turns[m_nextKey] = t;
    // Taking back the last turn steps this down again, so the next append reuses its key: with
    // turns 0..4, removing 4 makes 4 the next key.
    ++m_nextKey;
    m_turnCount = static_cast<std::int32_t>(m_turns.size());
}

void GiboData::removeTurn(int key) {
    // Leaving here keeps the next key in step with the map when nothing was erased.
    if (m_turns.erase(key) == 0) return;
    --m_nextKey;
    m_turnCount = static_cast<std::int32_t>(m_turns.size());
}

bool GiboData::getTurn(int key, int& fromCol, int& fromRow, int& toCol, int& toRow,
                       int& captured) const {
    const auto it = m_turns.find(key);
    if (it == m_turns.end()) {
        // The outputs are set even on failure, so they never keep a caller's old values; only the
        // return value tells this from a stored turn of zeros.
        fromCol = fromRow = toCol = toRow = captured = 0;
        return false;
    }
    fromCol = it->second.fromCol;
    fromRow = it->second.fromRow;
    toCol = it->second.toCol;
    toRow = it->second.toRow;
    captured = it->second.captured;
    return true;
}

std::vector<std::uint8_t> GiboData::getData() const {
    records::RecordWriter w(getDataSize());
    // The first word goes through the native writer and must be read back with readNative32, as
    // setData does; the other words use the I32 pair.
    w.writeNative32(m_reserved[0]);
    for (int i = 1; i < 5; ++i) w.writeI32(m_reserved[i]);
    w.writeI32(m_index);
    // The count written is the number of turns that follow, so header and body agree.
    w.writeI32(static_cast<std::int32_t>(m_turns.size()));
    w.writeU8(m_myColor);
    w.writeU8(m_myArrangement);
    w.writeU8(m_oppColor);
    w.writeU8(m_oppArrangement);
    for (const auto& [key, t] : m_turns) {
        w.writeU8(t.fromCol);
        w.writeU8(t.fromRow);
        w.writeU8(t.toCol);
        w.writeU8(t.toRow);
        w.writeU8(t.captured);
    }
    return w.take();
}

bool GiboData::setData(const std::uint8_t* bytes, std::size_t length) {
    records::RecordReader r(bytes, length);
    // Everything is read into locals first, so a refusal leaves the record as it was.
    std::int32_t reserved[5] = {};
    std::int32_t index = 0;
    std::int32_t count = 0;
    std::uint8_t base[4] = {};
    bool ok = r.readNative32(reserved[0]);
    for (int i = 1; i < 5 && ok; ++i) ok = r.readI32(reserved[i]);
    ok = ok && r.readI32(index) && r.readI32(count) && r.readBytes(base, 4) == 4;
    if (!ok) {
        JLOG_WARN("gibo", "record of %zu bytes is shorter than its header", length);
        return false;
    }

    std::map<std::int32_t, _TurnData> turns;
    // A negative count is read as no turns.
    const std::int32_t wanted = count > 0 ? count : 0;
    for (std::int32_t i = 0; i < wanted; ++i) {
        std::uint8_t raw[kTurnSize];
        if (r.readBytes(raw, kTurnSize) != kTurnSize) {
            JLOG_WARN("gibo", "record says %d turns but holds %d", count, i);
            // A partly present last turn is dropped whole: 32 + 12 bytes with a count of 3 give
            // two turns.
            break;
        }
        turns[i] = _TurnData{raw[0], raw[1], raw[2], raw[3], raw[4]};
    }

    for (int i = 0; i < 5; ++i) m_reserved[i] = reserved[i];
    m_index = index;
    m_myColor = base[0];
    m_myArrangement = base[1];
    m_oppColor = base[2];
    m_oppArrangement = base[3];
    m_turns = std::move(turns);
    m_turnCount = static_cast<std::int32_t>(m_turns.size());
    // Appending after a load continues the game instead of overwriting turn 0.
    m_nextKey = m_turnCount;
    return true;
}
