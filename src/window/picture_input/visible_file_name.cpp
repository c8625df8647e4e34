#include "visible_file_name.h"

#include <cstdint>
#include <optional>

namespace niteiru {

namespace {

struct DecodedCharacter {
    char32_t value;
    int length;
};

// The character that well-formed UTF-8 encodes at `at`, or nothing where the
// bytes there are not one: overlong forms, surrogates and values past
// U+10FFFF are not.
std::optional<DecodedCharacter> characterAt(const QByteArray& bytes, qsizetype at) {
    const auto byte = [&bytes](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) {
        return DecodedCharacter{lead, 1};
    }
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1Fu;
        smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0Fu;
        smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07u;
        smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (at + length > bytes.size()) {
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + i);
        if ((next & 0xC0u) != 0x80u) {
            return std::nullopt;
        }
        value = (value << 6) | (next & 0x3Fu);
    }
    if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return std::nullopt;
    }
    return DecodedCharacter{value, length};
}

// Characters that a text shows as nothing or as something else: C0 and C1
// controls, the line and paragraph separators, and the marks, embeddings,
// overrides and isolates that turn the direction of what follows.
bool needsEscape(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x2028 && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
           c == 0xFEFF;
}

QString hex(unsigned value, int digits) {
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0'));
}

QString escaped(char32_t c) {
    switch (c) {
    case '\a':
        return QStringLiteral("\\a");
    case '\b':
        return QStringLiteral("\\b");
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\v':
        return QStringLiteral("\\v");
    case '\f':
        return QStringLiteral("\\f");
    case '\r':
        return QStringLiteral("\\r");
    default:
        break;
    }
    if (c < 0x80) {
        return QStringLiteral("\\x") + hex(c, 2);
    }
    return QStringLiteral("\\u") + hex(c, 4);
}

} // namespace

QString visibleFileName(const QByteArray& bytes) {
    QString text;
    text.reserve(bytes.size());
    qsizetype at = 0;
    while (at < bytes.size()) {
        const std::optional<DecodedCharacter> character = characterAt(bytes, at);
        if (!character) {
            text += QStringLiteral("\\x") + hex(static_cast<std::uint8_t>(bytes[at]), 2);
            ++at;
            continue;
        }
        if (character->value == '\\') {
            text += QStringLiteral("\\\\");
        } else if (needsEscape(character->value)) {
            text += escaped(character->value);
        } else {
            const char32_t value = character->value;
            text += QString::fromUcs4(&value, 1);
        }
        at += character->length;
    }
    return text;
}

} // namespace niteiru
