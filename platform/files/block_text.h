#pragma once
// A text built by appending, held in large blocks instead of one buffer that
// is copied each time it outgrows itself: a text of many megabytes is
// written once into memory and then once into its file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace files {

class BlockText {
 public:
  BlockText() = default;
  BlockText(BlockText&& other) noexcept;
  BlockText& operator=(BlockText&& other) noexcept;
  BlockText(const BlockText&) = delete;
  BlockText& operator=(const BlockText&) = delete;
  ~BlockText();

  void append(std::string_view text);
  size_t size() const { return size_; }
  // The text, in order, as views into the blocks; valid while this lives
  // and is not appended to.
  std::vector<std::string_view> pieces() const;
  std::string str() const;

 private:
  void release() noexcept;

  std::vector<char*> blocks_;
  // Bytes used in the last block; the others are full.
  size_t lastUsed_ = 0;
  size_t size_ = 0;
};

}  // namespace files
