#pragma once
// The texts of the string values one parse reads, copied side by side into blocks that the values
// share, so that a value costs no allocation of its own and its release only drops the count of a
// block that stays in cache. Each value is a QString like any other: it is terminated, it detaches
// before it changes while the block is shared, and a value that outlives its tree keeps its block
// alive. Used by the thread running the parse.

#include <QString>
#include <QStringView>

class JSONTextBlocks final {
public:
    JSONTextBlocks() = default;
    ~JSONTextBlocks();
    Q_DISABLE_COPY_MOVE(JSONTextBlocks)

    // The text as a value. `atMost` bounds the characters every text still to come takes with its
    // terminator (the rest of the document), so that a small document takes a small block.
    QString copy(QStringView text, qsizetype atMost);

private:
    void start(qsizetype capacity);
    // Drops the counts held for values not handed out, freeing the block when no value holds it.
    void retire();

    // A block holds many values, yet one long text would waste most of it.
    static constexpr qsizetype BlockSize = 16384;
    static constexpr qsizetype LongestShared = 512;

    QTypedArrayData<char16_t>* FBlock = nullptr;
    char16_t* FNext = nullptr;
    qsizetype FRoom = 0;
    // Counts taken on the block in advance, one per character, so that handing out a value needs
    // no atomic operation: a block never holds more values than characters.
    int FSpareCounts = 0;
};
