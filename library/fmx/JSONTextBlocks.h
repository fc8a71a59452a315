#pragma once
// The texts of a parsed tree's string values, copied side by side into blocks that this holder
// counts once for all of them, so that a value costs neither an allocation nor a count of its own,
// when it is built or when it is freed. A copy of a value taken out of the tree is an ordinary
// QString that counts the block, which it keeps alive after the tree is gone. Belongs to the tree
// that owns it, and so to that tree's thread.

#include <QString>
#include <QStringView>
#include <vector>

class JSONTextBlocks final {
public:
    JSONTextBlocks() = default;
    ~JSONTextBlocks();
    Q_DISABLE_COPY_MOVE(JSONTextBlocks)

    // A terminated copy of the text, valid while this holder lives; it does not count its block.
    // `atMost` bounds the characters that every text still to come takes with its terminator (the
    // rest of the document), so that a small document takes a small block.
    QString::DataPointer place(QStringView text, qsizetype atMost);

private:
    using Block = QTypedArrayData<char16_t>;
    // A new block that this holder counts, and where its characters start.
    char16_t* allocate(qsizetype capacity);

    // A block holds many values, yet one long text would waste most of one: it takes its own.
    static constexpr qsizetype BlockSize = 16384;
    static constexpr qsizetype LongestShared = 512;

    std::vector<Block*> FBlocks;
    // The block short texts go to, and where the next one starts in it.
    Block* FCurrent = nullptr;
    char16_t* FNext = nullptr;
    qsizetype FRoom = 0;
};
