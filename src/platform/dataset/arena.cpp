/*
 * Implements the arena on Linux with anonymous mmap blocks aligned to huge pages. On other systems
 * create() gives null and addBlock fails, so callers fall back to the heap. Allocations bump a
 * block's `used` mark, and a new block is added when no existing block fits. shrink pulls back
 * only the latest allocation of a block. seal trims each block to its used part rounded up to huge
 * pages and drops empty blocks; the destructor unmaps the rest.
 */
#include "arena.h"

#include <algorithm>
#include <cstdint>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace dataset {
namespace {

constexpr std::size_t hugePage = std::size_t(2) << 20;
// Blocks are reserved generously: pages never written cost nothing, and seal() returns the
// unused rest, so one block normally holds a whole table.
constexpr std::size_t blockSize = std::size_t(256) << 20;

std::size_t roundUp(std::size_t n, std::size_t to)
{
    return (n + to - 1) / to * to;
}

} // namespace

#ifdef Q_OS_LINUX

std::shared_ptr<Arena> Arena::create()
{
    std::shared_ptr<Arena> arena(new Arena);
    if (!arena->addBlock(0))
        return nullptr;
    return arena;
}

Arena::~Arena()
{
    for (const Block &b : m_blocks)
        munmap(b.base, b.size);
}

bool Arena::addBlock(std::size_t minimum)
{
    // Example: a minimum of 300 MiB gives a 300 MiB block, already a multiple of 2 MiB. Any
    // request under 256 MiB gets a 256 MiB block.
    const std::size_t size = roundUp(std::max(minimum, blockSize), hugePage);
    // Over-map by one huge page to place the block on a huge-page boundary, then unmap the
    // unaligned head and tail.
    void *raw =
        mmap(nullptr, size + hugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (raw == MAP_FAILED)
        return false;
    char *start = static_cast<char *>(raw);
    // If mmap already returned an aligned address, nothing is cut from the head and the whole
    // extra huge page is cut from the tail.
    char *base = reinterpret_cast<char *>(roundUp(reinterpret_cast<std::uintptr_t>(start), hugePage));
    if (base > start)
        munmap(start, std::size_t(base - start));
    if (char *end = base + size; end < start + size + hugePage)
        munmap(end, std::size_t(start + size + hugePage - end));
    madvise(base, size, MADV_HUGEPAGE); // a hint: without it the block still works with small pages
    m_blocks.push_back(Block{base, size, 0});
    return true;
}

void Arena::seal()
{
    if (m_sealed)
        return;
    m_sealed = true;
    for (Block &b : m_blocks) {
        // A block with nothing used keeps 0 bytes: it is unmapped whole and then erased below.
        const std::size_t keep = roundUp(b.used, hugePage);
        if (keep < b.size) {
            munmap(b.base + keep, b.size - keep);
            b.size = keep;
        }
    }
    m_blocks.erase(std::remove_if(m_blocks.begin(), m_blocks.end(), [](const Block &b) { return b.size == 0; }),
                   m_blocks.end());
}

#else

std::shared_ptr<Arena> Arena::create()
{
    return nullptr;
}

Arena::~Arena() = default;

bool Arena::addBlock(std::size_t)
{
    return false;
}

void Arena::seal()
{
    m_sealed = true;
}

#endif

Arena::Block *Arena::blockWithRoom(std::size_t bytes, std::size_t alignment, std::size_t &start)
{
    // The first pass searches the existing blocks; if none fits, a block of at least `bytes` is
    // added. The second pass then finds it at offset 0. `start` holds the aligned offset within
    // the returned block.
    for (int attempt = 0; attempt < 2; ++attempt) {
        for (Block &b : m_blocks) {
            start = roundUp(b.used, alignment);
            // start <= size is tested first, so the subtraction cannot wrap when alignment rounds
            // past the block's end.
            if (start <= b.size && b.size - start >= bytes)
                return &b;
        }
        if (attempt == 0 && !addBlock(bytes))
            return nullptr;
    }
    return nullptr;
}

void *Arena::allocate(std::size_t bytes, std::size_t alignment)
{
    // A zero-byte request gets null, so the allocator takes it from the heap.
    if (m_sealed || bytes == 0)
        return nullptr;
    // Cache-line alignment keeps neighbouring columns from sharing a line.
    std::size_t start = 0;
    Block *b = blockWithRoom(bytes, std::max<std::size_t>(alignment, 64), start);
    if (!b)
        return nullptr;
    b->used = start + bytes;
    return b->base + start;
}

void *Arena::allocateRest(std::size_t minimum, std::size_t &bytes)
{
    if (m_sealed)
        return nullptr;
    std::size_t start = 0;
    Block *b = blockWithRoom(std::max<std::size_t>(minimum, 1), 64, start);
    if (!b)
        return nullptr;
    // The block is now full, so later allocations go to another block unless shrink returns this
    // buffer's tail.
    bytes = b->size - start;
    b->used = b->size;
    return b->base + start;
}

bool Arena::shrink(void *p, std::size_t oldBytes, std::size_t newBytes)
{
    if (m_sealed || newBytes > oldBytes)
        return false;
    char *c = static_cast<char *>(p);
    for (Block &b : m_blocks) {
        if (c >= b.base && c < b.base + b.size) {
            // Only the block's last allocation can shrink: its end must equal the block's used
            // mark.
            if (std::size_t(c - b.base) + oldBytes != b.used)
                return false;
            b.used -= oldBytes - newBytes;
            return true;
        }
    }
    return false;
}

bool Arena::owns(const void *p) const
{
    const char *c = static_cast<const char *>(p);
    for (const Block &b : m_blocks)
        if (c >= b.base && c < b.base + b.size)
            return true;
    return false;
}

qsizetype Arena::memoryBytes() const
{
    qsizetype bytes = 0;
    for (const Block &b : m_blocks)
        bytes += qsizetype(roundUp(b.used, hugePage));
    return bytes;
}

qsizetype Arena::usedBytes() const
{
    qsizetype bytes = 0;
    for (const Block &b : m_blocks)
        bytes += qsizetype(b.used);
    return bytes;
}

} // namespace dataset
