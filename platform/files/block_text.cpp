/*
 * Appends text into fixed-size blocks from memory::allocateLargeBlock, filling the last block
 * before taking a new one, so earlier bytes never move. pieces() exposes the blocks as views and
 * str() joins them. The object owns its blocks, and release() frees them for the destructor and
 * for move assignment.
 */
#include "platform/files/block_text.h"

#include <algorithm>
#include <cstring>

#include "platform/memory/large_blocks.h"

namespace files {

BlockText::BlockText(BlockText&& other) noexcept
    : blocks_(std::move(other.blocks_)), lastUsed_(other.lastUsed_), size_(other.size_) {
  // Clearing the source leaves it owning no blocks, so its destructor frees none of the blocks now
  // owned here.
  other.blocks_.clear();
  other.lastUsed_ = other.size_ = 0;
}

BlockText& BlockText::operator=(BlockText&& other) noexcept {
  if (this != &other) {
    release();
    blocks_ = std::move(other.blocks_);
    lastUsed_ = other.lastUsed_;
    size_ = other.size_;
    other.blocks_.clear();
    other.lastUsed_ = other.size_ = 0;
  }
  return *this;
}

BlockText::~BlockText() { release(); }

void BlockText::release() noexcept {
  for (char* block : blocks_) memory::freeLargeBlock(block);
  blocks_.clear();
  lastUsed_ = size_ = 0;
}

void BlockText::append(std::string_view text) {
  while (!text.empty()) {
    if (blocks_.empty() || lastUsed_ == memory::kLargeBlockBytes) {
      // A failing reserve throws before any block is allocated; after allocation the push_back
      // then cannot throw, so a new block is never left unowned.
      blocks_.reserve(blocks_.size() + 1);  // so that the push cannot lose the block
      blocks_.push_back(static_cast<char*>(memory::allocateLargeBlock()));
      lastUsed_ = 0;
    }
    const size_t part = std::min(text.size(), memory::kLargeBlockBytes - lastUsed_);
    std::memcpy(blocks_.back() + lastUsed_, text.data(), part);
    lastUsed_ += part;
    size_ += part;
    text.remove_prefix(part);
  }
}

std::vector<std::string_view> BlockText::pieces() const {
  std::vector<std::string_view> out;
  out.reserve(blocks_.size());
  for (size_t i = 0; i < blocks_.size(); ++i)
    out.emplace_back(blocks_[i], i + 1 == blocks_.size() ? lastUsed_ : memory::kLargeBlockBytes);
  return out;
}

std::string BlockText::str() const {
  std::string out;
  out.reserve(size_);
  for (std::string_view piece : pieces()) out += piece;
  return out;
}

}  // namespace files
