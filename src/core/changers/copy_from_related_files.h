#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/regional_settings.h"
#include "core/catalogue/time_kind.h"
#include "core/changers/related_files.h"

namespace stampwright {

// The first checked entry in walk order whose file name equals name, both without leading and
// trailing spaces and control characters, letter case counting; nullptr when there is none.
CatalogueNode* FindCheckedEntryByName(Catalogue& catalogue, std::string_view name);

// Searches dir and every folder below it and gives, for every checked entry that a same-named
// item matches, its last match in search order. Folders that cannot be listed are passed over.
std::vector<RelatedMatch> SearchRelatedFiles(Catalogue& catalogue, const std::string& dir);

// Gives each matched entry the found item's times for the kinds taking part, its name and path in
// CopyFromFileName and CopyFromFullPath, and marks it for writing, as CopyFromRelatedFiles does
// after its search (the texts are made first, then the catalogue changes in one update). Takes
// the names and paths out of the matches.
void GiveRelatedMatches(Catalogue& catalogue, const RegionalSettings& settings,
                        const PerKind<bool>& take, std::vector<RelatedMatch>& matches);

// Copies from same-named items in another folder tree: gives each checked entry that an item of
// folder (or below it) matches the times of its last match, for the kinds taking part, with the
// found item's name and full path in CopyFromFileName and CopyFromFullPath, and marks it for
// writing. Entries without a match stay untouched. A found time that the item does not have (no
// birth time) or that no time text can hold (outside the years 1 to 9999) leaves that preview as
// it is. Returns the number of entries matched. Throws std::invalid_argument for an empty folder,
// before anything changes.
std::size_t CopyFromRelatedFiles(Catalogue& catalogue, const RegionalSettings& settings,
                                 const PerKind<bool>& take, const std::string& folder);

}  // namespace stampwright
