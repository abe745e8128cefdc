/*
 * Keeps two Fenwick trees, one over measured extents and one over the number of measured items,
 * beside the per-item array `known_`. setExtent updates the array, both trees and the running
 * totals in O(log n). setCount resizes the array and rebuilds both trees in O(n). offsetOf
 * combines two prefix queries with the mean estimate, and indexAt binary-searches over offsetOf.
 * Both trees are 1-based and one longer than the item count.
 */
#include "platform/ui/material/list_extents.h"

namespace ui {

// New items start unmeasured (-1). Shrinking drops the extents of the removed items, and the
// rebuild recomputes the totals from the items kept.
void ListExtents::setCount(size_t count) {
  if (count == known_.size()) return;
  known_.resize(count, -1.0);
  rebuildTrees();
}

void ListExtents::rebuildTrees() {
  const size_t n = known_.size();
  sumTree_.assign(n + 1, 0.0);
  countTree_.assign(n + 1, 0);
  knownTotal_ = 0;
  knownCount_ = 0;
  // Linear construction: each node passes its total on to its parent.
  for (size_t i = 1; i <= n; ++i) {
    // Negative marks an unmeasured item, which adds nothing to either tree.
    if (known_[i - 1] >= 0) {
      sumTree_[i] += known_[i - 1];
      countTree_[i] += 1;
      knownTotal_ += known_[i - 1];
      ++knownCount_;
    }
    // `i & (~i + 1)` is i's lowest set bit. Adding it gives the next node whose range covers i;
    // for example, node 6 passes its total to node 8.
    const size_t parent = i + (i & (~i + 1));
    if (parent <= n) {
      sumTree_[parent] += sumTree_[i];
      countTree_[parent] += countTree_[i];
    }
  }
}

void ListExtents::add(size_t index, double extent, int count) {
  // Starts at position index + 1 because the trees are 1-based, then climbs through every node
  // covering it.
  for (size_t i = index + 1; i < sumTree_.size(); i += i & (~i + 1)) {
    sumTree_[i] += extent;
    countTree_[i] += count;
  }
}

void ListExtents::setExtent(size_t index, double extent) {
  // Negative extents are clamped to 0, so a stored extent can never be mistaken for the unmeasured
  // marker.
  if (extent < 0) extent = 0;
  double& slot = known_[index];
  if (slot == extent) return;
  // A re-measured item adds only the difference and keeps its count. A first measurement adds the
  // extent and one to the count.
  if (slot >= 0) {
    add(index, extent - slot, 0);
    knownTotal_ += extent - slot;
  } else {
    add(index, extent, 1);
    knownTotal_ += extent;
    ++knownCount_;
  }
  slot = extent;
}

double ListExtents::estimate() const {
  // With nothing measured, every item takes the fallback.
  return knownCount_ == 0 ? fallback_ : knownTotal_ / static_cast<double>(knownCount_);
}

// Sum over items [0, index), walking down by lowest set bit.
double ListExtents::knownSumBefore(size_t index) const {
  double sum = 0;
  for (size_t i = index; i > 0; i -= i & (~i + 1)) sum += sumTree_[i];
  return sum;
}

size_t ListExtents::knownCountBefore(size_t index) const {
  size_t n = 0;
  for (size_t i = index; i > 0; i -= i & (~i + 1)) n += static_cast<size_t>(countTree_[i]);
  return n;
}

double ListExtents::offsetOf(size_t index) const {
  if (index > count()) index = count();
  const size_t known = knownCountBefore(index);
  // Measured items contribute their real extents and the rest the mean. For example, with extents
  // 20 and 40 measured out of 10 items, offsetOf(5) = 60 + 3 * 30 = 150.
  return knownSumBefore(index) + static_cast<double>(index - known) * estimate();
}

size_t ListExtents::indexAt(double offset) const {
  const size_t n = count();
  if (n == 0 || offset <= 0) return 0;
  // The last index whose leading edge is at or before offset.
  size_t lo = 0, hi = n - 1;
  // mid rounds up so that `lo = mid` always moves. Each probe calls offsetOf, which is O(log n),
  // hence O(log^2 n) in total.
  while (lo < hi) {
    const size_t mid = lo + (hi - lo + 1) / 2;
    if (offsetOf(mid) <= offset)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace ui
