#pragma once

// Block pools: records come from blocks of a fixed number of slots, with a free list; all
// blocks of a pool are released as soon as its last record is released.

#include "omrik_export.h"

#include <cstddef>
#include <cstdint>

namespace omrik {

// Records per block and the fatal numbers reported when a block cannot be obtained.
constexpr int NODE_BLOCK = 100, NODE_POOL_FATAL = 12;
constexpr int ELEMENT_BLOCK = 100, ELEMENT_POOL_FATAL = 13;
constexpr int FRONT_EDGE_BLOCK = 50, FRONT_EDGE_POOL_FATAL = 9;
constexpr int CHUNK_BLOCK = 100, CHUNK_POOL_FATAL = 18;
constexpr int CELL_BLOCK = 50, CELL_POOL_FATAL = 11;

struct Pool {
    std::size_t record_size; // at least a pointer: a free record holds the free-list link
    int per_block;
    std::int32_t fatal;
    void* blocks = nullptr;    // newest first; each block starts with the link to the next
    void* free_list = nullptr; // link in the first bytes of each free record
    int next_slot = 0;
    int live = 0;
    int block_count = 0;
};

constexpr Pool make_pool(std::size_t record_size, int per_block, std::int32_t fatal) {
    constexpr std::size_t align = alignof(std::max_align_t);
    const std::size_t size = record_size < sizeof(void*) ? sizeof(void*) : record_size;
    Pool pool{(size + align - 1) / align * align, per_block, fatal};
    return pool;
}
// A record with all bytes 0, or null after reporting the pool's fatal number.
OMRIK_EXPORT void* pool_alloc(Pool& pool);
OMRIK_EXPORT void pool_release(Pool& pool, void* record);
// Releases every block at once, whatever is live (used when a context is replaced).
OMRIK_EXPORT void pool_clear(Pool& pool);

// Where the mesher obtains and returns memory: blocks and the records allocated one by one.
using AllocateFunction = void* (*)(std::size_t);
using FreeFunction = void (*)(void*);
OMRIK_EXPORT void set_allocator(AllocateFunction allocate, FreeFunction release);
OMRIK_EXPORT void* mesher_alloc(std::size_t size);
OMRIK_EXPORT void mesher_free(void* memory);

} // namespace omrik
