#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/catalogue/catalogue.h"
#include "core/catalogue/progress.h"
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

// The search of CopyFromRelatedFiles on its own, by either rule. It reads the catalogue and the
// file system and changes nothing, so it may run on a worker thread while the catalogue stays as
// it is. progress is told the number of items (name rule) or checked entries (path rule) looked
// at so far, and may cancel. Throws std::invalid_argument for an empty folder.
//
// The path rule takes an entry's path below its top-level entry (nothing for that entry itself;
// a top-level file's own name) and looks for exactly that path below folder (folder itself for
// the top-level entry), so that mirrored trees pair up item by item.
RelatedSearch SearchRelatedFiles(Catalogue& catalogue, const std::string& folder,
                                 RelatedMatchRule rule, const ProgressCallback& progress = {});

// What the user should know about a name-rule search: how many names were found more than once
// and how many entries got nothing for sharing a name; empty when neither happened.
std::string DescribeRelatedSearch(const RelatedSearch& search);

// Gives each matched entry the found times (the second half of CopyFromRelatedFiles), in one
// update. Returns the number of entries matched.
std::size_t ApplyRelatedMatches(Catalogue& catalogue, const RegionalSettings& settings,
                                const PerKind<bool>& take, std::vector<RelatedMatch> matches);

// Copies from same-named items in another folder tree: gives each checked entry that an item of
// folder (or below it) matches the times of its last match (exact instants, nanoseconds included,
// with their time texts), for the kinds taking part, with the found item's name and full path in
// CopyFromFileName and CopyFromFullPath, and marks it for writing. Entries without a match stay
// untouched. A found time that the item does not have (no birth time) or that no time text can hold
// (outside the years 1 to 9999) leaves that preview as it is. Returns the number of entries
// matched. Throws std::invalid_argument for an empty folder, before anything changes.
std::size_t CopyFromRelatedFiles(Catalogue& catalogue, const RegionalSettings& settings,
                                 const PerKind<bool>& take, const std::string& folder);

}  // namespace stampwright
