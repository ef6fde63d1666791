// The MD5 counter generator: block i of four output words is the MD5 digest of the seed and
// the block index (both little-endian), so any block can be made on its own, in parallel.
#include <md5.h>

#include <algorithm>
#include <cstring>

#include "parallel.h"
#include "primitives.h"

namespace vexor::cudpp {
namespace {

constexpr size_t kWordsPerDigest = MD5_DIGEST_LENGTH / sizeof(uint32_t);

void digestBlock(unsigned seed, uint64_t block, uint8_t digest[MD5_DIGEST_LENGTH]) {
    uint8_t message[12];
    for (int i = 0; i < 4; ++i) message[i] = static_cast<uint8_t>(seed >> (8 * i));
    for (int i = 0; i < 8; ++i) message[4 + i] = static_cast<uint8_t>(block >> (8 * i));
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, message, sizeof message);
    MD5Final(digest, &context);
}

}  // namespace

void md5Random(unsigned seed, uint32_t* out, size_t n) {
    size_t digests = (n + kWordsPerDigest - 1) / kWordsPerDigest;
    // A digest costs far more than a memory pass, so blocks can be small.
    Blocks blocks = blocksFor(digests, 256);
    forEachBlock(blocks, [&](size_t b) {
        for (size_t d = blocks.begin(b); d < blocks.end(b); ++d) {
            uint8_t digest[MD5_DIGEST_LENGTH];
            digestBlock(seed, d, digest);
            size_t first = d * kWordsPerDigest;
            size_t words = std::min(kWordsPerDigest, n - first);
            for (size_t w = 0; w < words; ++w) {
                const uint8_t* p = digest + w * sizeof(uint32_t);
                out[first + w] =
                    uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
            }
        }
    });
}

}  // namespace vexor::cudpp
