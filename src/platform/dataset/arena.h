#pragma once

#include <QtGlobal>
#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace dataset {

/// Memory for the cells of one large decoded table. A server answer of tens of megabytes
/// otherwise costs thousands of page faults as its columns are first written, which on a
/// virtual machine takes about as long as reading the JSON. The arena takes memory from the
/// system in large blocks backed by huge pages where the system offers them (Linux
/// transparent huge pages), hands it out in order, and gives it back all at once when the
/// last column using it goes. Without such support `create()` gives null and columns use the
/// ordinary heap.
///
/// One thread fills an arena; once sealed it only answers `owns`, from any thread.
class Arena
{
public:
    /// A new arena, or null where the system offers no suitable memory.
    static std::shared_ptr<Arena> create();
    ~Arena();
    Arena(const Arena &) = delete;
    Arena &operator=(const Arena &) = delete;

    /// Memory for `bytes` bytes aligned to `alignment` (a power of two); null once sealed or when
    /// the system refuses, and the caller then uses the heap.
    void *allocate(std::size_t bytes, std::size_t alignment);
    /// For a buffer whose final size is not known yet: the whole rest of a block, at least
    /// `minimum` bytes, its size in `bytes`. Pages are taken from the system only as they are
    /// written, and `shrink` gives back what the buffer does not use. Null once sealed.
    void *allocateRest(std::size_t minimum, std::size_t &bytes);
    /// Gives back the end of the latest allocation `p` of `oldBytes`, keeping `newBytes`.
    /// False (and nothing changes) when `p` is not the latest allocation of its block or the
    /// arena is sealed.
    bool shrink(void *p, std::size_t oldBytes, std::size_t newBytes);
    /// True when `p` was handed out by this arena.
    bool owns(const void *p) const;
    /// Stops handing out memory and returns the unused rest of the blocks to the system.
    void seal();
    /// Bytes the arena keeps in memory: what was handed out, rounded up to whole huge pages.
    qsizetype memoryBytes() const;
    /// Bytes handed out.
    qsizetype usedBytes() const;

private:
    struct Block
    {
        char *base;
        std::size_t size;
        std::size_t used;
    };

    Arena() = default;
    bool addBlock(std::size_t minimum);
    Block *blockWithRoom(std::size_t bytes, std::size_t alignment, std::size_t &start);

    std::vector<Block> m_blocks;
    bool m_sealed = false;
};

/// A std::allocator replacement that takes memory from an arena while the arena hands it out,
/// and from the heap otherwise (no arena, sealed arena, or a copy of a container). Freeing
/// arena memory is left to the arena. Elements created without a value stay uninitialised,
/// so that growing a byte buffer does not write (and bring into memory) room it may never use.
template <typename T> class ArenaAllocator
{
public:
    using value_type = T;
    using propagate_on_container_copy_assignment = std::false_type;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    ArenaAllocator() = default;
    explicit ArenaAllocator(std::shared_ptr<Arena> arena) : m_arena(std::move(arena)) {}
    template <typename U> ArenaAllocator(const ArenaAllocator<U> &other) noexcept : m_arena(other.arena()) {}

    T *allocate(std::size_t n)
    {
        if (m_arena)
            if (void *p = m_arena->allocate(n * sizeof(T), alignof(T)))
                return static_cast<T *>(p);
        return std::allocator<T>().allocate(n);
    }
    void deallocate(T *p, std::size_t n)
    {
        if (!m_arena || !m_arena->owns(p))
            std::allocator<T>().deallocate(p, n);
    }
    template <typename U> void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
    /// A copied container lives on the heap, independent of this arena.
    ArenaAllocator select_on_container_copy_construction() const { return ArenaAllocator(); }

    const std::shared_ptr<Arena> &arena() const { return m_arena; }
    template <typename U> bool operator==(const ArenaAllocator<U> &other) const { return m_arena == other.arena(); }

private:
    std::shared_ptr<Arena> m_arena;
};

/// A vector whose storage may come from an arena.
template <typename T> using CellVector = std::vector<T, ArenaAllocator<T>>;

} // namespace dataset
