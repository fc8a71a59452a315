#pragma once
// The lenient reader of JSON text: besides standard JSON it takes comments, single quotes, bare
// words, "=" or "=>" after names, ";" between members, trailing separators and empty array entries.
// One tokenizer per parse, used by the thread running that parse.

#include "library/fmx/JSON.h"

#include <array>
#include <vector>

class JSONTokener final : public TZAbstractObject {
public:
    explicit JSONTokener(const QString& s);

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
    QChar nextClean();
    // The text of a string whose opening quote has been read.
    QString nextString(QChar quote);
    ZValue nextValue();
    // The text of the value that stands as a member name.
    QString nextName();
    ParseException syntaxError(const QString& message) const;

    // Containers of one nesting level tend to have as many entries as their previous sibling:
    // openContainer gives that count as a hint, closeContainer records the container's own.
    std::size_t openContainer();
    void closeContainer(std::size_t entries);

    QString className() const override;
    QString toString() const override;

private:
    void skipLine();
    // Advances over characters that need no unescaping inside a string.
    void skipPlainRun(QChar quote);
    ZValue wordValue(QStringView word) const;
    // The one copy of a name that repeats in every row of an array.
    QString intern(QStringView name);

    int myIndex = 1;
    const QString mySource;
    const QChar* const FData;
    const int FLength;
    std::array<QString, 256> FNames;
    std::vector<std::size_t> FSizes;
    std::size_t FDepth = 0;
};
