#pragma once

#include "drawing/picture_panel.h"
#include "feed/row_facts.h"

#include <QCoreApplication>
#include <QString>

namespace niteiru {

// Why a list row scores what it does: the template and the row's tile as they
// were compared, where they differ, plainly and stretched, how the score moves
// with the number of passes, and the facts behind the row's result.
class DifferenceView {
    Q_DECLARE_TR_FUNCTIONS(niteiru::DifferenceView)

public:
    explicit DifferenceView(RowFacts facts);

    // What the row's tool tip shows and says, in the user's language.
    [[nodiscard]] PicturePanel::Content content() const;

private:
    [[nodiscard]] QString treatment(bool smoothed) const;

    RowFacts m_facts;
};

} // namespace niteiru
