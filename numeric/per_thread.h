// Storage each thread has its own of, as each thread has its own
// floating-point unit.
//
// The initial-exec model: the variables sit in the thread's static block,
// reached at a fixed offset, even in a shared library that a program loads
// later (a Python extension). The default model there allocates the
// library's block on a thread's first access, which can fail and end the
// process; the loader keeps a small reserve of static space for just these
// few bytes. Only small variables belong here: larger scratch goes on the
// stack. WebAssembly's WASI has one thread and no thread-local storage;
// Windows' executables have no such models.
#pragma once

#if defined(__wasi__)
#define SUNHEAT_PER_THREAD
#elif defined(__ELF__)
#define SUNHEAT_PER_THREAD thread_local __attribute__((tls_model("initial-exec")))
#else
#define SUNHEAT_PER_THREAD thread_local
#endif
