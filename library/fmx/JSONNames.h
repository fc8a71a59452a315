#pragma once
// How member names are hashed and compared ignoring letter case, shared by the object that looks
// them up and the reader that fills it. Works on UTF-16 names and on Latin-1 ones (a name written as
// a literal in the code), giving the same answers as Qt's case-insensitive comparison. Any thread.

#include <QString>
#include <QStringView>
#include <cstdint>

namespace JSONNames {

// A hash of the name with its letters case-folded one at a time, so that names that compare equal
// ignoring letter case hash alike, with no folded copy of the name made.
template <class View> std::uint32_t foldedHash(View name) {
    std::uint32_t hash = 2166136261u;
    const auto mix = [&hash](char32_t c) { hash = (hash ^ std::uint32_t(c)) * 16777619u; };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (c < 0x80) {
            mix(c >= u'A' && c <= u'Z' ? char32_t(c | 0x20) : char32_t(c));
        } else if (QChar::isHighSurrogate(c) && i + 1 < name.size() && QChar::isLowSurrogate(name[i + 1].unicode())) {
            mix(QChar::toCaseFolded(QChar::surrogateToUcs4(c, name[i + 1].unicode())));
            ++i;
        } else {
            mix(QChar::toCaseFolded(char32_t(c)));
        }
    }
    return hash;
}

// Whether the names are equal ignoring letter case. ASCII is compared in place; other letters are
// folded one at a time, and a name with surrogates is left to Qt, which folds whole code points.
template <class View> bool sameName(QStringView name, View key) {
    if (name.size() != key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const char16_t a = name[i].unicode();
        const char16_t b = key[i].unicode();
        if (a == b)
            continue;
        if ((a | b) < 0x80) {
            const char16_t lower = a | 0x20;
            if (lower != (b | 0x20) || lower < u'a' || lower > u'z')
                return false;
        } else if (QChar::isSurrogate(a) || QChar::isSurrogate(b)) {
            return name.compare(key, Qt::CaseInsensitive) == 0;
        } else if (QChar::toCaseFolded(char32_t(a)) != QChar::toCaseFolded(char32_t(b))) {
            return false;
        }
    }
    return true;
}

} // namespace JSONNames
