/*
 * Connects the search window's table of best offsets to a TableExport, giving it the menu texts,
 * the file name and two callbacks that produce the tab-separated and the CSV form. The callbacks
 * hold a reference to the search view and ask it for its outcome on each call, so an export
 * follows the latest search.
 */
#include "best_offsets_export.h"

#include "best_offsets_sheet.h"
#include "search/search_view.h"
#include "table_export.h"

#include <QCoreApplication>

#include <stdexcept>

namespace niteiru {

namespace {

// The outcome the table shows now; throws when it shows none.
std::shared_ptr<const SearchOutcome> shownOutcome(const SearchView& search) {
    std::shared_ptr<const SearchOutcome> outcome = search.outcome();
    if (!outcome) {
        throw std::runtime_error(QCoreApplication::translate("niteiru::BestOffsetsExport",
                                                             "There are no best offsets yet.")
                                     .toStdString());
    }
    return outcome;
}

} // namespace

BestOffsetsExport::BestOffsetsExport(SearchView& search)
    : m_export(std::make_unique<TableExport>(
          search.bestOffsetsTable(),
          TableExport::Texts{tr("Copy the best offsets"), tr("Save the best offsets…"),
                             tr("Save the best offsets"), QStringLiteral("best-offsets.csv"),
                             QStringLiteral("BestOffsets")},
          [&search] {
              return bestOffsetsAsTabSeparated(*shownOutcome(search), search.decimalSeparator());
          },
          [&search] { return bestOffsetsAsCsv(*shownOutcome(search)); })) {}

// Defined here, where TableExport is a complete type, as the unique_ptr needs in order to delete
// it.
BestOffsetsExport::~BestOffsetsExport() = default;

} // namespace niteiru
