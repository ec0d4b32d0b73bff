// The channel against a fake standard output that records every write:
// the write pattern per device kind, the buffer edges, and what a failure
// drops and records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/simulation_run.h"
#include "output/io_status.h"
#include "text/real_text.h"
#include "table/table_writer.h"
#include "output/text_channel.h"
#include "tests/output/fake_output_port.h"
#include "tests/test_support.h"

namespace {

using output_port::Kind;
using Sizes = std::vector<size_t>;

void Put(const std::string& text) { PutBytes(text.data(), static_cast<int32_t>(text.size())); }

void WriteSampleRow() {
  using numeric::Widen;
  WriteRow(TableRow{.dayNumber = Widen(0.5),
                    .estimatedTemperature = Widen(300.26),
                    .sinElevation = Widen(0.887),
                    .declination = Widen(23.49),
                    .sinHourAngle = Widen(0.0),
                    .netRadiation = Widen(750.17)});
}

// The sample row's 143 characters, by way of RealText's general entry.
std::string SampleRowText() {
  using numeric::Widen;
  const numeric::Extended values[] = {Widen(0.5), Widen(300.26), Widen(0.887), Widen(23.49), Widen(0.0), Widen(750.17)};
  std::string row;
  char text[kRealTextMax];
  for (const numeric::Extended& v : values) {
    if (!row.empty()) row += ';';
    row.append(text, static_cast<size_t>(RealText(v, kNumberWidth, text)));
  }
  return row;
}

TEST(TextChannel, CharacterDeviceWritesHeaderOnceAndEachRowAs128Plus17) {
  fake_port::Reset(Kind::CharacterDevice);
  WriteHeader();
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({55}));
  WriteSampleRow();
  WriteSampleRow();
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({55, 128, 17, 128, 17}));
  CloseChannel();  // nothing left: no further write
  EXPECT_EQ(fake_port::AttemptSizes().size(), 5u);
  EXPECT_EQ(PendingIoStatus(), 0);
}

TEST(TextChannel, FileReceivesOnly128ByteBlocksAndTheRestAtClose) {
  fake_port::Reset(Kind::Stream);
  RunEnvironment environment;
  SimulationState state{};
  InitialiseState(state);
  RunTable(state);
  const Sizes during = fake_port::AttemptSizes();
  CloseChannel();
  EXPECT_EQ(during.size(), 29793u);
  for (size_t size : during) ASSERT_EQ(size, 128u);
  const Sizes all = fake_port::AttemptSizes();
  ASSERT_EQ(all.size(), 29794u);
  EXPECT_EQ(all.back(), 51u);
  EXPECT_EQ(fake_port::state.probes, 1);  // opened once, lazily
}

TEST(TextChannel, PutBytesThatFillsTheBufferWritesAtOnceButPutCharDoesNot) {
  fake_port::Reset(Kind::Stream);
  Put(std::string(127, 'a'));
  EXPECT_TRUE(fake_port::state.attempts.empty());
  PutChar('b');  // takes the last place: the buffer stays full
  EXPECT_TRUE(fake_port::state.attempts.empty());
  EXPECT_EQ(standardOutput.bufferPos, 128);
  PutChar('c');  // now the full buffer goes out first
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128}));
  EXPECT_EQ(standardOutput.bufferPos, 1);

  fake_port::Reset(Kind::Stream);
  Put(std::string(100, 'a'));
  Put(std::string(28, 'b'));  // exactly fills it
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128}));
  EXPECT_EQ(standardOutput.bufferPos, 0);
  Put(std::string(300, 'c'));  // two full blocks written, 44 kept
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128, 128, 128}));
  EXPECT_EQ(standardOutput.bufferPos, 44);
}

TEST(TextChannel, AfterAFailedWriteNothingMoreIsWritten) {
  fake_port::Reset(Kind::Stream);
  Put(std::string(128, 'a'));  // written
  fake_port::state.failAt[1] = 101;
  Put(std::string(120, 'b'));
  Put(std::string(200, 'c'));  // fills at 8 'c's; that write fails
  EXPECT_EQ(PendingIoStatus(), 101);
  EXPECT_EQ(standardOutput.bufferPos, 0);
  Put(std::string(300, 'd'));  // later blocks are dropped, not written
  PutChar(';');
  EndLine();
  FlushChannel();
  CloseChannel();
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128, 128}));
  EXPECT_EQ(fake_port::Delivered(), std::string(128, 'a'));  // an exact prefix
  EXPECT_EQ(PendingIoStatus(), 101);  // pending until a check takes it
  EXPECT_EQ(standardOutput.mode, ChannelMode::Writing);
}

TEST(TextChannel, PutCharFailureDropsTheByte) {
  fake_port::Reset(Kind::Stream);
  fake_port::state.failAt[0] = 5;
  Put(std::string(127, 'a'));
  PutChar('b');
  PutChar('c');  // the full buffer's write fails: 'c' is dropped as well
  EXPECT_EQ(PendingIoStatus(), 5);
  EXPECT_EQ(standardOutput.bufferPos, 0);
  PutChar('d');
  CloseChannel();
  EXPECT_EQ(fake_port::Delivered(), "");
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128}));
}

// Only the write that failed is reported: no later write is attempted that
// could replace its code.
TEST(TextChannel, TheCodeOfTheWriteThatFailedStaysPending) {
  fake_port::Reset(Kind::CharacterDevice);
  fake_port::state.failAt[0] = 101;
  fake_port::state.failAt[1] = 4;
  Put("first");
  EndLine();
  Put("second");
  EndLine();
  EXPECT_EQ(PendingIoStatus(), 101);
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({7}));
}

// The failure report flushes the channel; when a fault interrupts the
// channel's own write, that flush must not write the same block again.
TEST(TextChannel, AFlushDuringAWriteDoesNotWriteTheBlockTwice) {
  fake_port::Reset(Kind::Stream);
  fake_port::state.duringWrite = [] {
    fake_port::state.duringWrite = nullptr;
    FlushChannel();
  };
  Put(std::string(130, 'x'));
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128}));
  CloseChannel();
  EXPECT_EQ(fake_port::Delivered(), std::string(130, 'x'));
}

TEST(TextChannel, UnrecognisedOutputWritesNothingAndLeaves105AfterEveryLine) {
  fake_port::Reset(Kind::Unrecognised);
  WriteHeader();
  EXPECT_EQ(TakeIoStatus(), kIoNotOpenForOutput);
  // Every row tries the open again, twice: for its laid-out fields and for
  // its line end; and every row leaves 105 for its check.
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const int before = fake_port::state.probes;
    WriteSampleRow();
    EXPECT_EQ(fake_port::state.probes - before, 2);
    EXPECT_EQ(TakeIoStatus(), kIoNotOpenForOutput);
  }
  FlushChannel();
  EXPECT_TRUE(fake_port::state.attempts.empty());
  CloseChannel();
  EXPECT_EQ(PendingIoStatus(), kIoNotOpen);
  EXPECT_TRUE(fake_port::state.attempts.empty());
}

TEST(TextChannel, MissingOutputRecordsItsCodeThenReplacesItWith105) {
  fake_port::Reset(Kind::NoHandle);
  fake_port::state.noHandleCode = 5;
  PutBytes("", 0);  // a zero-byte write still opens
  EXPECT_EQ(fake_port::state.probes, 1);
  EXPECT_EQ(PendingIoStatus(), kIoNotOpenForOutput);
  // Once standard output appears, the next write opens it.
  fake_port::state.kind = Kind::Stream;
  Put("x");
  EXPECT_EQ(standardOutput.mode, ChannelMode::Writing);
  CloseChannel();
  EXPECT_EQ(fake_port::Delivered(), "x");
}

TEST(TextChannel, PutBlanksStopsAfter64WhenACodeIsPending) {
  fake_port::Reset(Kind::Stream);
  Put("x");  // open
  SetIoStatus(101);
  PutBlanks(200);
  EXPECT_EQ(standardOutput.bufferPos, 65);
  (void)TakeIoStatus();
  PutBlanks(200);
  EXPECT_EQ(standardOutput.bufferPos, 265 - 256);
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128, 128}));
  PutBlanks(0);
  PutBlanks(-5);
  EXPECT_EQ(standardOutput.bufferPos, 9);
}

TEST(TextChannel, PutPaddedRightJustifiesAndNeverCuts) {
  fake_port::Reset(Kind::Stream);
  PutPadded("abc", 3, 6);
  PutPadded("abcdef", 6, 2);
  CloseChannel();
  EXPECT_EQ(fake_port::Delivered(), "   abcabcdef");
}

TEST(TextChannel, CloseWithAnEmptyBufferWritesNothing) {
  fake_port::Reset(Kind::Stream);
  Put(std::string(128, 'a'));
  CloseChannel();
  EXPECT_EQ(fake_port::AttemptSizes(), Sizes({128}));
  EXPECT_EQ(PendingIoStatus(), 0);
}

// WriteRow lays its row out inside the channel's buffer. From every fill of
// the buffer (128 through PutChar, which leaves it full), on a file and on a
// console, with either line end, and with a write failing or not, two rows
// must give the writes (by the end of each row), bytes and code that the
// same text through PutBytes and EndLine gives.
struct Outcome {
  Sizes afterFirstRow;
  Sizes sizes;
  std::string delivered;
  int32_t status;
  bool operator==(const Outcome&) const = default;
};

Outcome TwoRows(bool inPlace, Kind kind, uint16_t flags, int fill, int failingWrite) {
  fake_port::Reset(kind);
  if (failingWrite >= 0) fake_port::state.failAt[static_cast<size_t>(failingWrite)] = 101;
  PutBytes("", 0);  // opens
  standardOutput.flags = flags;
  if (fill == kChannelBufferSize) {
    Put(std::string(kChannelBufferSize - 1, 'f'));
    PutChar('g');
  } else {
    Put(std::string(static_cast<size_t>(fill), 'f'));
  }
  Sizes afterFirstRow;
  for (int row = 0; row < 2; ++row) {
    if (inPlace) {
      WriteSampleRow();
    } else {
      Put(SampleRowText());
      EndLine();
    }
    if (row == 0) afterFirstRow = fake_port::AttemptSizes();
  }
  CloseChannel();
  return {afterFirstRow, fake_port::AttemptSizes(), fake_port::Delivered(), PendingIoStatus()};
}

TEST(TextChannel, ARowLaidOutInPlaceWritesAsPutBytesAndEndLine) {
  ASSERT_EQ(SampleRowText().size(), static_cast<size_t>(kRowLength));
  for (Kind kind : {Kind::Stream, Kind::CharacterDevice}) {
    for (uint16_t flags : {kCrlfLineEnd, uint16_t{0}}) {
      for (int fill = 0; fill <= kChannelBufferSize; ++fill) {
        for (int failingWrite = -1; failingWrite <= 2; ++failingWrite) {
          const Outcome expected = TwoRows(false, kind, flags, fill, failingWrite);
          const Outcome laidOut = TwoRows(true, kind, flags, fill, failingWrite);
          ASSERT_EQ(laidOut, expected) << "kind " << static_cast<int>(kind) << " flags " << flags << " fill "
                                       << fill << " failing write " << failingWrite;
        }
      }
    }
  }
  // The comparison sees the line end and the failure at all.
  EXPECT_NE(TwoRows(true, Kind::Stream, kCrlfLineEnd, 0, -1), TwoRows(true, Kind::Stream, 0, 0, -1));
  EXPECT_NE(TwoRows(true, Kind::Stream, kCrlfLineEnd, 0, 1).delivered,
            TwoRows(true, Kind::Stream, kCrlfLineEnd, 0, -1).delivered);
}

TEST(TextChannel, EndLineOnAClosedChannelFlushesNothing) {
  fake_port::Reset(Kind::Unrecognised);
  EndLine();
  EXPECT_EQ(PendingIoStatus(), kIoNotOpenForOutput);
  EXPECT_TRUE(fake_port::state.attempts.empty());
}

}  // namespace
