// The file scrambler of the save files: every byte is XORed with the product's
// three-letter save key, restarting at key[0] for every file. It only keeps the
// files from casual reading and editing; it is not encryption. No state; any
// thread.
#pragma once

#include <cstddef>

// Scrambles, resp. unscrambles, `length` bytes in place: byte i ^= key[i mod 3].
// The two are the same operation; both names stay so call sites read right.
void encBytes(unsigned char* buffer, std::size_t length);
void decBytes(unsigned char* buffer, std::size_t length);
