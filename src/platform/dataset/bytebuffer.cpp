/*
 * Manages the storage behind ByteBuffer: heap copies, moves, and the growing and shrinking of its
 * room. `m_inArena` decides who owns `m_data`: heap blocks are freed or reallocated, while arena
 * memory is only dropped and stays with the arena. `grow` first asks the arena for a block and
 * falls back to the heap when there is none. `squeeze` hands unused room back to whichever of the
 * two holds it.
 */
#include "bytebuffer.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace dataset {

ByteBuffer::ByteBuffer(const ByteBuffer &other)
{
    if (other.m_size == 0)
        return;
    m_data = static_cast<char *>(std::malloc(other.m_size));
    if (!m_data)
        throw std::bad_alloc();
    std::memcpy(m_data, other.m_data, other.m_size);
    m_size = m_capacity = other.m_size;
}

ByteBuffer &ByteBuffer::operator=(const ByteBuffer &other)
{
    if (this != &other)
        *this = ByteBuffer(other);
    return *this;
}

ByteBuffer::ByteBuffer(ByteBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)), m_inArena(std::exchange(other.m_inArena, false)),
      m_arena(std::move(other.m_arena))
{}

ByteBuffer &ByteBuffer::operator=(ByteBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_inArena = std::exchange(other.m_inArena, false);
        m_arena = std::move(other.m_arena);
    }
    return *this;
}

ByteBuffer::~ByteBuffer()
{
    release();
}

void ByteBuffer::release()
{
    if (!m_inArena)
        std::free(m_data);
    m_data = nullptr;
    m_size = m_capacity = 0;
    m_inArena = false;
}

void ByteBuffer::grow(std::size_t n)
{
    const std::size_t needed = m_size + n;
    if (m_arena) {
        std::size_t room = 0;
        // Asks for at least double the current room so that repeated appends do not regrow each
        // time; the arena reports in `room` how much it gave, and that becomes the capacity.
        if (void *p = m_arena->allocateRest(std::max(needed, m_capacity * 2), room)) {
            if (m_size > 0) // an empty buffer has no bytes yet, and memcpy takes no null source
                std::memcpy(p, m_data, m_size);
            if (!m_inArena)
                std::free(m_data); // what the arena held stays there until the arena goes
            m_data = static_cast<char *>(p);
            m_capacity = room;
            m_inArena = true;
            return;
        }
    }
    // Heap growth, also taken when the arena gives nothing: an empty buffer appending 10 bytes
    // gets max(10, 0, 256) = 256 bytes.
    const std::size_t capacity = std::max({needed, m_capacity * 2, std::size_t(256)});
    char *p = nullptr;
    if (m_inArena) {
        // Arena memory cannot be passed to realloc, so its bytes are copied into a fresh heap
        // block.
        p = static_cast<char *>(std::malloc(capacity));
        if (p && m_size > 0)
            std::memcpy(p, m_data, m_size);
    } else {
        p = static_cast<char *>(std::realloc(m_data, capacity));
    }
    if (!p)
        throw std::bad_alloc();
    m_data = p;
    m_capacity = capacity;
    m_inArena = false;
}

void ByteBuffer::squeeze()
{
    if (m_capacity == m_size)
        return;
    if (m_inArena) {
        // The arena decides whether the room can be cut; when it refuses, the capacity stays as it
        // was.
        if (m_arena->shrink(m_data, m_capacity, m_size))
            m_capacity = m_size;
        return;
    }
    if (m_size == 0) {
        release();
        return;
    }
    if (char *p = static_cast<char *>(std::realloc(m_data, m_size))) {
        m_data = p;
        m_capacity = m_size;
    }
}

} // namespace dataset
