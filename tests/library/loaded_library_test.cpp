// The library loaded with dlopen, as a Python extension is: a thread's
// first call reads a parameter (the decimal conversion's scratch) and runs
// the model (the software arithmetic's flags and counters) without taking
// memory. Storage of a thread's own in a module loaded later is otherwise
// allocated on the thread's first touch, and a failed allocation there
// ends the process. Every allocation is counted here, by this program's
// own malloc in front of the C library's.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <thread>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
}

namespace {

std::atomic<int> allocations{0};
thread_local bool counting = false;

void Counted() {
  if (counting) allocations.fetch_add(1);
}

}  // namespace

extern "C" {
void* malloc(size_t size) {
  Counted();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Counted();
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  Counted();
  return __libc_realloc(pointer, size);
}
void* memalign(size_t alignment, size_t size) {
  Counted();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
  Counted();
  return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
  Counted();
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : 12;  // ENOMEM
}
}

namespace {

using ReadAndRun = int (*)(const char* latitude, char* reason);

TEST(LoadedLibrary, AThreadsFirstCallTakesNoMemory) {
  for (const char* module : {LOADED_MODULE, LOADED_MODULE_SOFTWARE}) {
    SCOPED_TRACE(module);
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto entry = reinterpret_cast<ReadAndRun>(dlsym(handle, "ReadAndRun"));
    ASSERT_NE(entry, nullptr);
    // A long text, so that the conversion uses its large integers.
    const std::string latitude = "40." + std::string(3000, '7');
    for (int thread = 0; thread < 3; ++thread) {
      int rows = 0;
      int taken = -1;
      char reason[512] = "";
      std::thread first([&] {
        allocations = 0;
        counting = true;
        rows = entry(latitude.c_str(), reason);
        counting = false;
        taken = allocations.load();
      });
      first.join();
      EXPECT_EQ(rows, 48) << reason;
      EXPECT_EQ(taken, 0) << "thread " << thread;
    }
    dlclose(handle);
  }
}

}  // namespace
