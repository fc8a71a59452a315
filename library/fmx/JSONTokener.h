#pragma once
// The lenient reader of JSON text: besides standard JSON it takes comments, single quotes, bare
// words, "=" or "=>" after names, ";" between members, trailing separators and empty array entries.
// One tokenizer per parse, used by the thread running that parse.

#include "library/fmx/JSON.h"
#include "library/fmx/JSONArena.h"

#include <array>
#include <cstdint>
#include <vector>

class JSONTokener final : public TZAbstractObject {
public:
    // With an arena, the values read are placed in it; the arena must outlive them.
    explicit JSONTokener(const QString& s, JSONArena* arena = nullptr);

    // Positions are 1-based: myIndex is the position of the next character to read.
    int position() const { return myIndex; }
    bool more() const { return myIndex <= FLength + 1; }
    // NUL once past the end; the first NUL still advances, so back() returns onto the end.
    QChar next() {
        if (myIndex <= FLength)
            return FData[myIndex++ - 1];
        if (myIndex == FLength + 1)
            ++myIndex;
        return QChar(0);
    }
    QString next(int n);
    void back() {
        if (myIndex > 1)
            --myIndex;
    }
    // The next character that is neither white space nor inside a comment; NUL at the end.
    QChar nextClean() {
        if (myIndex <= FLength) {
            const QChar c = FData[myIndex - 1];
            if (c > QChar(' ') && c != '/' && c != '#') {
                ++myIndex;
                return c;
            }
        }
        return nextCleanAfterSpace();
    }
    // Where the member lists of the containers read are kept: the arena, or the heap without one.
    std::pmr::memory_resource* memory() const;
    // The text of a string whose opening quote has been read.
    QString nextString(QChar quote);
    ZValue nextValue();
    // The text of the value that stands as the name of an object's entry at `position`, and its hash
    // with letter case folded. With an arena, a quoted name is copied there once per document and
    // handed out as a view of that copy, valid as long as the arena.
    QString nextName(std::uint32_t& hash, std::size_t position);
    ParseException syntaxError(const QString& message) const;

    // Containers of one nesting level tend to have as many entries as their previous sibling:
    // openContainer gives that count as a hint, closeContainer records the container's own.
    std::size_t openContainer();
    void closeContainer(std::size_t entries);

    QString className() const override;
    QString toString() const override;

private:
    // nextClean where the next character may be white space or start a comment.
    QChar nextCleanAfterSpace();
    void skipLine();
    // Advances over characters that need no unescaping inside a string.
    void skipPlainRun(QChar quote);
    ZValue wordValue(QStringView word);
    // A new value, in the arena when there is one.
    template <class T, class... Args> ZValue make(Args&&... args) {
        if (!FArena)
            return ZValue(new T(std::forward<Args>(args)...));
        T* value = new (FArena->allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
        value->FInArena = true;
        return ZValue(value);
    }
    struct SharedName {
        const QChar* data = nullptr;
        qsizetype size = -1;
        quint64 key = 0;
        std::uint32_t hash = 0;
        // The quote of a name read without escapes, which therefore holds none of the characters
        // that end a string; NUL for any other name.
        QChar quote;
    };
    // A name's one copy in the arena, with its folded hash.
    const SharedName& sharedName(QStringView text);
    // The name the entry at `position` of the last object read at the current depth had: objects
    // of one array tend to repeat their names in order. Absent without an arena.
    SharedName* previousName(std::size_t position);
    // Whether the text from myIndex on is that name followed by the quote.
    bool startsWithName(const SharedName& name, QChar quote) const;
    // Reads a string whose opening quote has been read into FText, undoing its escapes.
    void readString(QChar quote);
    // The character of a \u escape whose "u" has been read.
    QChar unicodeEscape();
    // The string value whose opening quote has been read.
    ZValue nextStringValue(QChar quote);
    // A string value, its text kept by the arena when there is one.
    ZValue stringValue(QStringView text);

    JSONArena* const FArena;
    int myIndex = 1;
    const QString mySource;
    const QChar* const FData;
    const int FLength;
    std::array<SharedName, 1024> FNames;
    std::vector<std::vector<SharedName>> FPreviousNames;
    std::vector<QChar> FText;
    std::vector<std::size_t> FSizes;
    std::size_t FDepth = 0;
};
