// SHA-256 (FIPS 180-4) over a stream of bytes, in constant memory: what
// sunheat-compare prints for a table that is the exact one, so that it
// can be set beside the published hash.
#pragma once

#include <cstdint>

struct Sha256 {
  uint32_t state[8];
  unsigned char block[64];
  int32_t blockLength;
  uint64_t totalBytes;
};

void StartSha256(Sha256& hash);
void AddToSha256(Sha256& hash, const unsigned char* bytes, int32_t count);
// The digest as 64 lowercase hexadecimal characters and a terminating zero.
void FinishSha256(Sha256& hash, char (&hex)[65]);
