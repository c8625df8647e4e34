#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QtGlobal>

#include <cstdint>
#include <optional>

namespace niteiru {

// The bytes of a picture file, reached through its device by seeks and reads
// of a bounded length, so that a header is read without the rest of a file of
// any size. The device must be open for reading and not sequential; the
// reads move its position.
class PictureBytes {
public:
    explicit PictureBytes(QIODevice& device) : m_device(device), m_size(device.size()) {}

    [[nodiscard]] qint64 size() const { return m_size; }

    // The `length` bytes from `offset`, or those before the end of the file,
    // or none where the device fails.
    [[nodiscard]] QByteArray read(qint64 offset, qint64 length) const;

private:
    QIODevice& m_device;
    qint64 m_size;
};

// The bytes of a file one after another from an offset, read in blocks.
class ByteStream {
public:
    ByteStream(const PictureBytes& bytes, qint64 offset) : m_bytes(bytes), m_blockStart(offset) {}

    // The next byte, or nothing at the end of the file.
    [[nodiscard]] std::optional<std::uint8_t> next() {
        if (m_at == m_block.size() && !refill()) {
            return std::nullopt;
        }
        return static_cast<std::uint8_t>(m_block[m_at++]);
    }

    // Passes over `count` bytes; false when the file ends first.
    [[nodiscard]] bool skip(qint64 count);

    // The offset of the byte that next() gives.
    [[nodiscard]] qint64 position() const { return m_blockStart + m_at; }

private:
    bool refill();

    const PictureBytes& m_bytes;
    qint64 m_blockStart;
    QByteArray m_block;
    qsizetype m_at = 0;
};

// Whole numbers stored in `bytes` from `at`, which must hold them.
[[nodiscard]] inline std::uint32_t littleEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

[[nodiscard]] inline std::uint32_t bigEndian(const QByteArray& bytes, qsizetype at, int size) {
    std::uint32_t value = 0;
    for (int i = 0; i < size; ++i) {
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    }
    return value;
}

} // namespace niteiru
