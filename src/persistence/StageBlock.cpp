/*
 * Converts stage records to a hex text and back by way of a byte block with an 8-byte header and 9
 * bytes per stage. Packing narrows fields without complaint. Unpacking checks the text, the count,
 * the size field and the real length, in that order, before it reads a record, so a failed call
 * leaves the output empty.
 */
#include "persistence/StageBlock.h"

#include "util/BytePacking.h"

namespace {

constexpr int kRecordBytes = 9;
constexpr int kHeaderBytes = 8;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // No digit is negative, so -1 can mark a bad character.
    return -1;
}

// On failure *bytes may be partly filled, so callers must not use it then.
bool decodeHex(std::string_view hex, std::vector<unsigned char>* bytes) {
    if (hex.size() % 2 != 0) return false;
    bytes->resize(hex.size() / 2);
    for (std::size_t i = 0; i < bytes->size(); ++i) {
        const int high = hexDigit(hex[2 * i]);
        const int low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        (*bytes)[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return true;
}

}  // namespace

std::string packStageBlock(const std::vector<StageRecord>& records) {
    const int count = static_cast<int>(records.size());
    std::vector<unsigned char> bytes(static_cast<std::size_t>(kHeaderBytes + count * kRecordBytes));
    unsigned char* p = bytes.data();
    intToByte(count, p, 4);
    intToByte(count * kRecordBytes + kHeaderBytes, p + 4, 4);
    p += kHeaderBytes;
    for (const StageRecord& r : records) {
        intToByte(r.starPoint, p, 1);
        intToByte(r.score, p + 1, 4);
        intToByte(r.locked, p + 5, 1);
        // Two bytes hold up to 65535; a play count of 70000 is kept as 70000 - 65536 = 4464.
        intToByte(r.playCount, p + 6, 2);
        intToByte(r.cleared, p + 8, 1);
        p += kRecordBytes;
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 0x0F]);
    }
    return hex;
}

StageBlockStatus unpackStageBlock(std::string_view hex, std::vector<StageRecord>* records) {
    // Cleared before any check, so old records never survive a failed call.
    records->clear();
    // The header alone takes 16 digits. Together with the even-length check this guarantees the 8
    // bytes that the two reads below need.
    if (hex.size() <= 15) return StageBlockStatus::Absent;
    std::vector<unsigned char> bytes;
    if (!decodeHex(hex, &bytes)) return StageBlockStatus::Malformed;
    const int count = bytesToInt(bytes.data(), 4);
    const int size = bytesToInt(bytes.data() + 4, 4);
    // Has to come before the multiplication below: at the limit of 4096 the size is 36872, while
    // an unchecked count could overflow int.
    if (count < 0 || count > kMaxStageCount) return StageBlockStatus::Malformed;
    if (size != count * kRecordBytes + kHeaderBytes) return StageBlockStatus::Malformed;
    // Only a shortage is an error; bytes after the last record are ignored.
    if (bytes.size() < static_cast<std::size_t>(size)) return StageBlockStatus::Malformed;

    const unsigned char* p = bytes.data() + kHeaderBytes;
    records->reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i, p += kRecordBytes) {
        StageRecord r;
        r.starPoint = bytesToInt(p, 1);
        r.score = bytesToInt(p + 1, 4);
        r.locked = bytesToInt(p + 5, 1);
        r.playCount = bytesToInt(p + 6, 2);
        r.cleared = bytesToInt(p + 8, 1);
        records->push_back(r);
    }
    return StageBlockStatus::Ok;
}
