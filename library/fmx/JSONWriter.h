#pragma once
// The buffer a JSON text is written into: one growing block filled in runs. Every character beyond
// plain ASCII is written as an escape, so the bytes are at once Latin-1, ASCII and UTF-8.
// One writer per text, used by the thread writing it.

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <algorithm>
#include <string_view>

class JSONWriter final {
public:
    JSONWriter() = default;
    JSONWriter(const JSONWriter&) = delete;
    JSONWriter& operator=(const JSONWriter&) = delete;

    void put(char c) {
        if (FSize == FCapacity)
            grow(1);
        FData[FSize++] = c;
    }
    void put(std::string_view text) {
        char* out = room(text.size());
        std::copy(text.begin(), text.end(), out);
        FSize += qsizetype(text.size());
    }
    void spaces(int count);
    // The text as a quoted JSON string.
    void quote(QStringView text);

    // Space for at least n more bytes; advance() then counts the bytes written there.
    char* room(std::size_t n) {
        if (FSize + qsizetype(n) > FCapacity)
            grow(qsizetype(n));
        return FData + FSize;
    }
    void advance(qsizetype n) { FSize += n; }

    QByteArray takeBytes();
    QString takeString() const { return QString::fromLatin1(FData, FSize); }

private:
    void grow(qsizetype n);
    void quoteRun(QStringView text, char16_t& previous);

    QByteArray FBuffer;
    char* FData = nullptr;
    qsizetype FSize = 0;
    qsizetype FCapacity = 0;
};
