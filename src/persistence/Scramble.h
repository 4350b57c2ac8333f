// The file scramblers: every byte of a save file is XORed with the product's
// three-letter save key, restarting at key[0] for every file; every byte of the
// download list with the product's one-byte mask. They only keep the files from
// casual reading and editing; this is not encryption. No state; any thread.
#pragma once

#include <cstddef>

// Scrambles, resp. unscrambles, `length` bytes in place: byte i ^= key[i mod 3].
// The two are the same operation; both names stay so call sites read right.
void encBytes(unsigned char* buffer, std::size_t length);
void decBytes(unsigned char* buffer, std::size_t length);

// Hides, resp. reveals, the download list in place: byte ^= the download-list
// mask. The same operation both ways.
void maskDownloadList(unsigned char* buffer, std::size_t length);
