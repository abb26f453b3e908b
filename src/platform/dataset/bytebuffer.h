#pragma once

#include "arena.h"

#include <QtGlobal>
#include <algorithm>
#include <cstring>
#include <memory>

namespace dataset {

/// The bytes of a text column, appended cell by cell while a decoder fills the column.
/// Its room is never initialised, and in an arena it takes the rest of the arena's block as
/// room, written only as far as text arrives, and gives back what it did not use (`squeeze`):
/// the text is written once, where it stays, without growing by copies.
class ByteBuffer
{
public:
    ByteBuffer() = default;
    /// An empty buffer that takes its room from `arena` while the arena hands out memory.
    explicit ByteBuffer(std::shared_ptr<Arena> arena) : m_arena(std::move(arena)) {}
    /// A copy lives on the heap and holds exactly the bytes in use.
    ByteBuffer(const ByteBuffer &other);
    ByteBuffer &operator=(const ByteBuffer &other);
    ByteBuffer(ByteBuffer &&other) noexcept;
    ByteBuffer &operator=(ByteBuffer &&other) noexcept;
    ~ByteBuffer();

    const char *data() const { return m_data; }
    std::size_t size() const { return m_size; }
    /// Heap bytes the buffer keeps (its room included while it has not been squeezed).
    std::size_t memoryBytes() const { return m_capacity; }

    /// Appends bytes, growing the room when needed.
    void append(const char *bytes, std::size_t n)
    {
        if (m_capacity - m_size < n)
            grow(n);
        copyBytes(m_data + m_size, bytes, n);
        m_size += n;
    }
    /// Drops the bytes after the first `n`.
    void truncate(std::size_t n) { m_size = std::min(m_size, n); }
    /// Gives back the room past the bytes in use.
    void squeeze();

private:
    void grow(std::size_t n);
    void release();

    // Most cells are short codes and names: a few fixed-size moves beat a call to memcpy.
    static void copyBytes(char *to, const char *from, std::size_t n)
    {
        struct Block16
        {
            char bytes[16];
        };
        if (n > 32) {
            std::memcpy(to, from, n);
        } else if (n >= 16) {
            Block16 head, tail;
            std::memcpy(&head, from, 16);
            std::memcpy(&tail, from + n - 16, 16);
            std::memcpy(to, &head, 16);
            std::memcpy(to + n - 16, &tail, 16);
        } else if (n >= 8) {
            quint64 head, tail;
            std::memcpy(&head, from, 8);
            std::memcpy(&tail, from + n - 8, 8);
            std::memcpy(to, &head, 8);
            std::memcpy(to + n - 8, &tail, 8);
        } else if (n >= 4) {
            quint32 head, tail;
            std::memcpy(&head, from, 4);
            std::memcpy(&tail, from + n - 4, 4);
            std::memcpy(to, &head, 4);
            std::memcpy(to + n - 4, &tail, 4);
        } else if (n > 0) {
            to[0] = from[0];
            to[n / 2] = from[n / 2];
            to[n - 1] = from[n - 1];
        }
    }

    char *m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
    bool m_inArena = false; // m_data belongs to m_arena, not to the heap
    std::shared_ptr<Arena> m_arena;
};

} // namespace dataset
