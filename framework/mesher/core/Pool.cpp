/*
 * Hands out zeroed fixed-size records from larger blocks and takes them back on a free list.
 * pool_alloc prefers a released record, then the next slot of the newest block, then a new block.
 * Releasing the last live record frees all blocks.
 */
#include "framework/mesher/core/Pool.h"

#include "framework/mesher/core/Messages.h"

#include <cstdlib>
#include <cstring>

namespace omrik {

namespace {
AllocateFunction allocate_function = std::malloc;
FreeFunction free_function = std::free;

// Room for the link to the next block, widened so that the first record after it keeps the
// strictest standard alignment.
constexpr std::size_t header_size = alignof(std::max_align_t) > sizeof(void*) ? alignof(std::max_align_t)
                                                                              : sizeof(void*);

void*& link_of(void* memory) {
    return *static_cast<void**>(memory);
}
} // namespace

void set_allocator(AllocateFunction allocate, FreeFunction release) {
    allocate_function = allocate ? allocate : std::malloc;
    free_function = release ? release : std::free;
}

void* mesher_alloc(std::size_t size) {
    return allocate_function(size);
}

void mesher_free(void* memory) {
    if (memory)
        free_function(memory);
}

void* pool_alloc(Pool& pool) {
    void* record = nullptr;
    if (pool.free_list) {
        record = pool.free_list;
        pool.free_list = link_of(record);
    } else {
        // Slot 0 means that there is no block yet or that the newest one has been used to its end.
        if (pool.next_slot == 0) {
            void* block =
                mesher_alloc(header_size + pool.record_size * static_cast<std::size_t>(pool.per_block));
            if (!block) {
                report(pool.fatal);
                return nullptr;
            }
            link_of(block) = pool.blocks;
            pool.blocks = block;
            ++pool.block_count;
        }
        record = static_cast<char*>(pool.blocks) + header_size +
                 pool.record_size * static_cast<std::size_t>(pool.next_slot);
        if (++pool.next_slot == pool.per_block)
            pool.next_slot = 0;
    }
    ++pool.live;
    std::memset(record, 0, pool.record_size);
    return record;
}

void pool_clear(Pool& pool) {
    while (pool.blocks) {
        void* next = link_of(pool.blocks);
        mesher_free(pool.blocks);
        pool.blocks = next;
    }
    // Free records lie inside the blocks just freed, so their list must go too.
    pool.free_list = nullptr;
    pool.next_slot = 0;
    pool.live = 0;
    pool.block_count = 0;
}

void pool_release(Pool& pool, void* record) {
    if (!record)
        return;
    link_of(record) = pool.free_list;
    pool.free_list = record;
    if (--pool.live <= 0)
        pool_clear(pool);
}

} // namespace omrik
