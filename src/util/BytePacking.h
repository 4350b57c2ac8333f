// Big-endian byte packing used by every binary format of the program (game
// records, the packed stage block of the save data, match packets): the most
// significant of the given bytes comes first. Plain functions, no state except
// the two static text buffers of intToBinary/uintToBinary (main thread only).
#pragma once

#include <cstdint>

// Writes the low n bytes of value (n from 1 to 4), most significant first.
// Bytes beyond the fourth repeat the sign; n <= 0 writes nothing.
void intToByte(int value, unsigned char* buffer, int n);
// The same for a 64-bit value, n up to 8.
void LongLongToByte(long long value, unsigned char* buffer, int n);

// Combines n bytes, the last being the least significant. Only the last four
// (eight) bytes count; bytes are unsigned, so short fields never come back negative.
int bytesToInt(const unsigned char* buffer, int n);
unsigned int bytesTouInt(const unsigned char* buffer, int n);
long long bytesToLongLong(const unsigned char* buffer, int n);

// The 32 characters of v's bits, most significant first, in a static buffer.
const char* intToBinary(int v);
const char* uintToBinary(unsigned int v);
// The reverse, for a text of any length: '1' is a set bit, any other character
// a clear one; bits beyond 32 shift out. A null text gives 0.
int binaryToInt(const char* text);
unsigned int binaryToUint(const char* text);
