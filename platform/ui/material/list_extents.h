#pragma once
// Where the items of a lazily built list lie along its scroll axis, while
// only some of them have ever been built and measured.
//
// Each item's extent is either known (it was laid out once) or estimated as
// the mean of the known ones (or `fallback` while none is known). Offsets
// and the total follow from that; they are exact once every item up to the
// one asked about has been measured. Lookups are O(log^2 n) and a count
// change is O(n), so a frame costs the same for ten items as for 100,000.

#include <cstddef>
#include <vector>

namespace ui {

class ListExtents {
 public:
  explicit ListExtents(double fallback = 48) : fallback_(fallback) {}

  // Grows or shrinks the list; the extents of the items kept stay known.
  void setCount(size_t count);
  size_t count() const { return known_.size(); }

  void setExtent(size_t index, double extent);
  bool isKnown(size_t index) const { return known_[index] >= 0; }
  double extentOf(size_t index) const { return isKnown(index) ? known_[index] : estimate(); }
  double estimate() const;

  // Leading edge of item `index` (index == count(): the total extent).
  double offsetOf(size_t index) const;
  double totalExtent() const { return offsetOf(count()); }
  // The item that covers `offset` (the last one past the end, 0 when empty).
  size_t indexAt(double offset) const;

 private:
  void rebuildTrees();
  void add(size_t index, double extent, int count);
  double knownSumBefore(size_t index) const;
  size_t knownCountBefore(size_t index) const;

  double fallback_;
  std::vector<double> known_;  // < 0: never measured
  // Fenwick trees over the known items: their extents and their number.
  std::vector<double> sumTree_;
  std::vector<int> countTree_;
  double knownTotal_ = 0;
  size_t knownCount_ = 0;
};

}  // namespace ui
