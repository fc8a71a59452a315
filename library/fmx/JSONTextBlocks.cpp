#include "library/fmx/JSONTextBlocks.h"

#include <algorithm>

JSONTextBlocks::~JSONTextBlocks() {
    retire();
}

QString JSONTextBlocks::copy(QStringView text, qsizetype atMost) {
    const qsizetype needed = text.size() + 1;
    if (needed > LongestShared)
        return text.toString();
    if (needed > FRoom)
        start(std::max(needed, std::min(BlockSize, atMost)));
    char16_t* const at = FNext;
    std::copy_n(text.utf16(), text.size(), at);
    at[text.size()] = u'\0';
    FNext += needed;
    FRoom -= needed;
    --FSpareCounts;
    return QString(QString::DataPointer(FBlock, at, text.size()));
}

void JSONTextBlocks::start(qsizetype capacity) {
    retire();
    const auto [block, data] = QTypedArrayData<char16_t>::allocate(capacity);
    Q_CHECK_PTR(block);
    FBlock = block;
    FNext = data;
    FRoom = block->allocatedCapacity();
    FSpareCounts = int(FRoom);
    // One more for this holder, so that the block stays while values may still be taken from it.
    FBlock->ref_.storeRelaxed(FSpareCounts + 1);
}

void JSONTextBlocks::retire() {
    if (!FBlock)
        return;
    const int held = FSpareCounts + 1;
    if (FBlock->ref_.fetchAndSubOrdered(held) == held)
        QTypedArrayData<char16_t>::deallocate(FBlock);
    FBlock = nullptr;
    FNext = nullptr;
    FRoom = 0;
    FSpareCounts = 0;
}
