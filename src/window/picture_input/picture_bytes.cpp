#include "picture_bytes.h"

#include <algorithm>

namespace niteiru {

namespace {

// What a stream reads at once: large enough that a walk through a long
// stream of pixel data costs little more than the reading, small enough to
// be nothing beside the picture.
constexpr qint64 StreamBlock = 64 * 1024;

} // namespace

QByteArray PictureBytes::read(qint64 offset, qint64 length) const {
    if (offset < 0 || length <= 0 || offset >= m_size) {
        return {};
    }
    length = std::min(length, m_size - offset);
    if (!m_device.seek(offset)) {
        return {};
    }
    return m_device.read(length);
}

bool ByteStream::skip(qint64 count) {
    const qint64 inBlock = m_block.size() - m_at;
    if (count <= inBlock) {
        m_at += static_cast<qsizetype>(count);
        return true;
    }
    const qint64 target = position() + count;
    m_blockStart = target;
    m_block.clear();
    m_at = 0;
    return target <= m_bytes.size();
}

bool ByteStream::refill() {
    m_blockStart += m_block.size();
    m_block = m_bytes.read(m_blockStart, StreamBlock);
    m_at = 0;
    return !m_block.isEmpty();
}

} // namespace niteiru
