// SPDX-FileCopyrightText: 2026 The Tavrel developers
// SPDX-License-Identifier: MIT

// singles-digest: what TextFromSingle writes for a range of bit patterns, as one digest, so that
// two builds (native, and WebAssembly under Node) can be compared on billions of singles without
// passing the texts between them.
//   singles-digest FIRST LAST   (hex bit patterns, inclusive) prints
//                               "FIRST LAST COUNT DIGEST": the finite singles written, and the
//                               64-bit FNV-1a of their texts, each ended by '\n'
//   singles-digest text BITS    prints the text of the single with that bit pattern
// Every other single is written with a two-byte separator, as write-all-singles does.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "area/number_text.h"

namespace {

const char* SeparatorFor(std::uint64_t bits) {
    return (bits & 1) ? "." : "\xD9\xAB";
}

std::string TextOf(std::uint64_t bits) {
    return tavrel::TextFromSingle(std::bit_cast<float>(static_cast<std::uint32_t>(bits)),
                                  SeparatorFor(bits));
}

bool ParseBits(const char* text, std::uint64_t& bits) {
    char* end = nullptr;
    bits = std::strtoull(text, &end, 16);
    return *text != '\0' && *end == '\0' && bits <= 0xFFFFFFFF;
}

int Usage() {
    std::fputs("usage: singles-digest FIRST LAST | singles-digest text BITS (hex)\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::uint64_t first = 0, last = 0;
    if (argc == 3 && std::strcmp(argv[1], "text") == 0) {
        if (!ParseBits(argv[2], first)) return Usage();
        if (!std::isfinite(std::bit_cast<float>(static_cast<std::uint32_t>(first)))) return 1;
        std::printf("%s\n", TextOf(first).c_str());
        return 0;
    }
    if (argc != 3 || !ParseBits(argv[1], first) || !ParseBits(argv[2], last) || first > last) {
        return Usage();
    }
    std::uint64_t digest = 0xcbf29ce484222325, count = 0;
    for (std::uint64_t b = first; b <= last; ++b) {
        if (!std::isfinite(std::bit_cast<float>(static_cast<std::uint32_t>(b)))) continue;
        for (const char c : TextOf(b) + '\n') {
            digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3;
        }
        ++count;
    }
    std::printf("%08" PRIx64 " %08" PRIx64 " %" PRIu64 " %016" PRIx64 "\n", first, last, count,
                digest);
    return 0;
}
