#pragma once

#include "drawing/picture_panel.h"
#include "feed/table_facts.h"

#include <QCoreApplication>

namespace niteiru {

// What the template is and how the tiles fare against it: the template before
// and after its smoothing, its unsmoothed ring of one pixel outlined, the
// spread of all the tiles' scores, how many carry the mark and the best tile
// but the template's own.
class TemplateView {
    Q_DECLARE_TR_FUNCTIONS(niteiru::TemplateView)

public:
    explicit TemplateView(TableFacts facts);

    // What the template's tool tip shows and says, in the user's language.
    [[nodiscard]] PicturePanel::Content content() const;

private:
    TableFacts m_facts;
};

} // namespace niteiru
