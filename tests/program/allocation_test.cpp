// The run allocates nothing on the heap: malloc and operator new are
// counted across all 26,300 passes, written through the real POSIX standard
// output (pointed at /dev/null for the test).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "app/simulation_run.h"
#include "output/io_status.h"
#include "output/text_channel.h"
#include "tests/test_support.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void* __libc_memalign(size_t, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

void Count() {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Every allocation of the process goes through these while the test runs.
extern "C" void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* old, size_t size) {
  Count();
  return __libc_realloc(old, size);
}
extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* operator new(size_t size) {
  Count();
  void* p = __libc_malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { __libc_free(p); }
void operator delete[](void* p) noexcept { __libc_free(p); }
void operator delete(void* p, size_t) noexcept { __libc_free(p); }
void operator delete[](void* p, size_t) noexcept { __libc_free(p); }

namespace {

// Points descriptor 1 at /dev/null for the life of the object.
class DiscardStandardOutput {
 public:
  DiscardStandardOutput() : saved_(dup(1)) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    close(null);
  }
  ~DiscardStandardOutput() {
    dup2(saved_, 1);
    close(saved_);
  }

 private:
  int saved_;
};

long CountedAllocations(void (*work)()) {
  allocations = 0;
  counting = true;
  work();
  counting = false;
  return allocations.load();
}

TEST(Allocation, TheCounterSeesMallocAndNew) {
  // Through volatile pointers, so that the compiler cannot drop the pairs.
  EXPECT_EQ(CountedAllocations([] {
              void* volatile p = std::malloc(16);
              std::free(p);
            }),
            1);
  EXPECT_EQ(CountedAllocations([] {
              int* volatile p = new int(1);
              delete p;
            }),
            1);
}

TEST(Allocation, NoneDuringTheWholeRun) {
  RunEnvironment environment;
  ResetOutputForTest();
  static SimulationState state;
  state = SimulationState{};
  InitialiseState(state);
  long counted = 0;
  {
    DiscardStandardOutput discard;
    counted = CountedAllocations([] {
      RunTable(state);
      CloseChannel();
    });
  }
  EXPECT_EQ(counted, 0);
  EXPECT_EQ(PendingIoStatus(), 0);
}

}  // namespace
