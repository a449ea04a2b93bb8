#pragma once
// The bytes of a file range as a load reads them: either held in a PageBlock
// of their own (read straight into memory that was not zero-filled first,
// and, for a binary range, able to become the data buffer itself), or a view
// of the file where it lies (FileView: read in place, no copy), which a
// reader walks just the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_view.h"
#include "platform/page_block.h"

namespace quenlet {

class TextBlock {
 public:
  TextBlock() = default;
  // A copy of `text` (short texts, tests); std::bad_alloc when there is no
  // memory for it.
  TextBlock(std::string_view text) {
    if (!Allocate(text.size())) throw std::bad_alloc();
    if (!text.empty()) std::memcpy(writable_data(), text.data(), text.size());
  }
  TextBlock(const std::string& text) : TextBlock(std::string_view(text)) {}
  TextBlock(const char* text) : TextBlock(std::string_view(text)) {}
  // The text where the file holds it.
  explicit TextBlock(std::unique_ptr<FileView> view) : view_(std::move(view)) {}

  // Room for n bytes of its own, which the caller writes next. False when
  // the memory cannot be had.
  bool Allocate(size_t n) {
    view_.reset();
    copied_ = false;
    return block_.Resize(n, PageBlock::NewBytes::Unwritten);
  }
  // Keeps the first n bytes (of a text of its own).
  void Truncate(size_t n) {
    if (n < block_.size()) block_.Resize(n);
  }

  const char* data() const {
    return viewed() ? view_->data() : reinterpret_cast<const char*>(block_.get());
  }
  size_t size() const { return viewed() ? view_->size() : block_.size(); }
  bool empty() const { return size() == 0; }
  const char* begin() const { return data(); }
  const char* end() const { return data() + size(); }
  operator std::string_view() const { return {data(), size()}; }

  // The bytes to write in place: null for a view of a file, which is only
  // read.
  char* writable_data() { return viewed() ? nullptr : reinterpret_cast<char*>(block_.get()); }
  // Whether the text is a view of its file.
  bool viewed() const { return view_ && !copied_; }
  // Whether the text is still what its file held: a text read into memory
  // was checked when it was read; a view, or a copy of one, is checked now.
  FileView::State Check() const { return view_ ? view_->Check() : FileView::State::Whole; }
  // The text in memory of its own, copied from its file where it was a view,
  // for a use that writes it or keeps it as the buffer. False, with the text
  // as it was, without memory for it.
  bool MakeOwn() {
    if (!viewed()) return true;
    if (!block_.Resize(view_->size(), PageBlock::NewBytes::Unwritten)) return false;
    // Read from the file rather than copied from the view, whose pages would
    // then be held beside the copy.
    if (!view_->ReadInto(reinterpret_cast<char*>(block_.get()))) {
      std::memcpy(block_.get(), view_->data(), view_->size());
    }
    // The view stays open for Check(), which says whether the copy is whole.
    copied_ = true;
    return true;
  }

  // The block of a text of its own, taken out: the text is empty afterwards.
  PageBlock Release() { return std::move(block_); }

 private:
  PageBlock block_;
  std::unique_ptr<FileView> view_;
  bool copied_ = false;  // the view was copied into block_, which is the text
};

}  // namespace quenlet
