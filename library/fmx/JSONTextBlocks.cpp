/*
 * Fills reference-counted Qt string blocks from front to back: place() copies a text in behind the
 * last one, and allocate() adds blocks, each holding one count until the destructor drops it.
 */
#include "library/fmx/JSONTextBlocks.h"

#include <algorithm>

JSONTextBlocks::~JSONTextBlocks() {
    // A block that a QString still counts survives here, and the last such string frees it.
    for (Block* block : FBlocks)
        if (!block->deref())
            Block::deallocate(block);
}

QString::DataPointer JSONTextBlocks::place(QStringView text, qsizetype atMost) {
    const qsizetype needed = text.size() + 1;
    Block* block = FCurrent;
    char16_t* at = FNext;
    // A long text leaves FCurrent, FNext and FRoom alone, so short texts go on filling the current
    // block.
    if (needed > LongestShared) {
        at = allocate(needed);
        block = FBlocks.back();
    } else {
        if (needed > FRoom) {
            at = allocate(std::max(needed, std::min(BlockSize, atMost)));
            block = FCurrent = FBlocks.back();
            FRoom = block->allocatedCapacity();
        }
        FNext = at + needed;
        FRoom -= needed;
    }
    std::copy_n(text.utf16(), text.size(), at);
    at[text.size()] = u'\0';
    return QString::DataPointer(block, at, text.size());
}

char16_t* JSONTextBlocks::allocate(qsizetype capacity) {
    // Room first, so that a block is never left uncounted.
    if (FBlocks.size() == FBlocks.capacity())
        FBlocks.reserve(std::max<std::size_t>(8, FBlocks.size() * 2));
    const auto [block, data] = Block::allocate(capacity);
    Q_CHECK_PTR(block);
    FBlocks.push_back(block);
    return data;
}
