#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "core/columns/sort_rules.h"

namespace stampwright {

// The list's sort of one level: a stable top-down merge sort. A run of n items is split into its
// first n/2 (rounded down) and the remaining items, each part is sorted the same way, and the two
// are merged: compare(first part's next, second part's next) is asked at each step, and the
// second part's item goes first only when the result is > 0 in an ascending sort, < 0 in a
// descending one; otherwise the first part's item goes first. The order that results is this
// procedure's also for comparisons that are not consistent (such as "always 1").
template <typename T, typename Compare>
void ListMergeSort(std::vector<T>& items, Compare&& compare, SortOrder order) {
  if (items.size() < 2) return;
  std::vector<T> buffer(items.size());
  struct Sorter {
    std::vector<T>& items;
    std::vector<T>& buffer;
    Compare& compare;
    bool ascending;

    void Sort(std::size_t begin, std::size_t end) {
      const std::size_t n = end - begin;
      if (n < 2) return;
      const std::size_t middle = begin + n / 2;
      Sort(begin, middle);
      Sort(middle, end);
      std::size_t i = begin;
      std::size_t j = middle;
      std::size_t out = begin;
      while (i < middle && j < end) {
        const int result = compare(items[i], items[j]);
        const bool secondFirst = ascending ? result > 0 : result < 0;
        buffer[out++] = std::move(secondFirst ? items[j++] : items[i++]);
      }
      while (i < middle) buffer[out++] = std::move(items[i++]);
      while (j < end) buffer[out++] = std::move(items[j++]);
      for (std::size_t k = begin; k < end; ++k) items[k] = std::move(buffer[k]);
    }
  };
  Sorter{items, buffer, compare, order == SortOrder::Ascending}.Sort(0, items.size());
}

}  // namespace stampwright
