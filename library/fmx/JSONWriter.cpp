#include "library/fmx/JSONWriter.h"

#include <algorithm>
#include <array>

namespace {

// How each ASCII character appears inside a quoted text: itself, a short escape, or \uXXXX.
enum class Form : char { Plain, Short, Unicode };

struct CharForms {
    std::array<Form, 128> form{};
    std::array<char, 128> shortEscape{};
};

constexpr CharForms MakeForms() {
    CharForms forms;
    for (int c = 0; c < 128; ++c) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '!' || c == '$' || c == '\'' || c == '(' || c == ')' || c == '*' ||
                           c == '-' || c == '.' || c == '@' || c == '_' || c == '/';
        forms.form[c] = plain ? Form::Plain : Form::Unicode;
    }
    const std::pair<char, char> shorts[] = {{'\b', 'b'}, {'\t', 't'}, {'\n', 'n'}, {'\f', 'f'},
                                            {'\r', 'r'}, {'"', '"'},  {'\\', '\\'}};
    for (const auto& [c, escape] : shorts) {
        forms.form[std::size_t(c)] = Form::Short;
        forms.shortEscape[std::size_t(c)] = escape;
    }
    return forms;
}

constexpr CharForms Forms = MakeForms();
constexpr char HexDigits[] = "0123456789ABCDEF";

} // namespace

void JSONWriter::grow(qsizetype n) {
    FBuffer.resize(std::max({FCapacity * 2, FSize + n, qsizetype(256)}));
    FData = FBuffer.data();
    FCapacity = FBuffer.size();
}

void JSONWriter::spaces(int count) {
    if (count <= 0)
        return;
    std::fill_n(room(std::size_t(count)), count, ' ');
    FSize += count;
}

void JSONWriter::quote(QStringView text) {
    // Runs of a bounded length, so that reserving for the longest form of each character stays small.
    constexpr qsizetype run = 4096;
    put('"');
    char16_t previous = 0;
    for (qsizetype from = 0; from < text.size(); from += run)
        quoteRun(text.mid(from, run), previous);
    put('"');
}

void JSONWriter::quoteRun(QStringView text, char16_t& previous) {
    // Six bytes is the longest form of a character: with that reserved the loop needs no checks.
    char* const start = room(std::size_t(text.size()) * 6);
    char* out = start;
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        const Form form = c < 128 ? Forms.form[c] : Form::Unicode;
        if (form == Form::Plain) {
            // Keeps "</" out of the text, so it can sit inside an HTML script block.
            if (c == '/' && previous == '<')
                *out++ = '\\';
            *out++ = char(c);
        } else if (form == Form::Short) {
            *out++ = '\\';
            *out++ = Forms.shortEscape[c];
        } else {
            *out++ = '\\';
            *out++ = 'u';
            *out++ = HexDigits[c >> 12];
            *out++ = HexDigits[(c >> 8) & 15];
            *out++ = HexDigits[(c >> 4) & 15];
            *out++ = HexDigits[c & 15];
        }
        previous = c;
    }
    FSize += out - start;
}

QByteArray JSONWriter::takeBytes() {
    FBuffer.truncate(FSize);
    FData = nullptr;
    FSize = FCapacity = 0;
    return std::move(FBuffer);
}
