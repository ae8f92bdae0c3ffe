#include "platform/CompactText.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace zv {

namespace {

// memmove that takes the null data of an empty view.
void Move(char* to, std::string_view from) {
  if (!from.empty()) std::memmove(to, from.data(), from.size());
}

}  // namespace

// A pool chunk: this header, then blocks, each on an 8-byte step. `live`
// counts the blocks not yet freed, and one more while the pool cuts from it.
struct CompactText::Pool::Chunk {
  std::atomic<std::uint64_t> live;
  static void Drop(Chunk* c) noexcept {
    if (c->live.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      c->~Chunk();
      std::free(c);
    }
  }
};

namespace {

thread_local CompactText::Pool* t_pool = nullptr;
constexpr size_t kPoolFirstChunk = 64 << 10;
constexpr size_t kPoolLargestChunk = 2 << 20;
constexpr size_t kPoolLargestBlock = 4 << 10;  // larger texts are allocated on their own

}  // namespace

CompactText::Pool::Pool() : nextSize_(kPoolFirstChunk), outer_(t_pool) {
  t_pool = this;
}

CompactText::Pool::~Pool() {
  t_pool = outer_;
  if (chunk_) Chunk::Drop(chunk_);
}

// A pooled block is preceded by four bytes: the 8-byte steps from its chunk's
// start to them.
CompactText::Block* CompactText::NewBlock(size_t capacity) {
  if (capacity >= Block::kPooled) throw std::length_error("text field too long");
  void* memory = nullptr;
  std::uint32_t pooled = 0;
  if (Pool* pool = t_pool; pool && capacity <= kPoolLargestBlock) {
    const size_t bytes = (4 + sizeof(Block) + capacity + 7) & ~size_t{7};
    if (static_cast<size_t>(pool->end_ - pool->next_) < bytes) {
      // Chunks grow from 64 KiB, so that a small file holds little.
      const size_t size = pool->nextSize_;
      pool->nextSize_ = std::min(size * 2, kPoolLargestChunk);
      void* fresh = std::malloc(size);
      if (!fresh) throw std::bad_alloc();
      auto* chunk = new (fresh) Pool::Chunk;
      chunk->live.store(1, std::memory_order_relaxed);
      if (pool->chunk_) Pool::Chunk::Drop(pool->chunk_);
      pool->chunk_ = chunk;
      pool->next_ = static_cast<char*>(fresh) + 8;
      pool->end_ = static_cast<char*>(fresh) + size;
    }
    const auto steps =
        static_cast<std::uint32_t>((pool->next_ - reinterpret_cast<char*>(pool->chunk_)) / 8);
    std::memcpy(pool->next_, &steps, 4);
    memory = pool->next_ + 4;
    pool->next_ += bytes;
    pool->chunk_->live.fetch_add(1, std::memory_order_relaxed);
    pooled = Block::kPooled;
  } else {
    memory = std::malloc(sizeof(Block) + capacity);
    if (!memory) throw std::bad_alloc();
  }
  Block* b = new (memory) Block;
  b->refs.store(1, std::memory_order_relaxed);
  b->size = 0;
  b->capacity = static_cast<std::uint32_t>(capacity) | pooled;
  return b;
}

void CompactText::Release(Block* b) noexcept {
  if (b->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    const bool pooled = b->capacity & Block::kPooled;
    b->~Block();
    if (!pooled) {
      std::free(b);
      return;
    }
    char* const at = reinterpret_cast<char*>(b) - 4;
    std::uint32_t steps = 0;
    std::memcpy(&steps, at, 4);
    Pool::Chunk::Drop(reinterpret_cast<Pool::Chunk*>(at - size_t{steps} * 8));
  }
}

void CompactText::set(std::string_view s) {
  if (s.size() <= kInline) {
    setInline(s);
    return;
  }
  Block* b = NewBlock(s.size());
  std::memcpy(b->chars(), s.data(), s.size());
  b->size = static_cast<std::uint32_t>(s.size());
  word_ = reinterpret_cast<uintptr_t>(b);
}

CompactText& CompactText::assign(std::string_view s) {
  // s may lie in this text: it is copied before the old value goes.
  CompactText fresh(s);
  return *this = std::move(fresh);
}

CompactText& CompactText::append(std::string_view a, std::string_view b) {
  std::string_view now = view();
  size_t size = now.size() + a.size() + b.size();
  if (size == now.size()) return *this;
  if (size <= kInline) {
    char joined[kInline];
    Move(joined, now);
    Move(joined + now.size(), a);
    Move(joined + now.size() + a.size(), b);
    setInline(std::string_view(joined, size));
    return *this;
  }
  // A text filled once gets a block of its size; one that grows, room to grow.
  Block* grown = nullptr;
  if (!isInline() && word_ != 0) {
    Block* old = block();
    if (old->refs.load(std::memory_order_acquire) == 1 && size <= old->room()) grown = old;
  }
  if (!grown) grown = NewBlock(now.empty() ? size : size + size / 2);
  // a or b may lie in the old block, before its end: nothing is overwritten
  // before it is copied.
  char* out = grown->chars();
  if (grown != block()) Move(out, now);
  Move(out + now.size(), a);
  Move(out + now.size() + a.size(), b);
  grown->size = static_cast<std::uint32_t>(size);
  if (grown != block()) {
    release();
    word_ = reinterpret_cast<uintptr_t>(grown);
  }
  return *this;
}

void AppendLine(CompactText& field, std::string_view line) {
  if (field.empty()) {
    field.assign(line);
  } else {
    field.append("\r\n", line);
  }
}

}  // namespace zv
