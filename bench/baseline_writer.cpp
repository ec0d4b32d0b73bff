// The floor for a run to a file: the same system calls sunheat must make
// (29,793 writes of 128 bytes and one of 51) and nothing else.
#include <unistd.h>

#include <cstring>

int main() {
  char block[128];
  std::memset(block, 'x', sizeof block);
  for (int i = 0; i < 29793; ++i) {
    if (write(1, block, 128) != 128) return 1;
  }
  return write(1, block, 51) == 51 ? 0 : 1;
}
