#pragma once

#include "score.h"

#include <QString>

#include <string>
#include <string_view>

namespace niteiru {

// The core writes its texts in UTF-8, with whatever decimal separator it is
// given; these are the one crossing between them and Qt's strings.
[[nodiscard]] inline QString fromCoreText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

[[nodiscard]] inline std::string toCoreText(const QString& text) {
    return text.toStdString();
}

// A score as the rows write it, without the mark.
[[nodiscard]] inline QString scoreText(double score, const std::string& decimalSeparator) {
    return fromCoreText(formatScore(score, decimalSeparator));
}

} // namespace niteiru
