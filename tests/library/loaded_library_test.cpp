// The library loaded with dlopen, as a Python extension is: a thread's
// first call reads a parameter (the decimal conversion's scratch) and runs
// the model (the software arithmetic's flags and counters) without taking
// memory. Storage of a thread's own in a module loaded later is otherwise
// allocated on the thread's first touch, and a failed allocation there
// ends the process. Every allocation is counted here, by this program's
// own malloc in front of the C library's.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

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

// The stack a thread needs for a call: README states it, and a thread
// given that much (beyond its own frames) reads any parameter and runs.
// Measured on a stack of the test's own, painted beforehand: the lowest
// byte the call changed.
constexpr size_t kStatedStack = 80 * 1024;

struct StackCall {
  ReadAndRun entry;
  const char* latitude;
  int rows;
};

TEST(LoadedLibrary, ACallNeedsNoMoreStackThanStated) {
  const std::string texts[] = {
      "40.7",
      "40.77777777777777777777777777777777777777",
      "40." + std::string(3000, '7'),
      "0." + std::string(19271, '0') + "1",
      "-89.99999999999999999999999999999999999999999999999999999999e0",
      "1.570796326794896619231321691639751442098584699687552910487rad",
      "4" + std::string(400, '0') + "e-400",
  };
  constexpr size_t kPainted = 512 * 1024;
  std::vector<unsigned char> stack(kPainted + 4096);
  auto* base = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(stack.data()) + 4095) & ~uintptr_t{4095});
  size_t deepest = 0;
  for (const char* module : {LOADED_MODULE, LOADED_MODULE_SOFTWARE}) {
    SCOPED_TRACE(module);
    void* handle = dlopen(module, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    const auto entry = reinterpret_cast<ReadAndRun>(dlsym(handle, "ReadAndRun"));
    ASSERT_NE(entry, nullptr);
    for (const std::string& text : texts) {
      std::memset(base, 0xA5, kPainted);
      StackCall call{entry, text.c_str(), 0};
      pthread_attr_t attributes;
      pthread_attr_init(&attributes);
      pthread_attr_setstack(&attributes, base, kPainted);
      pthread_t thread;
      ASSERT_EQ(pthread_create(&thread, &attributes, [](void* given) -> void* {
        auto* c = static_cast<StackCall*>(given);
        char reason[512] = "";
        c->rows = c->entry(c->latitude, reason);
        return nullptr;
      }, &call), 0);
      pthread_join(thread, nullptr);
      pthread_attr_destroy(&attributes);
      EXPECT_EQ(call.rows, 48) << text.substr(0, 60);
      size_t untouched = 0;
      while (untouched < kPainted && base[untouched] == 0xA5) ++untouched;
      const size_t used = kPainted - untouched;
      deepest = std::max(deepest, used);
      EXPECT_LE(used, kStatedStack) << text.substr(0, 60);
    }
    dlclose(handle);
  }
  std::printf("the deepest call used %zu bytes of stack (stated: %zu)\n", deepest, kStatedStack);
}

}  // namespace
