// The game record of one match: both sides' colours and horse/elephant
// arrangements and the list of turns in play order. The match controller owns
// the record of the game in progress and appends every move, pass and
// time-out; the record store keeps one more as its load/save buffer. Plain
// object, main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// One turn: from cell, to cell and the code of the piece captured on the
// destination (14 when none). A turn whose from cell equals its to cell is a
// pass; the local player's passes carry 255 in all four cell bytes.
struct _TurnData {
    std::uint8_t fromCol = 0;
    std::uint8_t fromRow = 0;
    std::uint8_t toCol = 0;
    std::uint8_t toRow = 0;
    std::uint8_t captured = 14;
};

class GiboData {
  public:
    // Size of the record file header; a record of N turns is kHeaderSize + 5 N bytes.
    static constexpr std::size_t kHeaderSize = 32;
    static constexpr std::size_t kTurnSize = 5;

    GiboData() { init(); }

    // Clears the header to zero and empties the turn list.
    void init();

    void setIndex(int index) { m_index = index; }
    int getIndex() const { return m_index; }

    // Stores the four base bytes: colours 0 cho / 1 han, arrangements 0..3.
    void setBase(int myColor, int myArrangement, int oppColor, int oppArrangement);
    int getMyColor() const { return m_myColor; }
    int getMyArrangement() const { return m_myArrangement; }
    int getOppColor() const { return m_oppColor; }
    int getOppArrangement() const { return m_oppArrangement; }

    // Engine colour bases of the two sides: 7 for han, 0 for cho.
    int getMyEngineBase() const { return m_myColor != 0 ? 7 : 0; }
    int getOppEngineBase() const { return m_oppColor != 0 ? 7 : 0; }

    // Appends a turn under the next key. Cells are stored as bytes, so -1 (a
    // local pass) becomes 255.
    void addTurn(int fromCol, int fromRow, int toCol, int toRow, int captured);

    // Removes the turn with that key; a missing key changes nothing.
    void removeTurn(int key);

    // The turn stored under key as non-negative ints; false and all zeros when
    // the key does not exist.
    bool getTurn(int key, int& fromCol, int& fromRow, int& toCol, int& toRow, int& captured) const;

    int getTurnCount() const { return m_turnCount; }
    int getNextKey() const { return m_nextKey; }
    std::int32_t getReserved(int i) const { return m_reserved[static_cast<std::size_t>(i)]; }

    // The record file bytes (header, then the turns in key order) and their size.
    std::vector<std::uint8_t> getData() const;
    std::size_t getDataSize() const { return kHeaderSize + kTurnSize * m_turns.size(); }

    // Reads the record file format. A file shorter than its header is refused
    // (false, the record unchanged). Turns are read only as far as the bytes
    // reach, whatever the header's count says; extra bytes are ignored. The turn
    // list is replaced and the count and next key follow the turns read.
    [[nodiscard]] bool setData(const std::uint8_t* bytes, std::size_t length);

  private:
    std::int32_t m_reserved[5] = {};
    std::int32_t m_index = 0;
    std::int32_t m_turnCount = 0;
    std::uint8_t m_myColor = 0;
    std::uint8_t m_myArrangement = 0;
    std::uint8_t m_oppColor = 0;
    std::uint8_t m_oppArrangement = 0;
    std::map<std::int32_t, _TurnData> m_turns;
    std::int32_t m_nextKey = 0;
};
