// Routes every C++ allocation of a program through the heap allowance: the global
// operator new and operator delete in all their forms. Linked into the programs only.
#include <console/failure.h>

#include <cstddef>
#include <new>

#include "heap_allowance.h"

namespace {

// Replaces the global allocation and release operators, so that new and delete draw on the
// process's heap allowance. The throwing forms let a refusal escape as Console::Failure, while the
// nothrow forms turn it into null. The array forms do the same work as the single-object ones.
// Sizes passed to delete are ignored, because the allowance asks the heap for the size of a block.
std::size_t Alignment_Of(std::align_val_t Alignment) {
  return static_cast<std::size_t>(Alignment);
}

// Takes the allocation as a callable so that it runs inside the try block. Only Console::Failure
// becomes null; another exception would meet the noexcept and end the program.
template <typename Allocation>
void* Or_Null(Allocation Allocate) noexcept {
  try {
    return Allocate();
  } catch (const Console::Failure&) {
    return nullptr;
  }
}

}  // namespace

// A caller that wants to handle a refusal catches Console::Failure, which does not derive from
// std::bad_alloc.
void* operator new(std::size_t Size) {
  return Console::Heap_Allocate(Size);
}
void* operator new[](std::size_t Size) {
  return Console::Heap_Allocate(Size);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  return Or_Null([Size] { return Console::Heap_Allocate(Size); });
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  return Or_Null([Size] { return Console::Heap_Allocate(Size); });
}
// The compiler picks the aligned forms for types aligned above the default for new, such as one
// declared alignas(64) where that default is 16.
void* operator new(std::size_t Size, std::align_val_t Alignment) {
  return Console::Heap_Allocate_Aligned(Size, Alignment_Of(Alignment));
}
void* operator new[](std::size_t Size, std::align_val_t Alignment) {
  return Console::Heap_Allocate_Aligned(Size, Alignment_Of(Alignment));
}
void* operator new(std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
  return Or_Null([=] { return Console::Heap_Allocate_Aligned(Size, Alignment_Of(Alignment)); });
}
void* operator new[](std::size_t Size, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
  return Or_Null([=] { return Console::Heap_Allocate_Aligned(Size, Alignment_Of(Alignment)); });
}

void operator delete(void* Block) noexcept {
  Console::Heap_Free(Block);
}
void operator delete[](void* Block) noexcept {
  Console::Heap_Free(Block);
}
// The compiler may call this form instead of the unsized one, so both must release a block the
// same way.
void operator delete(void* Block, std::size_t) noexcept {
  Console::Heap_Free(Block);
}
void operator delete[](void* Block, std::size_t) noexcept {
  Console::Heap_Free(Block);
}
// A delete expression does not call this form: it runs when a constructor throws after a nothrow
// new has obtained the block.
void operator delete(void* Block, const std::nothrow_t&) noexcept {
  Console::Heap_Free(Block);
}
void operator delete[](void* Block, const std::nothrow_t&) noexcept {
  Console::Heap_Free(Block);
}
// The alignment must be the one the block was allocated with, as it is handed on to the heap.
void operator delete(void* Block, std::align_val_t Alignment) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
void operator delete[](void* Block, std::align_val_t Alignment) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
void operator delete(void* Block, std::size_t, std::align_val_t Alignment) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
void operator delete[](void* Block, std::size_t, std::align_val_t Alignment) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
void operator delete(void* Block, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
void operator delete[](void* Block, std::align_val_t Alignment, const std::nothrow_t&) noexcept {
  Console::Heap_Free_Aligned(Block, Alignment_Of(Alignment));
}
