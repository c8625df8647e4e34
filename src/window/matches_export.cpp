/*
 * Joins the search window's table of matches to the shared copy and save commands. It supplies
 * their texts and two functions, one that makes the tab-separated text and one that makes the CSV;
 * each reads the matches and the threshold when it is called, not when the export is made.
 */
#include "matches_export.h"

#include "matches_sheet.h"
#include "search/matches_panel.h"
#include "search/search_view.h"
#include "table_export.h"

#include <QCoreApplication>

#include <stdexcept>

namespace niteiru {

namespace {

// The matches the list shows now; throws when it shows none.
std::shared_ptr<const FoundMatches> shownMatches(const SearchView& search) {
    std::shared_ptr<const FoundMatches> found = search.matchesPanel().found();
    // Matches found from another outcome than the search's present one count as none, so old
    // results cannot be exported beside a newer search.
    if (!found || found->outcome != search.outcome()) {
        throw std::runtime_error(
            QCoreApplication::translate("niteiru::MatchesExport", "There are no matches yet.")
                .toStdString());
    }
    return found;
}

} // namespace

MatchesExport::MatchesExport(SearchView& search)
    : m_export(std::make_unique<TableExport>(
          search.matchesPanel().matchesTable(),
          TableExport::Texts{tr("Copy the matches"), tr("Save the matches…"),
                             tr("Save the matches"), QStringLiteral("matches.csv"),
                             QStringLiteral("Matches")},
          [&search] {
              return matchesAsTabSeparated(*shownMatches(search), search.matchesPanel().threshold(),
                                           search.decimalSeparator());
          },
          [&search] {
              return matchesAsCsv(*shownMatches(search), search.matchesPanel().threshold());
          })) {}

// Defined here because the header only declares TableExport, and unique_ptr needs the whole type
// to delete it.
MatchesExport::~MatchesExport() = default;

} // namespace niteiru
