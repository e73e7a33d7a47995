// The allocator that every heap block of a program comes from, bounded by the heap
// allowance (VORN_MEMORY_LIMIT, in KiB).
#pragma once

#include <cstddef>

namespace Console {

/// Returns a block of at least `Size` bytes (0 is served as 1). Raises STORAGE_ERROR with
/// "object too large" for a `Size` of 4294967295 or more, "heap memory limit exceeded"
/// when the allowance does not exceed `Size` + 4096, "heap exhausted" when the platform
/// heap gives nothing; nothing is taken from the allowance then.
void* Heap_Allocate(std::size_t Size);

/// Gives the usable size of `Block` back to the allowance and releases it; null is allowed.
void Heap_Free(void* Block);

}  // namespace Console
