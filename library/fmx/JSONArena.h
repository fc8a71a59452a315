#pragma once
// Memory for the values of one parsed tree and for their member lists, handed out in runs and
// released at once with the tree's root, so that parsing a large document costs a few allocations
// instead of several per value. Belongs to the tree that owns it, and so to that tree's thread.

#include "library/fmx/JSONTextBlocks.h"

#include <memory_resource>

class JSONArena final : public std::pmr::monotonic_buffer_resource {
public:
    JSONArena() : monotonic_buffer_resource(InitialSize) {}

    // Where the tree's string values keep their texts.
    JSONTextBlocks& texts() { return FTexts; }

private:
    JSONTextBlocks FTexts;

    // Runs grow with the document, so that small answers stay small and large ones take few runs.
    static constexpr std::size_t InitialSize = 2048;
};
